// Writes a picture as a baseline 24-bit JPEG with full-resolution colour, so
// thin white strokes on green stay crisp.
#pragma once

#include <QImage>
#include <QString>

namespace artwork {

inline constexpr int JpegQuality = 95;

// Returns false (and says why on stderr) if the file cannot be written.
bool writeJpeg(const QImage& image, const QString& path);

}  // namespace artwork
