// Fuzzes drimo-server's handling of what arrives on a connection: one input
// is the bytes a client sends, read by the same HTTP library and routes the
// real server listens with (a stream in memory instead of a socket), up to
// a few requests kept alive. The database is one that cannot be reached, so
// every request that gets that far is answered "later". Whatever arrives,
// every answer is a well-formed status line, an error of the API is JSON,
// and no session cookie is ever given.
//
// In the fuzz preset:
//   cmake --build --preset fuzz --target fuzz_server
//   mkdir -p /tmp/requests && cp tests/fuzz/server/corpus/* /tmp/requests/
//   build/fuzz/tests/fuzz/fuzz_server -seed=1 -runs=100000 /tmp/requests
#include <httplib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server/DatabasePool.h"
#include "server/Gateway.h"
#include "server/HttpServer.h"
#include "server/StaticSite.h"

namespace {

void check(bool ok, const char* what, const std::string& output) {
  if (ok) return;
  std::fprintf(stderr, "server check failed: %s\n%.2000s\n", what, output.c_str());
  std::abort();
}

// A connection in memory: reads the input, keeps what the server writes.
class MemoryStream : public httplib::Stream {
 public:
  MemoryStream(const std::uint8_t* data, std::size_t size)
      : input_(reinterpret_cast<const char*>(data), size) {}
  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char* into, std::size_t size) override {
    const std::size_t given = std::min(size, input_.size() - at_);
    std::copy_n(input_.data() + at_, given, into);
    at_ += given;
    return static_cast<ssize_t>(given);
  }
  ssize_t write(const char* from, std::size_t size) override {
    output.append(from, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 40000;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 8080;
  }
  socket_t socket() const override { return INVALID_SOCKET; }
  bool drained() const { return at_ >= input_.size(); }

  std::string output;

 private:
  std::string_view input_;
  std::size_t at_ = 0;
};

// The server's request handling made reachable without a socket.
struct FuzzedServer : httplib::Server {
  using httplib::Server::process_request;
};

struct Fixture {
  Fixture() {
    settings.publicOrigin = "http://127.0.0.1:8080";
    configure(http, routes);
    http.set_logger([](const httplib::Request&, const httplib::Response&) {});
  }
  server::ServerSettings settings;
  server::DatabasePool pool{{{"host", "/nonexistent/drimo-fuzz"}, {"dbname", "drimo"}}, 1};
  server::Gateway gateway{pool};
  server::StaticSite site;
  server::Routes routes{settings, gateway, site};
  FuzzedServer http;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture* fixture = new Fixture;
  MemoryStream stream(data, size);
  bool closed = false;
  for (int request = 0; request < 4 && !closed && !stream.drained(); ++request) {
    const std::size_t before = stream.output.size();
    const bool read =
        fixture->http.process_request(stream, request == 3, closed, [](httplib::Request&) {});
    const std::string answer = stream.output.substr(before);
    if (answer.empty()) {
      check(!read, "a request read without an answer", answer);
      break;
    }
    check(answer.rfind("HTTP/1.1 ", 0) == 0 && answer.size() > 12 && answer[9] >= '1' &&
              answer[9] <= '5' && answer[12] == ' ',
          "an answer without a status line", answer);
    check(answer.find("Set-Cookie: drimo_session=") == std::string::npos ||
              answer.find("Set-Cookie: drimo_session=;") != std::string::npos,
          "a session cookie given without a database", answer);
    const std::size_t body = answer.find("\r\n\r\n");
    const bool json = answer.find("Content-Type: application/json") < body;
    // (A HEAD's answer has the headers alone.)
    if (answer[9] >= '4' && json && answer.size() > body + 4)
      check(answer.find("{\"error\":", body) == body + 4, "an error that is not the API's", answer);
  }
  return 0;
}
