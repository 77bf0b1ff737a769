// What assistive technology (a screen reader) is told about the window: the
// pictures and labels the window paints itself, which have no widget of their
// own to speak for them, and the names of windowed controls whose text alone
// says nothing ("3" in a box reads better as "まちがった回数 3").
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TControl;

enum class TAccessRole {
  StaticText,  // read as text: a label, a row of digit pictures
  Button,      // a picture that acts as a key
};

struct TAccessibleItem {
  // The control it stands for (the first of a row); nullptr for what the
  // form paints on its own canvas.
  const TControl* Control;
  TAccessRole Role;
  std::string Name;
  int Left, Top, Width, Height;  // in the window's client area
  bool Showing;
  bool Enabled;  // false also while another picture covers it
  // What a press does (a button only): the clicks a pupil would make.
  std::function<void()> Press;
};

// Words for a screen reader to say aloud, beyond the names of the controls:
// what an event did that a pupil who cannot see would otherwise miss. The
// pieces one event says make one message, which the window takes after the
// event. Nobody may be listening: only the last few pieces are kept.
class TAnnouncer {
 public:
  void Say(std::string_view words);
  // The message of the pieces said since the last call, in the order said;
  // empty when nothing was.
  std::string Take();

 private:
  std::vector<std::string> pieces_;
};

}  // namespace vcl
