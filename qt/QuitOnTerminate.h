// SIGTERM, what a session's end sends every program, ends the event loop as
// closing the window would, so the program's own end runs: the drill under
// way is recorded as left and handed to the sending helper.
#pragma once

class QObject;

namespace qtui {

// From now on, for the application's life; the notifier belongs to owner.
void quitOnTerminate(QObject* owner);

}  // namespace qtui
