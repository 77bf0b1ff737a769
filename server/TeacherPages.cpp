// The teacher's pages as text: the document around each page, its forms
// and links, and the pages themselves; the figures come from
// server/TeacherFigures.h.
#include "server/TeacherPages.h"

#include <cstdint>

#include "server/TeacherFigures.h"

namespace server {
namespace {

using figures::countText;
using figures::dayText;
using figures::durationText;
using figures::percentText;
using figures::row;
using figures::TableEnd;
using figures::tableStart;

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
  std::string html = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<title>" + escapeHtml(title) + "｜ドリモ</title>\n<style>" + Style + "</style>\n";
  html += "</head>\n<body>\n<header>\n<h1>ドリモ 先生のページ</h1>\n";
  if (frame) {
    html += "<a href=\"/teacher\">クラスの一覧</a>\n<span>" + escapeHtml(frame->teacher) +
            " 先生</span>\n";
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

std::string periodQuery(const PagePeriod& period) { return std::string("?period=") + period.key; }

// The periods as plain links, the one shown marked for screen readers too.
std::string periodChooser(const std::string& base, const std::string& extra,
                          const PagePeriod& shown) {
  std::string html = "<nav class=\"periods\" aria-label=\"期間\">期間: ";
  for (const PagePeriod& period : PagePeriods) {
    html += "<a href=\"" + escapeHtml(base + periodQuery(period) + extra) + "\"";
    if (&period == &shown || period.period == shown.period) html += " aria-current=\"page\"";
    html += ">" + escapeHtml(period.period->caption) + "</a>";
  }
  return html + "</nav>\n";
}

// The button that ends sessions: of one pupil when pupil is given, else of
// the whole class.
std::string endSessionsForm(const TeacherFrame& frame, const std::string& className,
                            const std::string* pupil, const std::string& label) {
  std::string html = "<form method=\"post\" action=\"/teacher/end-sessions\">\n";
  html += "<input type=\"hidden\" name=\"token\" value=\"" + escapeHtml(frame.formToken) + "\">\n";
  html += "<input type=\"hidden\" name=\"class\" value=\"" + escapeHtml(className) + "\">\n";
  if (pupil)
    html += "<input type=\"hidden\" name=\"pupil\" value=\"" + escapeHtml(*pupil) + "\">\n";
  html += "<button type=\"submit\">" + escapeHtml(label) + "</button>\n</form>\n";
  return html;
}

std::string pupilLink(const std::string& pupil, const std::string& className,
                      const PagePeriod& period) {
  return "/teacher/pupil/" + percentEncode(pupil) + periodQuery(period) +
         "&class=" + percentEncode(className);
}

}  // namespace

const PagePeriod& pagePeriod(std::string_view key) {
  for (const PagePeriod& period : PagePeriods)
    if (key == period.key) return period;
  return PagePeriods[0];
}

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
    std::uint32_t code = byte & (0x7F >> length);
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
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
      out += Replacement;
      ++i;
    }
  }
  return out;
}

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
  body += "<p>" + dayText(figures.first) + "〜" + dayText(figures.last) + "・" +
          std::to_string(figures.pupils.size()) + "人</p>\n";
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
  body += figures::factMap(figures.facts, figures.mostMissed, "class");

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
  if (!className.empty())
    body += "<p><a href=\"/teacher/class/" + percentEncode(className) + periodQuery(period) +
            "\">" + escapeHtml(className) + "にもどる</a></p>\n";
  body += "<h2>" + escapeHtml(pupil) + "さんのページ</h2>\n";
  body += "<p>" + dayText(figures.first) + "〜" + dayText(figures.last) + "</p>\n";
  body += periodChooser("/teacher/pupil/" + percentEncode(pupil),
                        className.empty() ? "" : "&class=" + percentEncode(className), period);
  body += figures::practicePart(figures, *period.period);
  body += figures::trendPart(figures, *period.period);
  body += "<h2>にがてな問題</h2>\n";
  body += figures::factMap(figures.facts, figures.mostMissed, "pupil");
  body += "<h2>ログインを終わらせる</h2>\n";
  body += endSessionsForm(frame, className, &pupil, pupil + "さんのログインを終わらせる");
  return document(pupil + "さん", &frame, body);
}

std::string failurePage(const TeacherFrame& frame, std::string_view title,
                        std::string_view message) {
  std::string body = "<h2>" + escapeHtml(title) + "</h2>\n<p class=\"failure\" role=\"alert\">" +
                     escapeHtml(message) +
                     "</p>\n<p><a href=\"/teacher\">クラスの一覧にもどる</a></p>\n";
  return document(title, &frame, body);
}

}  // namespace server
