// The settings files: a table of lines and what they make, the two files
// together, and the password file's mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ScopedVariable.h"
#include "records/server/Settings.h"

namespace records::server {
namespace {

// One settings text and either nullptr (accepted) or a part of the message it must be refused
// with.
struct Case {
  const char* text;
  const char* fault;  // part of the message; nullptr: accepted
};

// Each message names the file and the line, as in records.conf:2 for a bad second line. Values: a
// port must be 1 to 65535, and a number too long for any integer is refused like any other bad
// port. A password cannot go in the file, and paths must start with / or ~/.
TEST(ServerSettingsTest, LinesAreReadOrRefusedSayingWhere) {
  const Case cases[] = {
      {"", nullptr},
      {"# only a comment\n\n   \n", nullptr},
      {"host = school.example\nport=5433\r\ndatabase = drimo # the school's\n", nullptr},
      {"sslmode = verify-full\nsslrootcert = /etc/ssl/school.pem\n", nullptr},
      {"role = 'pupil; DROP TABLE x' \nclass = 3-2\n", nullptr},
      {"web_address = https://drimo.school.example/drimo/\n", nullptr},
      {"web_address = drimo.school.example\n", "web_address needs the school's address"},
      {"web_address = \"https://drimo.school.example/#top\"\n", "web_address needs"},
      {"web_address = https://\n", "web_address needs"},
      {"host school.example\n", "records.conf:1: expected a line `key = value`"},
      {"host = a\nhots = b\n", "records.conf:2: unknown setting \"hots\""},
      {"port = 0\n", "records.conf:1: port needs a port number from 1 to 65535"},
      {"port = 65536\n", "port needs a port number"},
      {"port = 54x\n", "port needs a port number"},
      {"port = 99999999999999999999\n", "port needs a port number"},
      {"sslmode = maybe\n",
       "sslmode needs disable, allow, prefer, require, verify-ca or verify-full"},
      {"host =\n", "records.conf:1: host needs a value"},
      {"password = secret\n", "unknown setting \"password\""},
      {"password_file = pw\n",
       "records.conf:1: password_file needs a full path (/… or ~/…), not pw"},
      {"sslrootcert = ./ca.pem\n", "sslrootcert needs a full path"},
      {"role = \"taro\n", "records.conf:1: role: a quoted value needs its closing \""},
      {"role = \"taro\" jiro\n", "only a comment may follow a quoted value"},
  };
  for (const Case& c : cases) {
    Settings settings;
    std::string cause;
    // Every case gets a fresh Settings and the same file name, so the "records.conf:" prefix in
    // the expected messages comes from this argument.
    const bool ok = parseSettings(c.text, "records.conf", settings, cause);
    EXPECT_EQ(ok, c.fault == nullptr) << c.text << " -> " << cause;
    if (c.fault) {
      // Only a part of the message is checked, so wording after it may change.
      EXPECT_NE(cause.find(c.fault), std::string::npos) << cause;
    }
  }
}

// HOME is fixed so that a leading ~/ expands to a known folder. The lines show that # starts a
// comment only after a space and never inside quotes, that \" inside quotes gives a quote, and
// that a leading byte-order mark and a trailing \r are dropped.
TEST(ServerSettingsTest, ValuesAreTakenWholeOrRefused) {
  const testing::ScopedVariable home("HOME", "/home/pupil");
  struct Value {
    const char* line;
    const char* key;  // libpq's keyword; "class" or "password_file" for the others
    const char* value;
  };
  const Value values[] = {
      {"role = sslp#upil", "user", "sslp#upil"},
      {"role = taro # the pupil", "user", "taro"},
      {"role = \"a #b\" # quoted", "user", "a #b"},
      {"role = \"say \\\"hi\\\"\"", "user", "say \"hi\""},
      {"\xEF\xBB\xBFhost = school", "host", "school"},
      {"class = 3-2\r", "class", "3-2"},
      {"password_file = ~/.config/drimo/password", "password_file",
       "/home/pupil/.config/drimo/password"},
      {"sslrootcert = /etc/ssl/ca.pem", "sslrootcert", "/etc/ssl/ca.pem"},
  };
  for (const Value& v : values) {
    Settings settings;
    std::string cause;
    ASSERT_TRUE(parseSettings(v.line, "f", settings, cause)) << v.line << ": " << cause;
    const std::string key = v.key;
    // class and password_file are fields of their own, and every other key lands in connection
    // under libpq's name; a key missing from the map reads back as empty.
    const std::string got = key == "class"           ? settings.className
                            : key == "password_file" ? settings.passwordFile
                                                     : settings.connection[key];
    EXPECT_EQ(got, v.value) << v.line;
  }
}

// database becomes dbname and role becomes user, while class and password_file stay out of
// connection; the whole map is compared, so the test fails on any extra key.
TEST(ServerSettingsTest, FileNamesBecomeLibpqKeywords) {
  Settings settings;
  std::string cause;
  ASSERT_TRUE(parseSettings("host = h\nport = 5433\ndatabase = d\nrole = 'x\"\nservice = s\n"
                            "sslmode = require\nclass = 3-2\npassword_file = /p\n",
                            "f", settings, cause))
      << cause;
  const std::map<std::string, std::string> expected = {
      {"host", "h"}, {"port", "5433"}, {"dbname", "d"}, {"user", "'x\""},
      {"service", "s"}, {"sslmode", "require"}};
  EXPECT_EQ(settings.connection, expected);
  EXPECT_EQ(settings.className, "3-2");
  EXPECT_EQ(settings.passwordFile, "/p");
}

// Fixture with a folder of its own per process; paths_ names system.conf and user.conf there, but
// neither file exists until write makes it.
class ServerSettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("drimo-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    paths_ = {(folder_ / "system.conf").string(), (folder_ / "user.conf").string()};
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Writes text to a file in the folder and then sets its mode, 0644 unless given.
  std::string write(const std::string& name, const std::string& text, mode_t mode = 0644) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
    return path;
  }

