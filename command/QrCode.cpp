#include "command/QrCode.h"

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace command {

std::optional<worksheet::QrModules> qrModules(const std::string& text, std::string& cause) {
  errno = 0;
  const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
      QRcode_encodeData(static_cast<int>(text.size()),
                        reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M),
      QRcode_free);
  if (!code) {
    cause = std::string("QR コードを作れません: ") + (errno ? std::strerror(errno) : "unknown");
    return std::nullopt;
  }
  worksheet::QrModules modules;
  modules.size = code->width;
  modules.dark.resize(static_cast<std::size_t>(code->width) * code->width);
  // Bit 0 of each byte is the module's colour; the others say what it is part of.
  for (std::size_t i = 0; i < modules.dark.size(); ++i) modules.dark[i] = code->data[i] & 1;
  return modules;
}

}  // namespace command
