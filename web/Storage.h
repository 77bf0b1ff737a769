// The browser's persistent storage for a folder of files: the folder lives
// in IndexedDB and is read into the program's file system at the start and
// written back after every task posted here, so what the record writes is
// kept before the next problem appears. A browser that refuses storage (a
// private window, a full disk) is told to the pupil once; the drill goes on.
#pragma once

#include <functional>
#include <string>

namespace webui {

// Mounts the folder and reads what the browser kept of it; `ready` runs
// once that is done (or has failed: then nothing will be kept).
void openStorage(const std::string& folder, std::function<void()> ready);

// Runs a task after the current event, then writes the folder back.
void postAfterEvent(std::function<void()> task);

// Writes the folder back now (after an import, say).
void keepStorage();

}  // namespace webui
