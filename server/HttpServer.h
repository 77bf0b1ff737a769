// drimo-server's HTTP side on cpp-httplib: plain HTTP or TLS, a bounded
// pool of threads, keep-alive, short timeouts for reading and writing and a
// limit on a request's size, so slow or oversized clients cost a thread
// for seconds at most.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>

#include "server/Routes.h"

namespace server {

// A server with the settings' TLS (or none), limits and routes; nullptr
// with the cause when the certificate or key cannot be used.
std::unique_ptr<httplib::Server> makeHttpServer(const Routes& routes, std::string& cause);

// The limits and the routes, on any server (the fuzzer's too).
void configure(httplib::Server& http, const Routes& routes);

}  // namespace server
