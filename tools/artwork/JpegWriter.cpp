/*
 * Encodes an image to JPEG in memory with libjpeg, then writes the bytes to a file. The picture is
 * first made 24-bit RGB, then quality, optimised coding and full-resolution colour are set before
 * rows are fed top to bottom.
 */
#include "JpegWriter.h"

#include <jpeglib.h>

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace artwork {

bool writeJpeg(const QImage& image, const QString& path) {
  // RGB888 gives three bytes per pixel, matching input_components and JCS_RGB below.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);  // the tool may stop on an encoder fault
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
  cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Must follow in_color_space, since the defaults depend on it; the sampling it picks is
  // overridden next.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, JpegQuality, TRUE);
  cinfo.optimize_coding = TRUE;
  // No chroma subsampling: a white stroke on green would bleed otherwise.
  for (int c = 0; c < cinfo.num_components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);

  QFile file(path);
  const bool ok = file.open(QIODevice::WriteOnly) &&
                  file.write(reinterpret_cast<const char*>(out), static_cast<qint64>(size)) ==
                      static_cast<qint64>(size);
  // The buffer jpeg_mem_dest allocated is freed whether or not the write succeeded.
  std::free(out);
  if (!ok) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return ok;
}

}  // namespace artwork
