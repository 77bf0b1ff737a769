// The hidden names files are written under for a moment before they take
// their own: ".drimo-PID-XXXXXX" beside the target. A caught signal removes
// the one in use before the process ends as the signal would end it; one left
// by a process that was killed outright is removed by the next write into the
// same folder.
#pragma once

#include <string>

namespace files {

// A fresh hidden name of this process, short whatever the target's name.
std::string temporaryName();

// Installs, once, the handlers that remove the name in use (where a signal
// still has its default action), and makes a size limit a failing write
// rather than the end of the process. Every write starts here.
void prepareSignals();

// Marks the name in the folder open as dirFd as the one to remove on a
// signal, until forgotten.
void removeOnSignal(int dirFd, const std::string& name);
void forgetOnSignal();

// Removes the hidden names in the folder left by processes that have ended.
void removeLeftovers(int dirFd);

}  // namespace files
