// The layout of a record file and the way an older file is brought up to
// date. The version lives in the file's user_version; each step upwards is
// one row of the migration table, run in one transaction with the version it
// leads to. A file of a newer version than this program knows is never
// written to.
#pragma once

#include <string>

#include "records/Database.h"

namespace records {

// Marks a file as a record of this program (PRAGMA application_id).
inline constexpr int ApplicationId = 0x4472696d;  // "Drim"

int currentSchemaVersion();

enum class SchemaState {
  Current,     // ready to read and write (an older file once migrated)
  Newer,       // written by a newer program: read what can be read, write nothing
  NotARecord,  // another program's database, or not a database at all
  Failed,      // could not be read or brought up to date; cause says why
};

// Reads the version and, when the file is older, migrates it (to upTo only:
// tests make files of earlier versions that way).
SchemaState prepareSchema(Database& db, std::string& cause, int upTo = currentSchemaVersion());

// Reads the version only; for readers that must never write.
SchemaState inspectSchema(Database& db, std::string& cause);

}  // namespace records
