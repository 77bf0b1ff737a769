// The program's modules: parts of it in shared objects of their own that it
// opens only when they are needed (printing, the learning record's file),
// so that start-up loads neither them nor the libraries they link. They are
// found beside the running program, never through a search path.
#pragma once

#include <string>

namespace files {

// The folder the running program's modules are in: the installed modules'
// folder relative to the program (…/bin/../lib/x86_64-linux-gnu/drimo) when
// it exists, the program's own folder otherwise (a build tree).
std::string moduleFolder();

// Opens the module file in the folder and returns its entry point, a
// function of that name; nullptr, and the cause in cause, when either is not
// there. A module stays open until the program ends.
void* moduleEntry(const std::string& folder, const std::string& file, const char* entry,
                  std::string& cause);

}  // namespace files
