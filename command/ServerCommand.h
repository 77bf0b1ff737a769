// drimo-records server: the school server from the command line. init
// prints the schema (or applies it), add-pupil and add-teacher make the
// roles, status says what waits to be sent, send sends it (drimo runs
// `send --follow` beside its window). The administrator's
// connection follows libpq's conventions (PG* variables, a service file,
// .pgpass), as psql's would.
#pragma once

#include "command/RecordsCall.h"

namespace command {

int runServer(const Call& call);

}  // namespace command
