// A throw-away database on the PostgreSQL server that DRIMO_TEST_PG names
// (a superuser's connection string): made with the schema for one test and
// dropped after it, with the roles the test added. Without DRIMO_TEST_PG the
// test is skipped, saying so.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "records/server/Connection.h"
#include "records/server/ServerSchema.h"

namespace records::server::testing {

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* given = std::getenv("DRIMO_TEST_PG");
    if (!given || !*given)
      GTEST_SKIP() << "no PostgreSQL server to test against: set DRIMO_TEST_PG to a "
                      "superuser's connection string (.ci/postgres-check does)";
    std::string cause;
    auto parameters = Connection::parse(given, cause);
    ASSERT_TRUE(parameters) << cause;
    admin_ = *parameters;
    database_ = "drimo_test_srv_" + std::to_string(::getpid());
    Connection server = Connection::open(admin_, cause);
    ASSERT_TRUE(server) << cause;
    server.run("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)", {}, cause);
    ASSERT_TRUE(server.run("CREATE DATABASE " + database_, {}, cause).ok()) << cause;
    admin_["dbname"] = database_;
    db = Connection::open(admin_, cause);
    ASSERT_TRUE(db) << cause;
    ASSERT_TRUE(db.runScript(serverSchemaSql(), cause)) << cause;
  }

  void TearDown() override {
    if (admin_.empty()) return;
    db.close();
    std::string cause;
    auto parameters = admin_;
    parameters.erase("dbname");
    Connection server = Connection::open(parameters, cause);
    ASSERT_TRUE(server) << cause;
    EXPECT_TRUE(server.run("DROP DATABASE " + database_ + " WITH (FORCE)", {}, cause).ok()) << cause;
    for (const std::string& role : roles_)
      server.run("DROP ROLE IF EXISTS " + quoted(role), {}, cause);
  }

  static std::string quoted(const std::string& name) {
    std::string text = "\"";
    for (char c : name) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
  }

  // Every role a suite makes starts with srv_, so other suites may share the
  // server.
  std::string addPupil(const std::string& name, const std::string& className) {
    return add("drimo.add_pupil", name, className);
  }
  std::string addTeacher(const std::string& name, const std::string& className) {
    return add("drimo.add_teacher", name, className);
  }

  // A connection logged in as role, to the test's database.
  Connection as(const std::string& role) {
    auto parameters = admin_;
    parameters["user"] = role;
    std::string cause;
    Connection connection = Connection::open(parameters, cause);
    EXPECT_TRUE(connection) << role << ": " << cause;
    return connection;
  }

  std::int64_t count(const std::string& sql) {
    std::string cause;
    Result result = db.run(sql, {}, cause);
    EXPECT_TRUE(result.ok()) << cause;
    return result.integer(0, 0);
  }

  Connection::Parameters admin_;
  std::string database_;
  Connection db;  // the administrator's
  std::vector<std::string> roles_;

 private:
  std::string add(const std::string& function, const std::string& name, const std::string& className) {
    const std::string role = "srv_" + name;
    roles_.push_back(role);
    std::string cause;
    EXPECT_TRUE(db.run("SELECT " + function + "($1, $2)", {role, className}, cause).ok()) << cause;
    return role;
  }
};

}  // namespace records::server::testing
