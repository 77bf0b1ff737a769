/*
 * Loads a build folder into memory once and then answers requests for its files from there. load
 * walks the folder, keying each regular file by its slash path relative to the folder, with a
 * media type from the extension table, an ETag made from the first 16 bytes of its SHA-256, and,
 * for compressible types, a gzip copy. The gzip copy comes from a sibling FILE.gz, or is deflated
 * here, and is dropped when it is not smaller. serve maps a request path to a key, answers 304
 * when If-None-Match names the tag, and otherwise streams the gzip or plain body straight from the
 * stored string.
 */
#include "server/StaticSite.h"

#include <openssl/sha.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace server {
namespace {

namespace fs = std::filesystem;

// Extensions include the dot and are compared exactly, so case matters. compress says whether a
// gzip copy is tried at all.
struct Type {
  const char* extension;
  const char* type;
  bool compress;
};

constexpr Type Types[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".mjs", "text/javascript; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".json", "application/json", true},
    {".webmanifest", "application/manifest+json", true},
    {".wasm", "application/wasm", true},
    {".svg", "image/svg+xml", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".data", "application/octet-stream", true},
    {".png", "image/png", false},
    {".jpg", "image/jpeg", false},
    {".jpeg", "image/jpeg", false},
    {".ico", "image/x-icon", false},
    {".woff2", "font/woff2", false},
};

// A linear scan of Types. Anything unlisted, ".HTML" included, falls to Other: served as
// octet-stream and never compressed.
const Type& typeOf(const fs::path& path) {
  static const Type Other{"", "application/octet-stream", false};
  const std::string extension = path.extension().string();
  for (const Type& type : Types)
    if (extension == type.extension) return type;
  return Other;
}

// The whole file as raw bytes; nullopt only when the file cannot be opened.
std::optional<std::string> contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One-shot deflate into a buffer of deflateBound size, so one Z_FINISH call is enough. Any failure
// gives an empty string, which load then keeps as "no gzip copy".
std::string gzipped(const std::string& data) {
  z_stream stream{};
  // 15 + 16: a gzip wrapper, as Content-Encoding: gzip wants.
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int done = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return done == Z_STREAM_END ? out : std::string();
}

// The first 16 of the 32 digest bytes as 32 lowercase hex digits inside double quotes, 34
// characters in all.
std::string etagOf(const std::string& data) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
  static const char Hex[] = "0123456789abcdef";
  std::string tag = "\"";
  for (int i = 0; i < 16; ++i) {
    tag += Hex[digest[i] >> 4];
    tag += Hex[digest[i] & 0xF];
  }
  return tag + "\"";
}

// Any occurrence of "gzip" in the header counts as acceptance.
bool acceptsGzip(const httplib::Request& request) {
  return request.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
}

// Whether If-None-Match names the tag (a list, or *).
bool matches(const std::string& ifNoneMatch, const std::string& etag) {
  // A substring search, so in a list such as "a", "b" either tag matches. An absent header never
  // matches, because the ETag is never empty.
  return ifNoneMatch == "*" || ifNoneMatch.find(etag) != std::string::npos;
}

}  // namespace

// Stops at the first unreadable file or walk error and leaves files_ partly filled. A second load
// adds to the map and overwrites keys that repeat.
bool StaticSite::load(const std::string& folder, std::string& cause) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    cause = folder + ": not a folder";
    return false;
  }
  // increment(error) is used instead of ++ so that a failure partway through ends the loop with
  // error set rather than throwing.
  for (auto entry = fs::recursive_directory_iterator(folder, error);
       !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    const fs::path& path = entry->path();
    // FILE.gz entries are never served as files of their own; they are only read as companions
    // below.
    if (!entry->is_regular_file() || path.extension() == ".gz") continue;
    auto body = contents(path);
    if (!body) {
      cause = path.string() + ": cannot be read";
      return false;
    }
    const Type& type = typeOf(path);
    File file{type.type, std::move(*body), {}, {}};
    file.etag = etagOf(file.body);
    if (type.compress) {
      auto built = contents(path.string() + ".gz");
      file.gzip = built ? std::move(*built) : gzipped(file.body);
      // An empty gzip, whether it was not smaller or failed to build, means serve sends only the
      // plain body and adds no Vary header.
      if (file.gzip.size() >= file.body.size()) file.gzip.clear();
    }
    // For example, folder "web" holding web/js/app.js gives the key "/js/app.js". generic_string
    // uses '/' on every platform.
    files_["/" + fs::relative(path, folder).generic_string()] = std::move(file);
  }
  if (error) {
    cause = folder + ": " + error.message();
    return false;
  }
  return true;
}

// Counts plain bodies only, not gzip copies.
std::size_t StaticSite::bytes() const {
  std::size_t total = 0;
  for (const auto& [path, file] : files_) total += file.body.size();
  return total;
}

// "/" becomes "/index.html" and "/docs/" becomes "/docs/index.html"; any other path must match a
// key exactly.
bool StaticSite::serve(const httplib::Request& request, httplib::Response& response) const {
  const std::string path = request.path.empty() || request.path.back() == '/'
                               ? request.path + "index.html"
                               : request.path;
  const auto found = files_.find(path);
  if (found == files_.end()) return false;
  const File& file = found->second;
  // These headers are set before the 304 check so that a 304 carries the same ETag and Vary as a
  // full answer.
  response.set_header("ETag", file.etag);
  response.set_header("Cache-Control", "no-cache");
  response.set_header("X-Content-Type-Options", "nosniff");
  if (!file.gzip.empty()) response.set_header("Vary", "Accept-Encoding");
  if (matches(request.get_header_value("If-None-Match"), file.etag)) {
    response.status = 304;
    return true;
  }
  // Given as a provider of known length, which the library sends as it is:
  // a body it would compress again on its own.
  const bool gzip = !file.gzip.empty() && acceptsGzip(request);
  if (gzip) response.set_header("Content-Encoding", "gzip");
  // body refers into files_, and the lambda captures it by reference, so the StaticSite must
  // outlive the sending of the response.
  const std::string& body = gzip ? file.gzip : file.body;
  response.set_content_provider(
      body.size(), file.type,
      [&body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        // Writes exactly the range the library asks for at offset.
        return sink.write(body.data() + offset, length);
      });
  return true;
}

}  // namespace server
