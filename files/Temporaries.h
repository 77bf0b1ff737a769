// The hidden names files are written under for a moment before they take
// their own: ".drimo-HOST-PID-XXXXXX" beside the target, HOST standing for
// the machine, its boot and its process namespace (a pid means something
// only there). A caught signal removes the one in use before the process ends
// as the signal would end it; one left by a process that was killed outright
// is removed by the next write into the same folder: at once when it is of
// this HOST and its process has ended, and otherwise (a folder shared over
// the network, or with a container) only when no process holds its lock and
// it has not been written to for an hour.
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

// Locks the temporary open as fd for as long as it is open: the sign, seen
// from any machine or namespace, that its writer is alive.
void holdWhileWriting(int fd);

// Removes the hidden names in the folder left by processes that have ended.
void removeLeftovers(int dirFd);

}  // namespace files
