// The teacher's pages as the browser gets them: names from outside never
// become markup, the figures say what the desktop's class view says, the
// plots have their tables, and the forms carry what the server checks.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "server/TeacherPages.h"

namespace {

using namespace std::chrono;
using server::escapeHtml;

// Holds each character escaping must change: <, >, ', & and ".
constexpr const char* Evil = "<script>alert('x')</script>&\"";

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // Searching again from at + 1 counts overlapping matches too.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The elements a browser must see closed, closed; every described-by names
// an element of the page.
void expectWellFormed(const std::string& html) {
  // rfind at position 0 checks that the page starts with the doctype.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<html lang=\"ja\">"), std::string::npos);
  // An element opens as "<name>" or "<name " with attributes. Counting both forms keeps "<table"
  // from matching "<tbody", and the sum must equal the closing tags.
  for (const char* element : {"table", "svg", "form", "main", "header", "nav", "ul"})
    EXPECT_EQ(count(html, std::string("<") + element + ">") +
                  count(html, std::string("<") + element + " "),
              count(html, std::string("</") + element + ">"))
        << element;
  // Each aria-describedby value must appear as an id attribute somewhere in the page.
  const std::regex described("aria-describedby=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), described);
       it != std::sregex_iterator(); ++it)
    EXPECT_NE(html.find("id=\"" + (*it)[1].str() + "\""), std::string::npos) << (*it)[1];
}

records::server::ClassFigures classFigures() {
  records::server::ClassFigures figures;
  figures.first = sys_days(2026y / 11 / 20);
  figures.last = sys_days(2026y / 12 / 17);
  // Read against the row checked below: 3 drills, 30 problems, 125 seconds shown as 2分05秒, and 18
  // of 20 shown as 90%.
  records::server::PupilPractice taro{"たろう", 3, 30, 125, 20, 18};
  // 3725 seconds shows as 1時間02分, and 0 of 0 leaves the rate as a dash.
  records::server::PupilPractice evil{Evil, 1, 10, 3725, 0, 0};
  // Counts no class reaches, but the page must still say them without overflow.
  constexpr std::int64_t Huge = std::numeric_limits<std::int64_t>::max() - 1;
  // Huge/2 of Huge must come out as 50% without the arithmetic overflowing.
  records::server::PupilPractice huge{"huge", Huge, Huge, Huge, Huge, Huge / 2};
  figures.pupils = {taro, evil, huge};
  // 63 ÷ 9: 1 missed of 10 (up to 10 %); 20 ÷ 3 (remainder 2): 4 of 5.
  figures.facts = {{63, 9, 10, 1}, {20, 3, 5, 4}, {19, 3, 2, 0}, {8, 2, 120'000, 100'001}};
  // Each entry pairs a fact with a date string, which the page shows with slashes.
  figures.mostMissed = {{{20, 3, 5, 4}, "2026-12-16"}, {{63, 9, 10, 1}, "2026-12-01"}};
  return figures;
}

TEST(TeacherPages, EscapesTextForElementsAndAttributes) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"たろう", "たろう"},
      {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&#39;f"},
      {"tab\tline\n", "tab\tline\n"},
      {std::string("nul\0x", 5), "nul\xEF\xBF\xBDx"},
      {"\x1b[31m", "\xEF\xBF\xBD[31m"},
      {"\xC2\x85", "\xEF\xBF\xBD"},                              // C1 control
      {"\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // not UTF-8
      {"\xE3\x81", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // cut short
      {"\xC0\xBC", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // '<' in an overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // emoji kept
  };
  // Tab and newline pass unchanged. Every other control byte, stray byte, cut or overlong sequence
  // and surrogate byte becomes the same three-byte replacement, one per bad byte, so the overlong
  // form gives two and the surrogate three. A whole two-byte C1 character gives one, and a valid
  // four-byte character stays.
  for (const auto& c : cases) EXPECT_EQ(escapeHtml(c.in), c.out) << c.in;
}

TEST(TeacherPages, PercentEncodesNamesInAddresses) {
  // Unreserved characters stay; others become %XX in upper-case hex, and a multi-byte character is
  // encoded byte by byte.
  EXPECT_EQ(server::percentEncode("3-2_a.b~"), "3-2_a.b~");
  EXPECT_EQ(server::percentEncode("a b/c?d&e#f"), "a%20b%2Fc%3Fd%26e%23f");
  EXPECT_EQ(server::percentEncode("た"), "%E3%81%9F");
}

TEST(TeacherPages, PeriodKeys) {
  EXPECT_STREQ(server::pagePeriod("3m").period->caption, "3か月");
  EXPECT_STREQ(server::pagePeriod("all").key, "all");
  // An empty or unknown key falls back to "4w".
  EXPECT_STREQ(server::pagePeriod("").key, "4w");
  EXPECT_STREQ(server::pagePeriod("<x>").key, "4w");
}

TEST(TeacherPages, ClassPageShowsThePupilsEscapedAndTheirFigures) {
  // The frame's three fields appear escaped: as the name before 先生, as the form's token and as the
  // status notice.
  const server::TeacherFrame frame{"yamada\"<", "tok\"en", "たろうさんのログインを終わらせました"};
  const std::string html =
      server::classPage(frame, "3-2<b>", server::pagePeriod("3m"), classFigures());
  expectWellFormed(html);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  // The class name's markup must come out escaped, never as a tag.
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;"),
            std::string::npos);
  EXPECT_NE(html.find("<h2>3-2&lt;b&gt;</h2>"), std::string::npos);
  EXPECT_NE(html.find("yamada&quot;&lt; 先生"), std::string::npos);
  EXPECT_NE(html.find("role=\"status\">たろうさんのログインを終わらせました"), std::string::npos);

  // Drills, problems, time, first-try rate; no rate without a finished drill.
  EXPECT_NE(html.find("たろう</a></th><td class=\"n\">3</td><td class=\"n\">30</td><td "
                      "class=\"n\">2分05秒</td><td class=\"n\">90%</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=\"n\">1時間02分</td><td class=\"n\">—</td>"), std::string::npos);
  // The period's range, and the pupil count of three.
  EXPECT_NE(html.find("2026/11/20〜2026/12/17・3人"), std::string::npos);
  // The huge row's first-try rate.
  EXPECT_NE(html.find("<td class=\"n\">50%</td>"), std::string::npos);

  // Each pupil's page, the name and the class encoded, the period kept.
  EXPECT_NE(
      html.find(
          "href=\"/teacher/pupil/%E3%81%9F%E3%82%8D%E3%81%86?period=3m&amp;class=3-2%3Cb%3E\""),
      std::string::npos);
  // The link to the escaped name's page percent-encodes the raw name, not its HTML escape.
  EXPECT_NE(html.find("/teacher/pupil/%3Cscript%3Ealert%28%27x%27%29"), std::string::npos);

  // The periods as links, the one shown marked.
  EXPECT_NE(
      html.find("<a href=\"/teacher/class/3-2%3Cb%3E?period=3m\" aria-current=\"page\">3か月</a>"),
      std::string::npos);
  // Exactly one period link is marked current.
  EXPECT_EQ(count(html, "aria-current=\""), 1u);

  // The form that ends the class's sessions, with the server's token.
  EXPECT_NE(html.find("<form method=\"post\" action=\"/teacher/end-sessions\">\n"
                      "<input type=\"hidden\" name=\"token\" value=\"tok&quot;en\">\n"
                      "<input type=\"hidden\" name=\"class\" value=\"3-2&lt;b&gt;\">\n<button"),
            std::string::npos);
}

TEST(TeacherPages, TheMapOfHardFactsIsDrawnAndTabled) {
  const std::string html =
      server::classPage({"t", "k", ""}, "3-2", server::pagePeriod("4w"), classFigures());
  // The class page has two plots, each exposed as an image.
  EXPECT_EQ(count(html, "<svg"), 2u);
  EXPECT_EQ(count(html, "role=\"img\""), 2u);
  // 63 ÷ 9 = 7: 1 of 10 missed, pale yellow; 20 and 19 ÷ 3 (answer 6): 4 of 7, red.
  EXPECT_NE(html.find("fill=\"#fff3b0\""), std::string::npos);
  EXPECT_NE(html.find("fill=\"#f08070\""), std::string::npos);
  EXPECT_NE(html.find("<td class=\"n\">1 / 10</td>"), std::string::npos);
  // 20 ÷ 3 (4 of 5 missed) and 19 ÷ 3 (0 of 2) share the answer 6, so their cell sums to 4 of 7.
  EXPECT_NE(html.find("<td class=\"n\">4 / 7</td>"), std::string::npos);
  // A count too wide for a cell is told whole in the table.
  EXPECT_NE(html.find(">10万+</text>"), std::string::npos);
  // The table shows 100,001 of 120,000 whole, with separators, while the cell says 10万+.
  EXPECT_NE(html.find("100,001 / 120,000"), std::string::npos);
  // The most-missed row writes the division with its remainder, then the misses, the tries and the
  // date with slashes.
  EXPECT_NE(html.find("<th scope=\"row\">20 ÷ 3 ＝ 6 あまり 2</th><td class=\"n\">4</td><td "
                      "class=\"n\">5</td><td class=\"n\">2026/12/16</td>"),
            std::string::npos);
}

TEST(TeacherPages, PupilPageHasEachPlotBesideItsTable) {
  records::ProgressFigures figures;
  figures.first = sys_days(2026y / 12 / 1);
  figures.last = sys_days(2026y / 12 / 3);
  figures.practice = {
      {figures.first, 2, 20, 100}, {figures.first + days(1), 0, 0, 0}, {figures.last, 1, 10, 65}};
  figures.drills = 3;
  figures.problems = 30;
  // 165 seconds shows as 2分45秒 in the summary.
  figures.seconds = 165;
  // 15 first tries of 20 problems gives 75%, and the 100 over 20 problems gives 5.0, as the row
  // checked below says.
  figures.trend = {{"even", {{figures.first, 20, 15, 100}, {figures.last, 10, 10, 65}}}};
  figures.facts = {{63, 9, 4, 1}};
  const std::string pupil = "はな&";
  const std::string html =
      server::pupilPage({"t", "k", ""}, "3-2", pupil, server::pagePeriod("4w"), figures);
  expectWellFormed(html);
  EXPECT_NE(html.find("<h2>はな&amp;さんのページ</h2>"), std::string::npos);
  EXPECT_NE(html.find("ドリル 3回 ・ 問題 30題 ・ 時間 2分45秒"), std::string::npos);
  EXPECT_EQ(count(html, "<svg"), 4u);  // practice, trend, the two grids
  EXPECT_NE(html.find("<th scope=\"row\">2026/12/01</th><td class=\"n\">2</td>"),
            std::string::npos);
  EXPECT_EQ(html.find("2026/12/02</th>"), std::string::npos);  // a day without practice
  // The "even" kind is captioned わりきれる.
  EXPECT_NE(html.find("<th scope=\"row\">2026/12/01</th><td class=\"n\">わりきれる</td><td "
                      "class=\"n\">20</td><td class=\"n\">75%</td><td class=\"n\">5.0</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<a href=\"/teacher/class/3-2?period=4w\">3-2にもどる</a>"),
            std::string::npos);
  // The pupil page's period links keep the class, and the name's & is encoded as %26.
  EXPECT_NE(html.find("href=\"/teacher/pupil/%E3%81%AF%E3%81%AA%26?period=1y&amp;class=3-2\""),
            std::string::npos);
  // In the hidden field the same & is an HTML escape instead.
  EXPECT_NE(html.find("<input type=\"hidden\" name=\"pupil\" value=\"はな&amp;\">"),
            std::string::npos);
  EXPECT_NE(html.find("はな&amp;さんのログインを終わらせる</button>"), std::string::npos);
}

TEST(TeacherPages, LoginAndClassesPages) {
  // Both the prefilled role and the error message go in escaped.
  const std::string login = server::teacherLoginPage("ya\"mada", "<パスワードがちがいます>");
  expectWellFormed(login);
  EXPECT_NE(login.find("<form method=\"post\" action=\"/teacher/login\">"), std::string::npos);
  EXPECT_NE(login.find("name=\"role\""), std::string::npos);
  EXPECT_NE(login.find("value=\"ya&quot;mada\""), std::string::npos);
  EXPECT_NE(login.find("name=\"password\" type=\"password\""), std::string::npos);
  EXPECT_NE(login.find("role=\"alert\">&lt;パスワードがちがいます&gt;"), std::string::npos);
  // With no error message there is no alert element.
  EXPECT_EQ(server::teacherLoginPage("", "").find("role=\"alert\""), std::string::npos);

  const std::string classes = server::classesPage({"yamada", "tok", ""}, {"3-2", "4/1 <x>"});
  expectWellFormed(classes);
  // The class name is percent-encoded in the link and escaped in its text.
  EXPECT_NE(classes.find("<a href=\"/teacher/class/4%2F1%20%3Cx%3E\">4/1 &lt;x&gt;</a>"),
            std::string::npos);
  EXPECT_NE(classes.find(
                "action=\"/teacher/logout\"><input type=\"hidden\" name=\"token\" value=\"tok\">"),
            std::string::npos);
  // An empty class list gets a message instead of links.
  EXPECT_NE(server::classesPage({"yamada", "tok", ""}, {}).find("見られるクラスがありません"),
            std::string::npos);

  const std::string failure = server::failurePage({"y", "t", ""}, "読めません", "cause <x>");
  expectWellFormed(failure);
  // The cause is escaped like any other text.
  EXPECT_NE(failure.find("cause &lt;x&gt;"), std::string::npos);
}

}  // namespace
