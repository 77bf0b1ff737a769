// The browser build as the server sends it, through a real HTTP server on
// the loopback address: strong ETags and 304s, no-cache so the service
// worker sees a new version at once, and gzip made once (or the build's
// own .gz) sent as it is, never compressed again on the way.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "server/StaticSite.h"

namespace server {
namespace {

namespace fs = std::filesystem;

// Decodes a gzip stream into a 1 MiB buffer with one Z_FINISH call; window bits 15 + 16 ask zlib
// for the gzip wrapper. Input that is not a whole gzip stream, or that inflates past 1 MiB,
// returns the marker "(not gzip)". A comparison then fails visibly instead of passing on partial
// output.
std::string gunzip(const std::string& data) {
  z_stream stream{};
  inflateInit2(&stream, 15 + 16);
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const bool whole = inflate(&stream, Z_FINISH) == Z_STREAM_END;
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return whole ? out : "(not gzip)";
}

// As a build step would make it: quickly, so its bytes differ from the
// server's own.
std::string gzipQuickly(const std::string& data) {
  z_stream stream{};
  // Level 1 with the gzip wrapper. deflateBound sizes the buffer so a single Z_FINISH call ends
  // the stream, and total_out then trims it to the bytes written.
  deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Built with an explicit length because the header holds NUL bytes, where the const char*
// constructor alone would stop.
const std::string Wasm = std::string("\0asm\1\0\0\0", 8) + std::string(4000, 'w');

class StaticSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at once from sharing one folder;
    // TearDown removes it.
    folder_ = fs::temp_directory_path() / ("drimo-site-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "pictures");
    write("index.html", "<!doctype html><title>ドリモ</title>" + std::string(2000, ' '));
    write("drimo.js", std::string(3000, ';'));
    write("pictures/key.jpg", std::string(500, 'j'));
    write("sw.js", "self.addEventListener('fetch', () => {});");
    write("drimo.wasm", Wasm);
    write("drimo.wasm.gz", gzipQuickly(Wasm));
    std::string cause;
    // A fatal failure here ends SetUp before the server thread starts, which is why TearDown
    // checks joinable before joining.
    ASSERT_TRUE(site_.load(folder_.string(), cause)) << cause;
    http_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      if (!site_.serve(request, response)) response.status = 404;
    });
    // Binding before the thread starts means port_ is known and accepting before any request;
    // listen_after_bind then serves on that bound socket.
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
  }
  void TearDown() override {
    http_.stop();
    if (thread_.joinable()) thread_.join();
    fs::remove_all(folder_);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  httplib::Result get(const std::string& path, httplib::Headers headers = {}) {
    httplib::Client client("127.0.0.1", port_);
    // Without this the client would inflate bodies itself. The tests could then no longer see
    // whether gzip was sent, or compare its bytes with the build's .gz.
    client.set_decompress(false);
    return client.Get(path.c_str(), headers);
  }

  fs::path folder_;
  StaticSite site_;
  httplib::Server http_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(StaticSiteTest, EveryFileRevalidatedByItsTagAndSentCompressedOnce) {
  const auto index = get("/", {{"Accept-Encoding", "gzip, deflate, br"}});
  ASSERT_TRUE(index);
  EXPECT_EQ(index->status, 200);
  EXPECT_EQ(index->get_header_value("Content-Encoding"), "gzip");
  // A single header, so the body was compressed once and not wrapped again.
  EXPECT_EQ(index->get_header_value_count("Content-Encoding"), 1u);
  EXPECT_EQ(index->get_header_value("Cache-Control"), "no-cache");
  EXPECT_EQ(index->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(gunzip(index->body).substr(0, 15), "<!doctype html>");

  const std::string tag = index->get_header_value("ETag");
  // A strong tag begins with a quote; a weak one begins with W/.
  ASSERT_EQ(tag.front(), '"');
  // The tag got from "/" revalidates "/index.html", so both paths name the same file.
  EXPECT_EQ(get("/index.html", {{"If-None-Match", tag}})->status, 304);
  EXPECT_EQ(get("/index.html", {{"If-None-Match", "\"other\""}})->status, 200);
  EXPECT_NE(get("/sw.js")->get_header_value("ETag"), tag);

  const auto plain = get("/drimo.js");
  EXPECT_EQ(plain->body, std::string(3000, ';'));
  EXPECT_TRUE(plain->get_header_value("Content-Encoding").empty());
  const auto picture = get("/pictures/key.jpg", {{"Accept-Encoding", "gzip"}});
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
  EXPECT_TRUE(picture->get_header_value("Content-Encoding").empty());
  const auto wasm = get("/drimo.wasm", {{"Accept-Encoding", "gzip"}});
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  // Byte equality with the level-1 output shows the stored .gz went out unchanged, not a fresh
  // compression of the .wasm.
  EXPECT_EQ(wasm->body, gzipQuickly(Wasm)) << "the build's own .gz";
  // Covers a path climbing out of the folder, a directory, and the .gz file, which is only sent in
  // place of its original.
  for (const char* missing : {"/nothing.js", "/../etc/passwd", "/pictures", "/drimo.wasm.gz"})
    EXPECT_EQ(get(missing)->status, 404) << missing;
}

}  // namespace
}  // namespace server
