// Adding a child makes the child's record folder and a desktop entry;
// removing one deletes both (after asking). The desktop entry's file name
// spells the child's name in hexadecimal, so that any name the record
// accepts makes a plain file name for every desktop.
#include "command/PupilsCommand.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/Printable.h"
#include "files/WholeFile.h"

namespace command {
namespace {

// The drimo beside this drimo-records (a build folder), or the one on the
// PATH when installed.
std::string drimoProgram() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length > 0) {
    std::string program(path, static_cast<std::size_t>(length));
    program = program.substr(0, program.rfind('/') + 1) + "drimo";
    if (::access(program.c_str(), X_OK) == 0 && program.find('"') == std::string::npos)
      return program;
  }
  return "drimo";
}

// The name as a command line option may spell it, and as a message shows it.
std::string shown(const std::string& name) { return "'" + files::printable(name) + "'"; }

int add(const Call& call, const std::string& name) {
  std::string cause;
  const records::Location own = records::pupilLocation(call.location, name);
  if (!records::makeFolder(own.folder, cause)) return call.fail(cause);
  const std::string entry = pupilDesktopFile(call.location, name);
  const std::string folder = entry.substr(0, entry.rfind('/'));
  if (!records::makeFolder(folder, cause)) return call.fail(cause);
  const files::WriteResult written =
      files::writeWhole(entry, pupilDesktopEntry(name, drimoProgram()));
  if (!written) return call.fail("cannot write " + entry + ": " + written.cause);
  call.out << name << " has a record of their own in " << own.folder << "\n"
           << "Start: drimo --pupil \"" << name << "\" (the desktop menu has \"ドリモ（" << name
           << "）\")\n";
  return Done;
}

int remove(const Call& call, const std::string& name, bool asked) {
  const std::optional<records::Location> own = records::addedPupil(call.location, name);
  if (!own) return call.fail("no child named " + shown(name) + " on this computer");
  if (asked) {
    call.out << "Delete the record of " << name
             << " and their desktop entry? This cannot be undone. [y/N] " << std::flush;
    std::string answer;
    std::getline(call.in, answer);
    if (answer != "y" && answer != "Y" && answer != "yes") {
      call.out << "Nothing was deleted.\n";
      return Done;
    }
  }
  // The folder holds the record, its journal, the off switch and any broken
  // copy set aside: every file goes, then the folder.
  if (DIR* folder = ::opendir(own->folder.c_str())) {
    while (const dirent* file = ::readdir(folder)) {
      const std::string path = own->folder + "/" + file->d_name;
      if (std::strcmp(file->d_name, ".") != 0 && std::strcmp(file->d_name, "..") != 0 &&
          ::unlink(path.c_str()) != 0 && errno != ENOENT) {
        ::closedir(folder);
        return call.fail("cannot remove " + path + ": " + std::strerror(errno));
      }
    }
    ::closedir(folder);
  }
  if (::rmdir(own->folder.c_str()) != 0)
    return call.fail("cannot remove " + own->folder + ": " + std::strerror(errno));
  const std::string entry = pupilDesktopFile(call.location, name);
  if (::unlink(entry.c_str()) != 0 && errno != ENOENT)
    return call.fail("cannot remove " + entry + ": " + std::strerror(errno));
  call.out << "The record of " << name << " is deleted.\n";
  return Done;
}

}  // namespace

std::string pupilDesktopFile(const records::Location& family, const std::string& name) {
  std::string hex;
  char digits[3];
  for (unsigned char c : name) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    hex += digits;
  }
  // The family's record is DATA_HOME/drimo; entries go to DATA_HOME/applications.
  const std::string dataHome = family.folder.substr(0, family.folder.rfind('/'));
  return dataHome + "/applications/io.github.drimo.Drimo.pupil-" + hex + ".desktop";
}

std::string pupilDesktopEntry(const std::string& name, const std::string& drimo) {
  // A usable name holds nothing a desktop entry or its Exec line must escape.
  const std::string pupil = "--pupil \"" + name + "\"";
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=ドリモ（" +
         name +
         "）\n"
         "Comment=Division practice recorded for " +
         name +
         "\n"
         "Comment[ja]=" +
         name +
         "さんの記録でわり算を練習します\n"
         "Exec=\"" +
         drimo + "\" " + pupil +
         "\n"
         "Icon=io.github.drimo.Drimo\n"
         "Terminal=false\n"
         "StartupWMClass=drimo\n"
         "Categories=Education;Math;\n"
         "Actions=review;\n"
         "\n"
         "[Desktop Action review]\n"
         "Name=ドリモ ふくしゅう（" +
         name +
         "）\n"
         "Exec=\"" +
         drimo + "\" --review " + pupil + "\n";
}

int runPupils(const Call& call) {
  const std::vector<std::string>& args = call.args;
  if (args.empty()) return call.usage("pupils takes add NAME, list or remove NAME");
  if (args[0] == "list") {
    if (args.size() != 1) return call.usage("pupils list takes no arguments");
    for (const std::string& name : records::addedPupils(call.location)) call.out << name << "\n";
    return Done;
  }
  if (args[0] != "add" && args[0] != "remove")
    return call.usage("pupils takes add NAME, list or remove NAME, not " + shown(args[0]));
  bool asked = true;
  std::optional<std::string> name;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--yes" && args[0] == "remove")
      asked = false;
    else if (!name)
      name = args[i];
    else
      return call.usage("pupils " + args[0] + " takes one name");
  }
  if (!name) return call.usage("pupils " + args[0] + " needs a name");
  if (const std::string fault = records::pupilNameFault(*name); !fault.empty())
    return call.usage("cannot use the name " + shown(*name) + ": " + fault);
  return args[0] == "add" ? add(call, *name) : remove(call, *name, asked);
}

}  // namespace command
