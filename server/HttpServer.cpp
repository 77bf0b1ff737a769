#include "server/HttpServer.h"

#include <cstdio>

#include "server/Requests.h"

namespace server {
namespace {

// Keep-alive saves the pupils' tablets a TLS handshake a batch; an idle
// connection holds its thread, so it is let go soon.
constexpr int KeepAliveSeconds = 2;
constexpr std::size_t KeepAliveRequests = 100;
// Each read and write of a socket: a client that stops sending is let go.
constexpr int ReadSeconds = 3;
constexpr int WriteSeconds = 10;

}  // namespace

void configure(httplib::Server& http, const Routes& routes) {
  const int threads = routes.settings.threads;
  http.new_task_queue = [threads] {
    return new httplib::ThreadPool(static_cast<std::size_t>(threads));
  };
  http.set_keep_alive_timeout(KeepAliveSeconds);
  http.set_keep_alive_max_count(KeepAliveRequests);
  http.set_read_timeout(ReadSeconds);
  http.set_write_timeout(WriteSeconds);
  http.set_payload_max_length(MostBody);
  http.set_tcp_nodelay(true);
  http.set_default_headers({{"Referrer-Policy", "same-origin"}});
  http.set_exception_handler([](const httplib::Request&, httplib::Response& response,
                                std::exception_ptr) { replyError(response, 500, "an exception"); });
  http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    // The library's own refusals (a bad request line, a body too large)
    // answered as the API's errors are.
    if (response.body.empty()) replyError(response, response.status, "refused by the server");
  });
  // The server's own faults, for the journal: what failed and why (the
  // reason of an error never holds a code, a password or a token).
  http.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    if (response.status < 500) return;
    const bool json = response.get_header_value("Content-Type").rfind("application/json", 0) == 0;
    std::fprintf(stderr, "drimo-server: %s %s: %d %s\n", request.method.c_str(),
                 request.path.c_str(), response.status, json ? response.body.c_str() : "");
  });
  installRoutes(http, routes);
}

std::unique_ptr<httplib::Server> makeHttpServer(const Routes& routes, std::string& cause) {
  const ServerSettings& settings = routes.settings;
  std::unique_ptr<httplib::Server> http;
  if (settings.tlsCertificate.empty()) {
    http = std::make_unique<httplib::Server>();
  } else {
    http = std::make_unique<httplib::SSLServer>(settings.tlsCertificate.c_str(),
                                                settings.tlsKey.c_str());
    if (!http->is_valid()) {
      cause = "the TLS certificate " + settings.tlsCertificate + " or key " + settings.tlsKey +
              " cannot be used (missing, unreadable, or not a pair)";
      return nullptr;
    }
  }
  configure(*http, routes);
  return http;
}

}  // namespace server
