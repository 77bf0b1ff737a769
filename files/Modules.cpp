#include "files/Modules.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

std::string moduleFolder() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string program(path, static_cast<std::size_t>(length));
  const std::string folder = program.substr(0, program.rfind('/'));
  // DRIMO_MODULE_RELATIVE: the modules' folder relative to the programs',
  // from the build's install layout.
  const std::string installed = folder + "/" DRIMO_MODULE_RELATIVE;
  struct stat status {};
  if (::stat(installed.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return installed;
  return folder;
}

void* moduleEntry(const std::string& folder, const std::string& file, const char* entry,
                  std::string& cause) {
  // A path with a slash: the dynamic loader searches nowhere else.
  const std::string path = folder + "/" + file;
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* error = ::dlerror();
    cause = error ? error : "cannot open " + path;
    return nullptr;
  }
  void* function = ::dlsym(module, entry);
  if (!function) {
    cause = path + " has no " + entry;
    return nullptr;
  }
  return function;
}

}  // namespace files
