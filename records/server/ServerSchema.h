// The school server's schema: tables, roles, rights and the functions that
// add pupils and teachers, as one SQL script for PostgreSQL 15. It is the one
// place the server's layout is written; `drimo-records server init` prints it
// or applies it with an administrator's connection. Running it again changes
// nothing that is already there.
#pragma once

namespace records::server {

const char* serverSchemaSql();

}  // namespace records::server
