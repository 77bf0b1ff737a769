// The application object: sets up Qt (fonts included), shows a form as a real
// window and runs the event loop until the window is closed.
#pragma once

#include <functional>
#include <memory>

namespace vcl {
class TForm;
}

namespace qtui {

// Chooses the offscreen platform when no platform is set and there is no
// display to show on (over SSH, in a script); call before Application.
void preferOffscreenWithoutDisplay();

// Drops the toolkit's own notices (debug, info, warnings) from the error
// output, which then carries only the program's messages; critical and
// fatal ones still show.
void keepToolkitNoticesQuiet();

// The two programs, each with its own name and desktop entry, so that a
// desktop groups each window under its own entry and icon.
// The review window (drimo --review) is a program of its own to the desktop.
enum class Program { Drill, Review, Worksheets };

// The program's window title.
const char* programTitle(Program program);

class Application {
 public:
  Application(int& argc, char** argv, Program program = Program::Drill);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Shows the form centred on the screen and runs until it is closed;
  // afterFirstFrame, when given, runs once the first frame is on screen.
  int Run(vcl::TForm& form, std::function<void()> afterFirstFrame = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qtui