  std::filesystem::path folder_;
  SettingsPaths paths_;
};

// Not configured and no fault, so having no server is not an error.
TEST_F(ServerSettingsFiles, NoFileMeansNoServer) {
  const LoadedSettings loaded = loadSettings(paths_);
  EXPECT_FALSE(loaded.configured);
  EXPECT_FALSE(loaded.settings);
  EXPECT_TRUE(loaded.fault.empty());
}

// The files are merged key by key: host and port come from the system file, and the user file's
// class replaces 3-1 with 3-2.
TEST_F(ServerSettingsFiles, TheAccountsFileWinsOverTheSystems) {
  write("system.conf", "host = school\nport = 5433\nclass = 3-1\n");
  write("user.conf", "class = 3-2\nrole = taro\n");
  const LoadedSettings loaded = loadSettings(paths_);
  ASSERT_TRUE(loaded.settings) << loaded.fault;
  EXPECT_EQ(loaded.settings->connection.at("host"), "school");
  EXPECT_EQ(loaded.settings->connection.at("user"), "taro");
  EXPECT_EQ(loaded.settings->className, "3-2");
}

// A file being there makes the settings configured even when it is refused, and the fault lists
// every known key.
TEST_F(ServerSettingsFiles, ABadLineRefusesTheSettings) {
  write("user.conf", "host = school\nprot = 5433\n");
  const LoadedSettings loaded = loadSettings(paths_);
  EXPECT_TRUE(loaded.configured);
  EXPECT_FALSE(loaded.settings);
  EXPECT_EQ(loaded.fault, paths_.user +
                              ":2: unknown setting \"prot\" (known: host, port, "
                              "database, role, service, sslmode, sslrootcert, class, "
                              "password_file, group_passwords, web_address)");
}

// The folder is at paths_.system, so the system file alone refuses the settings.
TEST_F(ServerSettingsFiles, AFolderInPlaceOfTheFileIsRefused) {
  std::filesystem::create_directories(paths_.system);
  const LoadedSettings loaded = loadSettings(paths_);
  EXPECT_TRUE(loaded.configured);
  EXPECT_FALSE(loaded.settings);
  EXPECT_EQ(loaded.fault, paths_.system + ": is a folder, not a settings file");
}

// An absolute XDG_CONFIG_HOME is used as is; an empty DRIMO_SYSTEM_CONFIG falls back to
// /etc/drimo/records.conf.
TEST_F(ServerSettingsFiles, PathsFollowTheBaseDirectories) {
  {
    const testing::ScopedVariable config("XDG_CONFIG_HOME", "/somewhere/config");
    const testing::ScopedVariable system("DRIMO_SYSTEM_CONFIG", "");
    EXPECT_EQ(settingsPaths().user, "/somewhere/config/drimo/records.conf");
    EXPECT_EQ(settingsPaths().system, "/etc/drimo/records.conf");
  }
  // A relative XDG_CONFIG_HOME falls back to HOME/.config, as if it were not set.
  const testing::ScopedVariable config("XDG_CONFIG_HOME", "relative");  // ignored, as the rules say
  const testing::ScopedVariable home("HOME", "/home/pupil");
  const testing::ScopedVariable system("DRIMO_SYSTEM_CONFIG", "/staged/records.conf");
  EXPECT_EQ(settingsPaths().user, "/home/pupil/.config/drimo/records.conf");
  EXPECT_EQ(settingsPaths().system, "/staged/records.conf");
}

// Only the first line is the password; any read or write bit for group or others refuses the file,
// and the message tells how to mend it without ever showing its contents.
TEST_F(ServerSettingsFiles, APasswordFileOthersCanReadIsRefused) {
  const std::string path = write("password", "s3cret\nsecond line\n", 0600);
  std::string cause;
  EXPECT_EQ(readPasswordFile(path, cause), "s3cret") << cause;

  for (const mode_t mode : {0640, 0604, 0644, 0660}) {
    ::chmod(path.c_str(), mode);
    // std::oct makes a failing mode print as 640 rather than 416.
    EXPECT_FALSE(readPasswordFile(path, cause)) << std::oct << mode;
    EXPECT_NE(cause.find("can be read by others"), std::string::npos) << cause;
    EXPECT_NE(cause.find("chmod 600 " + path), std::string::npos) << cause;
    EXPECT_EQ(cause.find("s3cret"), std::string::npos) << "the secret is never told";
  }

  Settings settings;
  settings.passwordFile = path;
  // The mode is still 0660 from the loop, so building the parameters fails in the same way.
  EXPECT_FALSE(connectionParameters(settings, cause));
  ::chmod(path.c_str(), 0400);
  auto parameters = connectionParameters(settings, cause);
  ASSERT_TRUE(parameters) << cause;
  EXPECT_EQ(parameters->at("password"), "s3cret");

  EXPECT_FALSE(readPasswordFile((folder_ / "missing").string(), cause));
  EXPECT_NE(cause.find("No such file"), std::string::npos) << cause;
  const std::string link = (folder_ / "link").string();
  std::filesystem::create_symlink(path, link);
  // The link points at the very file that reads fine at 0400, so the refusal comes from the link
  // alone.
  EXPECT_FALSE(readPasswordFile(link, cause)) << "a link is not followed";
}

}  // namespace
}  // namespace records::server
