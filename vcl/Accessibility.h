// What assistive technology (a screen reader) is told about the window: the
// pictures and labels the window paints itself, which have no widget of their
// own to speak for them, and the names of windowed controls whose text alone
// says nothing ("3" in a box reads better as "まちがった回数 3").
#pragma once

#include <functional>
#include <string>

namespace vcl {

class TControl;

enum class TAccessRole {
  StaticText,  // read as text: a label, a row of digit pictures
  Button,      // a picture that acts as a key
};

struct TAccessibleItem {
  const TControl* Control;  // the control it stands for (the first of a row)
  TAccessRole Role;
  std::string Name;
  int Left, Top, Width, Height;  // in the window's client area
  bool Showing;
  bool Enabled;  // false also while another picture covers it
  // What a press does (a button only): the clicks a pupil would make.
  std::function<void()> Press;
};

}  // namespace vcl
