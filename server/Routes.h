// drimo-server's addresses: the pupils' JSON API under /api, the teacher's
// pages under /teacher, and the browser build everywhere else. Installed
// on any httplib::Server, so the fuzzer drives the same routes the real
// server listens with.
#pragma once

#include <httplib.h>

#include "server/Gateway.h"
#include "server/ServerSettings.h"
#include "server/StaticSite.h"

namespace server {

struct Routes {
  const ServerSettings& settings;
  Gateway& gateway;
  const StaticSite& site;
};

void installRoutes(httplib::Server& http, const Routes& routes);

// The teacher's pages (TeacherRoutes.cpp).
void installTeacherRoutes(httplib::Server& http, const Routes& routes);

}  // namespace server
