// The page the window lives in, as the backend calls it: one function for
// each thing the page shows or does (web/page/drimo-page.js holds their
// other half). Coordinates are the form's client pixels; the page scales.
#pragma once

#include <string>

namespace webui::page {

// The kinds of element a control becomes.
enum class Kind { Picture, Label, Button, Edit, RadioGroup, GroupBox, CheckBox, SpinEdit };

void make(int id, Kind kind, int parentId, const std::string& name);
void place(int id, int left, int top, int width, int height, bool visible, bool enabled, int z,
           int tabIndex);
// Condenses the element's text to this share of its width (1: as it is).
void fitWidth(int id, double share);
void font(int id, const std::string& stack, int pixels, unsigned colour, unsigned background);
void text(int id, const std::string& text);
// An empty name: no picture.
void picture(int id, const std::string& name, bool twin, bool stretch, int width, int height);
// Items one a line; -1: none chosen.
void items(int id, const std::string& lines, int chosen);
// What a screen reader is told of an item: a control's element (id ≥ 0) or
// a line the window paints (id < 0, by its place in the list).
void accessible(int item, int id, bool button, const std::string& name, bool showing, bool enabled,
                int left, int top, int width, int height);
void say(const std::string& words);
void focus(int id);
void title(const std::string& title);
void startTimer(int index, int interval, bool spaced);

// The width and the cell height of a line of text.
struct TextSize {
  int width;
  int height;
};
TextSize measure(const std::string& text, const std::string& stack, int pixels);

// The window's own drawing surface.
void canvasRectangle(int left, int top, int right, int bottom, unsigned pen, unsigned brush);
void canvasText(int x, int y, const std::string& text, const std::string& stack, int pixels,
                unsigned colour, unsigned brush);
void canvasPicture(int x, int y, const std::string& name, bool twin, int width, int height);
void canvasLine(int x1, int y1, int x2, int y2, unsigned pen);

}  // namespace webui::page
