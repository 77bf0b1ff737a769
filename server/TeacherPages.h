// The teacher's pages of the school's web server, written out whole: the
// login form, the teacher's classes, a class (its pupils' practice and its
// map of hard facts) and one pupil's own figures. Pure functions from the
// figures the class view reads to HTML5 documents in Japanese that need no
// script: every name is escaped, every plot has a table beside it, and the
// forms that change something carry the token the server hands them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/Progress.h"
#include "records/ProgressPeriods.h"
#include "records/server/ClassReading.h"

namespace server {

// The periods the pages offer, by the key their addresses use ("?period=4w").
struct PagePeriod {
  const char* key;
  const records::ProgressPeriod* period;
};
inline constexpr PagePeriod PagePeriods[] = {
    {"4w", &records::ProgressPeriods[0]},
    {"3m", &records::ProgressPeriods[1]},
    {"1y", &records::ProgressPeriods[2]},
    {"all", &records::ProgressPeriods[3]},
};
// The period of a key; the first one (4 weeks) for an empty or unknown key.
const PagePeriod& pagePeriod(std::string_view key);

// What every page of a logged-in teacher shows besides its own content.
struct TeacherFrame {
  std::string teacher;    // the role logged in
  std::string formToken;  // the value of the hidden "token" field of every form that writes
  std::string notice;  // a line at the top after a change ("…を終わらせました"), or empty
};

// Text as HTML shows it, in an element or an attribute: & < > " ' escaped,
// a byte that is not UTF-8 and a control character shown as U+FFFD.
std::string escapeHtml(std::string_view text);
// A name as one segment of an address's path or a query's value: every byte
// but letters, digits and -._~ percent-encoded.
std::string percentEncode(std::string_view text);

// GET /teacher without a session: role and password, POSTed to
// /teacher/login as the form fields "role" and "password". The role typed
// before comes back filled in; failure, when not empty, is said above the form.
std::string teacherLoginPage(std::string_view role, std::string_view failure);

// GET /teacher with a session: the classes the teacher may read, each a link
// to /teacher/class/NAME, and the log-out button (POST /teacher/logout).
std::string classesPage(const TeacherFrame& frame, const std::vector<std::string>& classes);

// GET /teacher/class/NAME?period=KEY: the pupils' table (each a link to
// /teacher/pupil/NAME?period=KEY&class=CLASS), the class's map of hard facts
// with its tables, the period chooser, and the form that ends every session
// of the class's pupils: POST /teacher/end-sessions with the fields "token",
// "class" and, for one pupil only, "pupil".
std::string classPage(const TeacherFrame& frame, const std::string& className,
                      const PagePeriod& period, const records::server::ClassFigures& figures);

// GET /teacher/pupil/NAME?period=KEY&class=CLASS: one pupil's practice, first-try
// rate and hard facts, each plot beside its table, and the form that ends the
// pupil's sessions. className (from the address, may be empty) is only
// the way back.
std::string pupilPage(const TeacherFrame& frame, const std::string& className,
                      const std::string& pupil, const PagePeriod& period,
                      const records::ProgressFigures& figures);

// A page that says what went wrong (a class that cannot be read, a server
// that does not answer), with the way back to the classes.
std::string failurePage(const TeacherFrame& frame, std::string_view title,
                        std::string_view message);

}  // namespace server
