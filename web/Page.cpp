// The calls into the page, each handed on to DrimoPage (drimo-page.js).
#include "web/Page.h"

#include <emscripten.h>

namespace webui::page {
namespace {

// clang-format off
EM_JS(void, jsMake, (int id, int kind, int parent, const char* name), {
  DrimoPage.make(id, kind, parent, UTF8ToString(name));
});
// Each EM_JS defines a C function whose body runs as JavaScript on the page's DrimoPage object,
// synchronously within the call. Numbers cross as they are; text crosses as a pointer that
// UTF8ToString copies into a JavaScript string, so the c_str() pointers passed below need to live
// only for the call. Flags cross as 0 or 1 and !! turns them back into booleans.
EM_JS(void, jsPlace, (int id, int l, int t, int w, int h, int visible, int enabled, int z, int tab), {
  DrimoPage.place(id, l, t, w, h, !!visible, !!enabled, z, tab);
});
// A share of 1 or more, which leaves the text as it is, reaches the page as 0; smaller shares pass
// unchanged.
EM_JS(void, jsFitWidth, (int id, double share), { DrimoPage.fitWidth(id, share < 1 ? share : 0); });
EM_JS(void, jsFont, (int id, const char* stack, int px, unsigned colour, unsigned back), {
  DrimoPage.font(id, UTF8ToString(stack), px, colour, back);
});
EM_JS(void, jsText, (int id, const char* text), { DrimoPage.text(id, UTF8ToString(text)); });
EM_JS(void, jsPicture, (int id, const char* name, int twin, int stretch, int w, int h), {
  DrimoPage.picture(id, UTF8ToString(name), !!twin, !!stretch, w, h);
});
EM_JS(void, jsItems, (int id, const char* lines, int chosen), {
  DrimoPage.items(id, UTF8ToString(lines), chosen);
});
EM_JS(void, jsAccessible, (int item, int id, int button, const char* name, int showing, int enabled,
                           int l, int t, int w, int h), {
  DrimoPage.accessible(item, id, !!button, UTF8ToString(name), !!showing, !!enabled, l, t, w, h);
});
EM_JS(void, jsSay, (const char* words), { DrimoPage.say(UTF8ToString(words)); });
EM_JS(void, jsFocus, (int id), { DrimoPage.focus(id); });
EM_JS(void, jsTitle, (const char* title), { DrimoPage.title(UTF8ToString(title)); });
EM_JS(void, jsStartTimer, (int index, int interval, int spaced), {
  DrimoPage.startTimer(index, interval, !!spaced);
});
// The one call that returns a value: width and height packed into one int, taken apart by measure.
EM_JS(int, jsMeasure, (const char* text, const char* stack, int px), {
  return DrimoPage.measure(UTF8ToString(text), UTF8ToString(stack), px);
});
EM_JS(void, jsRectangle, (int l, int t, int r, int b, unsigned pen, unsigned brush), {
  DrimoPage.canvasRectangle(l, t, r, b, pen, brush);
});
EM_JS(void, jsCanvasText, (int x, int y, const char* text, const char* stack, int px,
                           unsigned colour, unsigned brush), {
  DrimoPage.canvasText(x, y, UTF8ToString(text), UTF8ToString(stack), px, colour, brush);
});
// A picture crosses by its name and twin flag, with the size to draw it at, never as pixels.
EM_JS(void, jsCanvasPicture, (int x, int y, const char* name, int twin, int w, int h), {
  DrimoPage.canvasPicture(x, y, UTF8ToString(name), !!twin, w, h);
});
EM_JS(void, jsLine, (int x1, int y1, int x2, int y2, unsigned pen), {
  DrimoPage.canvasLine(x1, y1, x2, y2, pen);
});
// clang-format on

}  // namespace

// The page gets the enumerator's position in Kind, Picture 0 up to SpinEdit 7, so adding or
// reordering kinds changes the numbers the page receives.
void make(int id, Kind kind, int parentId, const std::string& name) {
  jsMake(id, static_cast<int>(kind), parentId, name.c_str());
}
void place(int id, int left, int top, int width, int height, bool visible, bool enabled, int z,
           int tabIndex) {
  // The bool arguments convert to 1 or 0 for the int parameters.
  jsPlace(id, left, top, width, height, visible, enabled, z, tabIndex);
}
void fitWidth(int id, double share) { jsFitWidth(id, share); }
void font(int id, const std::string& stack, int pixels, unsigned colour, unsigned background) {
  jsFont(id, stack.c_str(), pixels, colour, background);
}
void text(int id, const std::string& text) { jsText(id, text.c_str()); }
void picture(int id, const std::string& name, bool twin, bool stretch, int width, int height) {
  jsPicture(id, name.c_str(), twin, stretch, width, height);
}
void items(int id, const std::string& lines, int chosen) { jsItems(id, lines.c_str(), chosen); }
void accessible(int item, int id, bool button, const std::string& name, bool showing, bool enabled,
                int left, int top, int width, int height) {
  jsAccessible(item, id, button, name.c_str(), showing, enabled, left, top, width, height);
}
void say(const std::string& words) { jsSay(words.c_str()); }
void focus(int id) { jsFocus(id); }
void title(const std::string& title) { jsTitle(title.c_str()); }
void startTimer(int index, int interval, bool spaced) { jsStartTimer(index, interval, spaced); }

TextSize measure(const std::string& text, const std::string& stack, int pixels) {
  // The page packs both in one number: width × 65536 + height.
  const int packed = jsMeasure(text.c_str(), stack.c_str(), pixels);
  return {packed >> 16, packed & 0xFFFF};
}

void canvasRectangle(int left, int top, int right, int bottom, unsigned pen, unsigned brush) {
  jsRectangle(left, top, right, bottom, pen, brush);
}
void canvasText(int x, int y, const std::string& text, const std::string& stack, int pixels,
                unsigned colour, unsigned brush) {
  // Each call carries the font stack, size, text colour and brush colour, so the page needs no
  // font state kept from earlier calls.
  jsCanvasText(x, y, text.c_str(), stack.c_str(), pixels, colour, brush);
}
void canvasPicture(int x, int y, const std::string& name, bool twin, int width, int height) {
  jsCanvasPicture(x, y, name.c_str(), twin, width, height);
}
// Only the pen colour is sent; a line takes no brush, unlike rectangle and text.
void canvasLine(int x1, int y1, int x2, int y2, unsigned pen) { jsLine(x1, y1, x2, y2, pen); }

}  // namespace webui::page
