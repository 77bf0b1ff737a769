// The window of a form in a web page: the browser's counterpart of
// qt/FormWindow. Each control becomes an element of the page when it is
// first shown (a picture, a text, a button, a read-only box, the radio
// group), the form's canvas a drawing surface behind them; pointer, touch
// and key events and the timers' ticks become the same calls on the form,
// and every change the handlers make is shown after the event that made it.
// What the window says aloud goes to a live region.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vcl/Forms.h"

namespace webui {

class PageCanvas;

class WebWindow {
 public:
  // The page's name of a picture: its file under assets/ without ".jpg";
  // empty for a picture the page has no file of.
  using PictureNames = std::function<std::string(const vcl::TPicture&)>;

  // The form must outlive the window; under emscripten both live as long
  // as the page.
  WebWindow(vcl::TForm& form, PictureNames names);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  // Runs one event on the form and shows what it changed.
  void dispatch(const std::function<void()>& event);

  // The page's events. A typed character returns what is left of it for
  // the element with the focus (0: nothing, the page drops the key).
  char keyPress(char key);
  void mouse(bool down, int button, unsigned shift, int x, int y);
  void click(int id);
  void choose(int id, int index);
  void tick(int index);
  // A screen reader's press on an item of the window.
  void press(int item);

  // The window on the page, for the page's calls; nullptr before it is made.
  static WebWindow* current();

 private:
  void changed(vcl::TControl& control);
  void sync();
  void show(vcl::TControl& control);
  bool make(vcl::TControl& control);
  int idOf(const vcl::TControl& control) const;
  void showPicture(int id, const vcl::TImage& image);
  void updateAccessibility();
  void startTimers();
  void focusFirst();

  vcl::TForm& form_;
  PictureNames names_;
  std::unique_ptr<PageCanvas> canvas_;
  std::unordered_map<const vcl::TControl*, int> ids_;
  std::vector<vcl::TComponent*> components_;
  std::vector<bool> made_;
  std::vector<vcl::TControl*> dirty_;
  std::vector<vcl::TTimer*> timers_;
  std::vector<vcl::TAccessibleItem> items_;
};

// Whether a picture has a twin drawn at twice its size, exactly twice as
// large; the page uses it from 1.5 device pixels per client pixel on, as the
// desktop does.
bool hasTwin(vcl::TForm& form, const vcl::TPicture& picture);

// The CSS font stack of a font name the window asks for.
std::string fontStack(const std::string& name);

// The size in pixels a font draws at.
int fontPixels(const vcl::TFont& font);

}  // namespace webui
