// Every kind of worksheet, one row each: what the command line and file
// names call it, its caption, whether it is a preset or a sheet of one's
// own, its count and layout, the boxes, list and shuffle it is made from and
// the routine that prints it. The panel's presets, the worksheet order, the
// command's parser and help and the window's lists all read this table; a
// new kind is a new row and, when it needs one, its list builder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vcl/Controls.h"
#include "worksheet/PageLayout.h"

namespace app {

class TForm1;
struct SheetOrder;

enum class SheetKind {
  Even90,        // preset "余りのないわり算９０題"
  Remainder100,  // preset "余りのあるわり算１００題"
  Hard100,       // preset "難しいのだけ１００題"
  Times81,       // preset "かけ算九九逆８１題"
  Times,         // fill-in times tables of chosen rows
  Kuku,          // plain times tables of chosen rows, the product blank
  Even,          // divisions that come out even
  Remainder,     // divisions with a remainder
  Hard,          // the hard list
  Missed,        // the facts of the mistake notebook
};

struct SheetKindRow {
  SheetKind kind;
  std::string_view name;  // on the command line and in file names
  // A preset: its button's caption. One's own: the list it draws from, as
  // the window lists it.
  std::string_view caption;
  bool preset;
  // The sheet of one's own a teacher starts from it; for one's own, itself.
  SheetKind own;
  // The title a teacher's sheet carries unless told another.
  std::string_view title;
  // The problems printed; one's own start from it. 0: the whole list.
  std::int32_t count;
  // As a teacher gives it: 行数 is the rows printed on a page.
  worksheet::LayoutInputs layout;
  // Sets the panel's boxes, builds the list and shuffles it. Presets read
  // nothing of the order.
  void (*makeList)(TForm1& form, const SheetOrder& order);
  // The print routine: one of the panel's buttons, or a sheet of its own.
  void (*print)(TForm1& form);
  bool choosesRows;       // the times rows and "0 なし" shape it
  std::string_view help;  // one's own: a line or two for --help
  // Its list is the order's facts from the mistake notebook: --due and
  // --since choose them.
  bool notebook = false;
  // The panel's own 行数 where it differs: the even preset's button counts
  // 22 rows and prints its 23rd in the bottom margin.
  std::int32_t panelRows = 0;
};

std::span<const SheetKindRow> sheetKinds();
const SheetKindRow& sheetKind(SheetKind kind);
// The row of that name, or none.
const SheetKindRow* sheetKindNamed(std::string_view name);

// The panel's preset button: its count, boxes, list and shuffle, spin
// edits, layout and print routine, one page.
void printPreset(TForm1& form, const SheetKindRow& kind);

// A teacher's sheet of any kind: the same list and shuffle, then the
// order's header, print size and layout (a preset's own, or one's own count
// and layout, or the rows and columns for --per-page or a larger size) over
// as many pages as the count needs, each of exactly the rows asked for.
void printKind(TForm1& form, const SheetKindRow& kind, const SheetOrder& order);

// Why a sheet of the notebook has nothing to print, in a teacher's words;
// nothing when it has facts (or is no such sheet).
std::optional<std::string> emptyNotebook(const SheetOrder& order);

// How many problems the kind's list holds for the order (the rows it ticks):
// the most a sheet of one's own prints.
std::int32_t problemsAvailable(const SheetOrder& order);

}  // namespace app
