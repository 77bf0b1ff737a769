// What the school's web server needs of the schema: its group role, the
// pupils' login cards (a hash of each secret only), the browsers' sessions
// and the failed logins that rate-limit the next ones, with the functions
// that reach them. Part of the server's schema script (ServerSchema.cpp).
#pragma once

namespace records::server {

extern const char WebGatewaySql[];

// The schema's version as drimo.schema_version() tells it (ServerSchema.cpp
// writes the function): the web server refuses to serve a database made by
// an older drimo-records.
constexpr int WebSchemaVersion = 3;

}  // namespace records::server
