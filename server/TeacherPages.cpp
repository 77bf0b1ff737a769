// The teacher's pages as text: a small writer of escaped HTML, the figures
// in the words and colours of the desktop's class view, and the plots as
// SVG drawn here from the same numbers their tables show.
#include "server/TeacherPages.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

#include "records/MissShare.h"

namespace server {
namespace {

using records::FactCount;
using records::ProgressFigures;

// ---- text ----------------------------------------------------------------

std::string str(std::int64_t n) { return std::to_string(n); }

// "12,345", as the desktop's Japanese locale writes a count.
std::string countText(std::int64_t count) {
  // Works on the digit string and puts a comma before each digit whose count of remaining digits
  // is a multiple of three. For "12345", i=2 leaves 3 digits, giving "12,345". The sign is removed
  // and added back, so -1234 becomes "-1,234".
  const bool negative = count < 0;
  std::string digits = std::to_string(count);
  if (negative) digits.erase(0, 1);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return negative ? "-" + grouped : grouped;
}

// Pads 0 to 9 with a leading zero; it expects a non-negative number.
std::string twoDigits(std::int64_t n) { return (n < 10 ? "0" : "") + str(n); }

// "3分05秒", "1時間02分".
std::string durationText(std::int64_t seconds) {
  // Negative durations show as "0分00秒".
  seconds = std::max<std::int64_t>(seconds, 0);
  // 3725 s gives hours 1 and minutes 2, so "1時間02分"; the seconds are dropped once hours show. 185
  // s gives "3分05秒".
  const std::int64_t hours = seconds / 3600, minutes = seconds / 60 % 60;
  if (hours > 0) return countText(hours) + "時間" + twoDigits(minutes) + "分";
  return str(minutes) + "分" + twoDigits(seconds % 60) + "秒";
}

// "42%", rounded; "—" when there is nothing to count.
std::string percentText(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return "—";
  // Clamping keeps the result between 0% and 100%, whatever the counts.
  part = std::clamp<std::int64_t>(part, 0, whole);
  // Counts too large to multiply are scaled down first.
  while (whole > std::numeric_limits<std::int64_t>::max() / 100) {
    whole /= 100;
    part /= 100;
  }
  // Rounds half up. 1 of 3 gives (100+1)/3 = 33, so "33%"; 2 of 3 gives (200+1)/3 = 67.
  return str((part * 100 + whole / 2) / whole) + "%";
}

// Turns "YYYY-MM-DD" into "YYYY/MM/DD".
std::string dayText(std::string iso) {
  std::replace(iso.begin(), iso.end(), '-', '/');
  return iso;
}
std::string dayText(records::Day day) { return dayText(records::isoDay(day)); }

// A week shows its first day followed by "〜", a month shows the first 7 characters ("YYYY/MM"),
// and a day shows the full date.
std::string stepText(records::Step step, records::Day start) {
  switch (step) {
    case records::Step::Week:
      return dayText(start) + "〜";
    case records::Step::Month:
      return dayText(start).substr(0, 7);
    case records::Step::Day:
      break;
  }
  return dayText(start);
}

// The word for the step that heads the first column of the practice table.
std::string stepName(records::Step step) {
  switch (step) {
    case records::Step::Week:
      return "週";
    case records::Step::Month:
      return "月";
    case records::Step::Day:
      break;
  }
  return "日";
}

// "60 ÷ 9 ＝ 6 あまり 6"
std::string factText(std::int32_t dividend, std::int32_t divisor) {
  // A divisor that is not positive gets no quotient, which avoids division by zero. factText(60,
  // 9) gives quotient 6 and remainder 6.
  if (divisor <= 0) return str(dividend) + " ÷ " + str(divisor);
  std::string text = str(dividend) + " ÷ " + str(divisor) + " ＝ " + str(dividend / divisor);
  if (dividend % divisor != 0) text += " あまり " + str(dividend % divisor);
  return text;
}

// The drill kinds as the pupil's buttons name them, in the colours of the
// desktop's lines.
struct KindLook {
  // kind is the key matched against a trend line's kind, caption is the label shown, and colour is
  // the SVG stroke and fill.
  const char* kind;
  const char* caption;
  const char* colour;
};
constexpr KindLook KindLooks[] = {
    {"even", "わりきれる", "#1f77b4"},
    {"remainder", "あまりのある", "#e07b00"},
    {"hard", "むずかしい", "#2ca02c"},
};
// An unknown kind gets a null caption, so callers show the raw kind instead, drawn in grey.
KindLook kindLook(const std::string& kind) {
  for (const KindLook& look : KindLooks)
    if (kind == look.kind) return look;
  return {"", nullptr, "#666666"};
}

// The map's colours by band of the share missed, as the desktop's map has them.
const char* missColour(records::MissBand band) {
  // NotAsked, and any band not listed, is drawn white.
  switch (band) {
    case records::MissBand::NoneMissed:
      return "#d8f0d0";
    case records::MissBand::UpTo10:
      return "#fff3b0";
    case records::MissBand::UpTo25:
      return "#ffc27a";
    case records::MissBand::Over25:
      return "#f08070";
    case records::MissBand::NotAsked:
      break;
  }
  return "#ffffff";
}

// ---- the document --------------------------------------------------------

constexpr const char* Style = R"(
body { font-family: "BIZ UDPGothic", "BIZ UDGothic", sans-serif; margin: 0; color: #222; background: #fff; }
header { background: #2e7d32; color: #fff; padding: .5em 1em; display: flex; gap: 1em; align-items: center; flex-wrap: wrap; }
header a { color: #fff; }
header h1 { font-size: 1.2em; margin: 0; }
main { padding: 1em; }
a:focus, button:focus, input:focus { outline: 3px solid #e07b00; outline-offset: 2px; }
table { border-collapse: collapse; margin: .5em 0 1em; }
caption { text-align: left; font-weight: bold; padding: .3em 0; }
th, td { border: 1px solid #999; padding: .25em .6em; }
th { background: #eee; }
td.n { text-align: right; }
.figure { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-start; }
.notice { background: #d8f0d0; border: 1px solid #2e7d32; padding: .5em 1em; }
.failure { background: #fde0dc; border: 1px solid #c62828; padding: .5em 1em; }
nav.periods a { margin-right: .8em; }
nav.periods a[aria-current] { font-weight: bold; text-decoration: none; }
.legend span { display: inline-block; border: 1px solid #999; padding: 2px 6px; margin-right: .3em; }
form.inline { display: inline; }
label { display: inline-block; min-width: 6em; }
button { font: inherit; padding: .3em 1em; }
)";

// The page around its content: the header with the teacher and the way out.
std::string document(std::string_view title, const TeacherFrame* frame, const std::string& body) {
  // title is escaped, but body is inserted as it is, so callers escape everything they put into
  // it. With a null frame (the login page) there are no links, no logout form and no notice.
  std::string html = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<title>" + escapeHtml(title) + "｜ドリモ</title>\n<style>" + Style + "</style>\n";
  html += "</head>\n<body>\n<header>\n<h1>ドリモ 先生のページ</h1>\n";
  if (frame) {
    html += "<a href=\"/teacher\">クラスの一覧</a>\n<span>" + escapeHtml(frame->teacher) +
            " 先生</span>\n";
    // The logout form posts the frame's form token as a hidden field.
    html +=
        "<form class=\"inline\" method=\"post\" action=\"/teacher/logout\">"
        "<input type=\"hidden\" name=\"token\" value=\"" +
        escapeHtml(frame->formToken) + "\"><button type=\"submit\">ログアウト</button></form>\n";
  }
  html += "</header>\n<main>\n";
  if (frame && !frame->notice.empty())
    html += "<p class=\"notice\" role=\"status\">" + escapeHtml(frame->notice) + "</p>\n";
  html += body + "</main>\n</body>\n</html>\n";
  return html;
}

// One row of a table: the first cell a header of the row (a name, a day), the
// others figures on the right. The cells are already HTML.
std::string row(const std::vector<std::string>& cells) {
  // Cells are not escaped here; each caller escapes the text it passes.
  std::string html = "<tr>";
  for (std::size_t c = 0; c < cells.size(); ++c)
    html += c == 0 ? "<th scope=\"row\">" + cells[c] + "</th>"
                   : "<td class=\"n\">" + cells[c] + "</td>";
  return html + "</tr>\n";
}

std::string tableStart(std::string_view caption, const std::vector<std::string>& headers) {
  std::string html = "<table>\n<caption>" + escapeHtml(caption) + "</caption>\n<thead><tr>";
  for (const std::string& header : headers)
    html += "<th scope=\"col\">" + escapeHtml(header) + "</th>";
  return html + "</tr></thead>\n<tbody>\n";
}
constexpr const char* TableEnd = "</tbody>\n</table>\n";

// The key goes in unencoded; periodChooser escapes the whole href.
std::string periodQuery(const PagePeriod& period) { return std::string("?period=") + period.key; }

// The periods as plain links, the one shown marked for screen readers too.
std::string periodChooser(const std::string& base, const std::string& extra,
                          const PagePeriod& shown) {
  std::string html = "<nav class=\"periods\" aria-label=\"期間\">期間: ";
  for (const PagePeriod& period : PagePeriods) {
    html += "<a href=\"" + escapeHtml(base + periodQuery(period) + extra) + "\"";
    // The period shown is recognised either by identity or by pointing at the same ProgressPeriod.
    if (&period == &shown || period.period == shown.period) html += " aria-current=\"page\"";
    html += ">" + escapeHtml(period.period->caption) + "</a>";
  }
  return html + "</nav>\n";
}

// The button that ends sessions: of one pupil when pupil is given, else of
// the whole class.
std::string endSessionsForm(const TeacherFrame& frame, const std::string& className,
                            const std::string* pupil, const std::string& label) {
  // Posts the form token, the class and, only for one pupil, the pupil's name.
  std::string html = "<form method=\"post\" action=\"/teacher/end-sessions\">\n";
  html += "<input type=\"hidden\" name=\"token\" value=\"" + escapeHtml(frame.formToken) + "\">\n";
  html += "<input type=\"hidden\" name=\"class\" value=\"" + escapeHtml(className) + "\">\n";
  if (pupil)
    html += "<input type=\"hidden\" name=\"pupil\" value=\"" + escapeHtml(*pupil) + "\">\n";
  html += "<button type=\"submit\">" + escapeHtml(label) + "</button>\n</form>\n";
  return html;
}

// ---- the map of hard facts -----------------------------------------------

struct FactGrid {
  // The even grid spans divisors 1–9 and quotients 1–9. The remainder grid starts at divisor 2,
  // since dividing by 1 never leaves a remainder, and at quotient 0, which covers dividends
  // smaller than the divisor.
  const char* caption;
  int firstDivisor;
  int firstQuotient;
  bool withRemainder;
};
constexpr FactGrid FactGrids[] = {
    {"わりきれる", 1, 1, false},
    {"あまりのある", 2, 0, true},
};
constexpr int LastDivisor = 9;
constexpr int LastQuotient = 9;

struct CellCount {
  std::int64_t shown = 0;
  std::int64_t missed = 0;
};

// The facts of one cell (a divisor and a quotient) counted together: one
// dividend for the even grid, every dividend with a remainder for the other.
CellCount countCell(const std::vector<FactCount>& facts, const FactGrid& grid, int divisor,
                    int quotient) {
  // With a remainder, divisor 7 and quotient 3 cover dividends 22 to 27 (remainders 1 to 6); the
  // even grid covers only 21. Each cell scans every fact.
  const int base = divisor * quotient;
  const int lowest = grid.withRemainder ? base + 1 : base;
  const int highest = grid.withRemainder ? base + divisor - 1 : base;
  CellCount counted;
  for (const FactCount& fact : facts)
    if (fact.divisor == divisor && fact.dividend >= lowest && fact.dividend <= highest) {
      counted.shown += fact.shown;
      counted.missed += fact.missed;
    }
  return counted;
}

// A cell's count: "20,405"; above 99,999, "10万+" (the table tells it whole).
std::string cellCountText(std::int64_t count) {
  // Keeps a count narrow enough for a 46-pixel cell.
  return count > 99'999 ? "10万+" : countText(count);
}

std::string factGridSvg(const std::vector<FactCount>& facts, const FactGrid& grid,
                        const std::string& tableId) {
  // The even grid is 50 + 9×46 = 464 wide and 28 + 9×28 = 280 high. The remainder grid, with 8
  // columns and 10 rows, is 418 by 308.
  constexpr int Cell = 46, CellHeight = 28, Head = 50;
  const int columns = LastDivisor - grid.firstDivisor + 1;
  const int rows = LastQuotient - grid.firstQuotient + 1;
  const int width = Head + columns * Cell, height = CellHeight + rows * CellHeight;
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + str(width) + "\" height=\"" +
      str(height) + "\" viewBox=\"0 0 " + str(width) + " " + str(height) +
      "\" role=\"img\" aria-label=\"" +
      escapeHtml(std::string(grid.caption) + "わり算のまちがいの地図（数は表にもあります）") +
      "\" aria-describedby=\"" + tableId + "\" font-size=\"13\">\n";
  for (int c = 0; c < columns; ++c)
    svg += "<text x=\"" + str(Head + c * Cell + Cell / 2) + "\" y=\"19\" text-anchor=\"middle\">÷" +
           str(grid.firstDivisor + c) + "</text>\n";
  for (int r = 0; r < rows; ++r) {
    const int y = CellHeight + r * CellHeight;
    svg +=
        "<text x=\"4\" y=\"" + str(y + 19) + "\">答え" + str(grid.firstQuotient + r) + "</text>\n";
    for (int c = 0; c < columns; ++c) {
      const CellCount counted =
          countCell(facts, grid, grid.firstDivisor + c, grid.firstQuotient + r);
      const int x = Head + c * Cell;
      svg += "<rect x=\"" + str(x) + "\" y=\"" + str(y) + "\" width=\"" + str(Cell) +
             "\" height=\"" + str(CellHeight) + "\" fill=\"" +
             missColour(records::missBand(counted.missed, counted.shown)) +
             "\" stroke=\"#999\"/>\n";
      // A cell whose facts were never shown gets only its colour and no count.
      if (counted.shown > 0)
        svg += "<text x=\"" + str(x + Cell / 2) + "\" y=\"" + str(y + 19) +
               "\" text-anchor=\"middle\">" + cellCountText(counted.missed) + "</text>\n";
    }
  }
  return svg + "</svg>\n";
}

// The same grid as a table: each cell "missed / shown".
std::string factGridTable(const std::vector<FactCount>& facts, const FactGrid& grid,
                          const std::string& tableId) {
  // The table gives whole counts and "—" for cells never shown, where the SVG only colours them.
  std::vector<std::string> headers{"答え"};
  for (int d = grid.firstDivisor; d <= LastDivisor; ++d) headers.push_back("÷" + str(d));
  std::string html = tableStart(std::string(grid.caption) + "わり算: まちがい / 出た回数", headers);
  // find("<table>") + 6 is just after "<table", so the id lands inside the opening tag.
  html.insert(html.find("<table>") + 6, " id=\"" + tableId + "\"");
  for (int q = grid.firstQuotient; q <= LastQuotient; ++q) {
    std::vector<std::string> cells{"答え" + str(q)};
    for (int d = grid.firstDivisor; d <= LastDivisor; ++d) {
      const CellCount counted = countCell(facts, grid, d, q);
      cells.push_back(
          counted.shown > 0 ? countText(counted.missed) + " / " + countText(counted.shown) : "—");
    }
    html += row(cells);
  }
  return html + TableEnd;
}

// One swatch per band, in the order of MissBandCaptions.
std::string legend() {
  std::string html = "<p class=\"legend\">まちがえた割合: ";
  for (const records::MissBandCaption& band : records::MissBandCaptions)
    html += std::string("<span style=\"background:") + missColour(band.band) + "\">" +
            band.caption + "</span>";
  return html + "<span>空白: まだ出ていない</span></p>\n";
}

// Both grids, each beside its table, the legend and the problems missed most.
std::string factMap(const std::vector<FactCount>& facts,
                    const std::vector<records::MissedFact>& mostMissed,
                    const std::string& idPrefix) {
  // Ids such as "class-grid-0" and "class-grid-1" pair each SVG with its table. The prefix keeps
  // them distinct when two maps share a page.
  std::string html;
  int g = 0;
  for (const FactGrid& grid : FactGrids) {
    const std::string id = idPrefix + "-grid-" + str(g++);
    html += "<h3>" + std::string(grid.caption) + "わり算</h3>\n<div class=\"figure\">\n" +
            factGridSvg(facts, grid, id) + factGridTable(facts, grid, id) + "</div>\n";
  }
  html += legend();
  html += "<h3>よくまちがえる問題</h3>\n";
  // With nothing missed, the list is replaced by a sentence and no table is drawn.
  if (mostMissed.empty()) return html + "<p>この期間にまちがえた問題はありません。</p>\n";
  html += tableStart("よくまちがえる問題", {"問題", "まちがい", "出た回数", "最後にまちがえた日"});
  for (const records::MissedFact& missed : mostMissed)
    html += row({escapeHtml(factText(missed.fact.dividend, missed.fact.divisor)),
                 countText(missed.fact.missed), countText(missed.fact.shown),
                 escapeHtml(dayText(missed.lastMissed))});
  return html + TableEnd;
}

// ---- a pupil's plots -----------------------------------------------------

// A round top for an axis: 1, 2 or 5 times a power of ten, at least `least`.
std::int64_t roundTop(std::int64_t most, std::int64_t least) {
  // most 37 with least 4 tries 1, 2, 5, 10, 20, 50 and gives 50; most 0 gives 5. Once power passes
  // 10^14 the loop returns at once, so the top never exceeds 10^15 and never overflows.
  most = std::max(most, least);
  for (std::int64_t power = 1;; power *= 10)
    for (std::int64_t m : {1, 2, 5})
      if (m * power >= most || power > 100'000'000'000'000) return m * power;
}

// All plot coordinates are in pixels: the area runs from x 44 to 552 and from y 26 to 200.
constexpr int PlotWidth = 560, PlotHeight = 230, PlotLeft = 44, PlotTop = 26, PlotBottom = 30;

std::string plotStart(const std::string& label, const std::string& tableId) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + str(PlotWidth) + "\" height=\"" +
         str(PlotHeight) + "\" viewBox=\"0 0 " + str(PlotWidth) + " " + str(PlotHeight) +
         "\" role=\"img\" aria-label=\"" + escapeHtml(label) + "\" aria-describedby=\"" + tableId +
         "\" font-size=\"12\">\n";
}

// The axis up the left, from 0 to top, and the step captions along the
// bottom (about eight of them, so a year of days stays readable).
std::string plotAxes(std::int64_t top, const std::string& unit,
                     const std::vector<std::string>& steps) {
  const int bottom = PlotHeight - PlotBottom, right = PlotWidth - 8;
  std::string svg = "<line x1=\"" + str(PlotLeft) + "\" y1=\"" + str(PlotTop) + "\" x2=\"" +
                    str(PlotLeft) + "\" y2=\"" + str(bottom) + "\" stroke=\"#666\"/>\n<line x1=\"" +
                    str(PlotLeft) + "\" y1=\"" + str(bottom) + "\" x2=\"" + str(right) +
                    "\" y2=\"" + str(bottom) + "\" stroke=\"#666\"/>\n";
  // Round ticks: a top of 1 or 5 (times a power of ten) in fifths, of 2 in quarters.
  std::int64_t lead = top;
  while (lead >= 10) lead /= 10;
  // The leading digit of the top picks the tick count. A top of 50 gives 0, 10 … 50; a top of 20
  // gives 0, 5 … 20; a top of 100 gives steps of 20.
  const int parts = lead == 2 ? 4 : 5;
  for (int tick = 0; tick <= parts; ++tick) {
    // Integer division, so tick positions may be a pixel off even.
    const int y = bottom - tick * (bottom - PlotTop) / parts;
    svg += "<text x=\"" + str(PlotLeft - 4) + "\" y=\"" + str(y + 4) + "\" text-anchor=\"end\">" +
           str(top * tick / parts) + "</text>\n";
  }
  svg += "<text x=\"4\" y=\"14\">" + escapeHtml(unit) + "</text>\n";
  // At most about eight labels: 365 steps give every 46th, and 30 steps give every 4th.
  const std::size_t every = std::max<std::size_t>(1, (steps.size() + 7) / 8);
  // The max with 1 avoids dividing by zero when there are no steps. Each label sits in the middle
  // of its step.
  const double pitch =
      static_cast<double>(right - PlotLeft) / std::max<std::size_t>(steps.size(), 1);
  for (std::size_t i = 0; i < steps.size(); i += every)
    svg += "<text x=\"" +
           str(PlotLeft + static_cast<std::int64_t>(pitch * (static_cast<double>(i) + .5))) +
           "\" y=\"" + str(bottom + 18) + "\" text-anchor=\"middle\">" + escapeHtml(steps[i]) +
           "</text>\n";
  return svg;
}

// How many drills each step of the period holds: bars, and the table.
std::string practicePart(const ProgressFigures& figures, const records::ProgressPeriod& period) {
  std::int64_t most = 0;
  std::vector<std::string> captions;
  for (const records::PracticeStep& step : figures.practice) {
    most = std::max(most, step.drills);
    captions.push_back(records::stepCaption(period.practice, step.start));
  }
  // A least of 4 keeps the axis at 0 to 5 when there are few or no drills.
  const std::int64_t top = roundTop(most, 4);
  std::string html = "<h2>練習のようす</h2>\n<p>ドリル " + countText(figures.drills) +
                     "回 ・ 問題 " + countText(figures.problems) + "題 ・ 時間 " +
                     durationText(figures.seconds) + "</p>\n<div class=\"figure\">\n";
  html += plotStart("練習したドリルの数のグラフ（" + std::string(period.caption) + "）",
                    "practice-table");
  html += plotAxes(top, "回", captions);
  const int bottom = PlotHeight - PlotBottom, height = bottom - PlotTop;
  const double pitch = static_cast<double>(PlotWidth - 8 - PlotLeft) /
                       std::max<std::size_t>(figures.practice.size(), 1);
  for (std::size_t i = 0; i < figures.practice.size(); ++i) {
    const std::int64_t drills = figures.practice[i].drills;
    if (drills <= 0) continue;
    // Bars are scaled to the 174-pixel plot height and capped at top. With top 50, 20 drills give
    // 69.6, truncated to 69.
    const auto h = static_cast<std::int64_t>(static_cast<double>(std::min(drills, top)) /
                                              static_cast<double>(top) * height);
    html += "<rect x=\"" +
            str(PlotLeft + static_cast<std::int64_t>(pitch * static_cast<double>(i) + 1)) +
            "\" y=\"" + str(bottom - h) + "\" width=\"" +
            str(std::max<std::int64_t>(1, static_cast<std::int64_t>(pitch) - 2)) + "\" height=\"" +
            str(h) + "\" fill=\"#1f77b4\"/>\n";
  }
  html += "</svg>\n";
  html += tableStart("練習の表", {stepName(period.practice), "ドリル", "問題", "時間"});
  html.insert(html.find("<table>") + 6, " id=\"practice-table\"");
  // The bars cover every step, but the table lists only steps with drills or problems.
  for (const records::PracticeStep& step : figures.practice)
    if (step.drills > 0 || step.problems > 0)
      html += row({escapeHtml(stepText(period.practice, step.start)), countText(step.drills),
                   countText(step.problems), durationText(step.seconds)});
  return html + TableEnd + "</div>\n";
}

// The first-try rate of each kind over the steps: lines, and the table.
std::string trendPart(const ProgressFigures& figures, const records::ProgressPeriod& period) {
  std::string html = "<h2>のびぐあい</h2>\n";
  // With no trend lines there is neither a plot nor a table.
  if (figures.trend.empty()) return html + "<p>この期間に終えたドリルはありません。</p>\n";
  // These steps span figures.first to figures.last and set the x positions shared by all lines.
  const std::vector<records::Day> steps = records::steps(period.trend, figures.first, figures.last);
  std::vector<std::string> captions;
  for (records::Day day : steps) captions.push_back(records::stepCaption(period.trend, day));
  html += "<div class=\"figure\">\n";
  html += plotStart("1回で正解した割合のグラフ", "trend-table");
  html += plotAxes(100, "%", captions);
  const int bottom = PlotHeight - PlotBottom, height = bottom - PlotTop;
  const double pitch =
      static_cast<double>(PlotWidth - 8 - PlotLeft) / std::max<std::size_t>(steps.size(), 1);
  // Legend labels start at x 84 and are spaced 120 apart, so three kinds sit at 84, 204 and 324.
  int legendX = PlotLeft + 40;
  for (const records::TrendLine& line : figures.trend) {
    const KindLook look = kindLook(line.kind);
    std::string points;
    for (const records::TrendPoint& point : line.points) {
      // lower_bound needs steps in ascending order. A point lands on the first step not before its
      // start.
      const auto at = std::lower_bound(steps.begin(), steps.end(), point.start);
      const auto i = static_cast<double>(std::distance(steps.begin(), at));
      const std::int64_t x = PlotLeft + static_cast<std::int64_t>(pitch * (i + .5));
      // A 75% rate gives y = 200 − 75×174/100 = 70.
      const std::int64_t y = bottom - std::clamp(point.ratePercent(), 0, 100) * height / 100;
      points += str(x) + "," + str(y) + " ";
      html += "<circle cx=\"" + str(x) + "\" cy=\"" + str(y) + "\" r=\"3\" fill=\"" + look.colour +
              "\"/>\n";
    }
    html += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + look.colour +
            "\" stroke-width=\"2\"/>\n";
    html += "<text x=\"" + str(legendX) + "\" y=\"14\" fill=\"" + look.colour + "\">— " +
            escapeHtml(look.caption ? look.caption : line.kind) + "</text>\n";
    legendX += 120;
  }
  html += "</svg>\n";
  html += tableStart("のびぐあいの表", {"期間", "種類", "問題", "1回で正解", "1問の秒数"});
  html.insert(html.find("<table>") + 6, " id=\"trend-table\"");
  for (const records::TrendLine& line : figures.trend) {
    const KindLook look = kindLook(line.kind);
    for (const records::TrendPoint& point : line.points) {
      // Seconds per problem in tenths, rounded: 95 s over 20 problems gives (950+10)/20 = 48,
      // shown as "4.8".
      const std::int64_t tenths =
          point.problems > 0 ? (point.seconds * 10 + point.problems / 2) / point.problems : 0;
      html += row({escapeHtml(stepText(period.trend, point.start)),
                   escapeHtml(look.caption ? look.caption : line.kind), countText(point.problems),
                   percentText(point.firstTry, point.problems),
                   point.problems > 0 ? str(tenths / 10) + "." + str(tenths % 10) : "—"});
    }
  }
  return html + TableEnd + "</div>\n";
}

std::string pupilLink(const std::string& pupil, const std::string& className,
                      const PagePeriod& period) {
  // The pupil and class are percent-encoded here; the caller still escapes the whole link for the
  // href.
  return "/teacher/pupil/" + percentEncode(pupil) + periodQuery(period) +
         "&class=" + percentEncode(className);
}

}  // namespace

// Any unknown or missing key falls back to the first period.
const PagePeriod& pagePeriod(std::string_view key) {
  for (const PagePeriod& period : PagePeriods)
    if (key == period.key) return period;
  return PagePeriods[0];
}

// The five markup characters become entities. ASCII control characters other than tab, LF and CR,
// and DEL, become Replacement. Multi-byte sequences are copied only when well-formed.
std::string escapeHtml(std::string_view text) {
  constexpr const char* Replacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      switch (byte) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&#39;";
          break;
        default:
          // Tabs and line ends are text; other control characters are not.
          if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f)
            out += Replacement;
          else
            out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    // A whole UTF-8 sequence, shortest form, no surrogates, up to U+10FFFF.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    bool whole =
        length > 0 && byte <= 0xF4 && byte != 0xC0 && byte != 0xC1 && i + length <= text.size();
    // The mask keeps the leading byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // For C3 A9, code = 0x03 << 6 | 0x29 = 0xE9.
    std::uint32_t code = byte & (0x7F >> length);
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    // Two-byte overlong forms were already excluded by rejecting 0xC0 and 0xC1; the checks here
    // catch the longer ones.
    if (whole)
      whole = !(length == 3 && code < 0x800) &&
              !(length == 4 && (code < 0x10000 || code > 0x10FFFF)) &&
              !(code >= 0xD800 && code <= 0xDFFF);
    if (whole) {
      // C1 controls are no more text than C0 ones.
      if (code >= 0x80 && code < 0xA0)
        out += Replacement;
      else
        out.append(text.substr(i, length));
      i += length;
    } else {
      // Only one byte is skipped, so the bytes after it are examined again. A truncated E2 82
      // followed by ASCII yields two Replacements, then the ASCII character.
      out += Replacement;
      ++i;
    }
  }
  return out;
}

// Works byte by byte: the unreserved set is kept and every other byte becomes %XX in uppercase
// hex. A space becomes %20, and each byte of a UTF-8 name is encoded.
std::string percentEncode(std::string_view text) {
  constexpr const char* Hex = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      out += c;
    } else {
      out += '%';
      out += Hex[byte >> 4];
      out += Hex[byte & 0xF];
    }
  }
  return out;
}

// The role entered is echoed back, escaped, so the name is still filled in after a failed login.
std::string teacherLoginPage(std::string_view role, std::string_view failure) {
  std::string body = "<h2>先生のログイン</h2>\n";
  if (!failure.empty())
    body += "<p class=\"failure\" role=\"alert\">" + escapeHtml(failure) + "</p>\n";
  body += "<form method=\"post\" action=\"/teacher/login\">\n";
  body +=
      "<p><label for=\"role\">先生の名前</label> <input id=\"role\" name=\"role\" type=\"text\" "
      "autocomplete=\"username\" autocapitalize=\"none\" spellcheck=\"false\" required "
      "autofocus value=\"" +
      escapeHtml(role) + "\"></p>\n";
  body +=
      "<p><label for=\"password\">パスワード</label> <input id=\"password\" name=\"password\" "
      "type=\"password\" autocomplete=\"current-password\" required></p>\n";
  body += "<p><button type=\"submit\">ログイン</button></p>\n</form>\n";
  body += "<p>学校のサーバーに先生として登録した名前とパスワードです。</p>\n";
  return document("先生のログイン", nullptr, body);
}

// Each class name is percent-encoded in the link and escaped in the text.
std::string classesPage(const TeacherFrame& frame, const std::vector<std::string>& classes) {
  std::string body = "<h2>クラスの一覧</h2>\n";
  if (classes.empty()) {
    body +=
        "<p>"
        "見られるクラスがありません。学校のサーバーの係の人に、先生として登録してもらってください。"
        "</p>\n";
  } else {
    body += "<ul>\n";
    for (const std::string& name : classes)
      body += "<li><a href=\"/teacher/class/" + percentEncode(name) + "\">" + escapeHtml(name) +
              "</a></li>\n";
    body += "</ul>\n";
  }
  return document("クラスの一覧", &frame, body);
}

std::string classPage(const TeacherFrame& frame, const std::string& className,
                      const PagePeriod& period, const records::server::ClassFigures& figures) {
  const std::string name = escapeHtml(className);
  std::string body = "<h2>" + name + "</h2>\n";
  // The date range and the number of pupils in the class.
  body += "<p>" + dayText(figures.first) + "〜" + dayText(figures.last) + "・" +
          str(static_cast<std::int64_t>(figures.pupils.size())) + "人</p>\n";
  body += periodChooser("/teacher/class/" + percentEncode(className), "", period);

  body += "<h2>子どもたち</h2>\n";
  if (figures.pupils.empty()) {
    body += "<p>このクラスには、まだ子どもが登録されていません。</p>\n";
  } else {
    body += tableStart("クラスの子どもたち（" + std::string(period.period->caption) + "）",
                       {"名前", "ドリル", "問題", "時間", "1回で正解"});
    for (const records::server::PupilPractice& p : figures.pupils)
      body += row({"<a href=\"" + escapeHtml(pupilLink(p.pupil, className, period)) + "\">" +
                       escapeHtml(p.pupil) + "</a>",
                   countText(p.drills), countText(p.problems), durationText(p.seconds),
                   percentText(p.firstTry, p.finishedProblems)});
    body += TableEnd;
  }

  body += "<h2>クラスのにがてな問題</h2>\n";
  body += factMap(figures.facts, figures.mostMissed, "class");

  body += "<h2>ログインを終わらせる</h2>\n";
  body +=
      "<p>"
      "このクラスの子どもたち全員のログインを終わらせます。タブレットやパソコンでは、カードでもう一"
      "度ログインします。</p>\n";
  body += endSessionsForm(frame, className, nullptr, "クラス全員のログインを終わらせる");
  return document(className, &frame, body);
}

std::string pupilPage(const TeacherFrame& frame, const std::string& className,
                      const std::string& pupil, const PagePeriod& period,
                      const records::ProgressFigures& figures) {
  std::string body;
  // With an empty class name there is no link back, and the period links carry no class parameter.
  // The end-sessions form still posts the empty class.
  if (!className.empty())
    body += "<p><a href=\"/teacher/class/" + percentEncode(className) + periodQuery(period) +
            "\">" + escapeHtml(className) + "にもどる</a></p>\n";
  body += "<h2>" + escapeHtml(pupil) + "さんのページ</h2>\n";
  body += "<p>" + dayText(figures.first) + "〜" + dayText(figures.last) + "</p>\n";
  body += periodChooser("/teacher/pupil/" + percentEncode(pupil),
                        className.empty() ? "" : "&class=" + percentEncode(className), period);
  body += practicePart(figures, *period.period);
  body += trendPart(figures, *period.period);
  body += "<h2>にがてな問題</h2>\n";
  body += factMap(figures.facts, figures.mostMissed, "pupil");
  body += "<h2>ログインを終わらせる</h2>\n";
  // The label is built from the raw name; endSessionsForm escapes it.
  body += endSessionsForm(frame, className, &pupil, pupil + "さんのログインを終わらせる");
  return document(pupil + "さん", &frame, body);
}

std::string failurePage(const TeacherFrame& frame, std::string_view title,
                        std::string_view message) {
  // Both title and message are escaped, and the page always offers a way back to the class list.
  std::string body = "<h2>" + escapeHtml(title) + "</h2>\n<p class=\"failure\" role=\"alert\">" +
                     escapeHtml(message) +
                     "</p>\n<p><a href=\"/teacher\">クラスの一覧にもどる</a></p>\n";
  return document(title, &frame, body);
}

}  // namespace server
