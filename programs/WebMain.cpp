// Start-up in a browser: the pupil's window on the page, the learning
// record in the browser's storage. main returns at once (the page's event
// loop runs the window), so the form and the record live as long as the
// page; leaving the page is the window closing. The page's address chooses
// the program: "?review" opens the review window, as drimo --review does.
// Served by a school's drimo-server, the page runs the program once a pupil
// is logged in: the record is that pupil's own, it queues what the school
// is sent, and a sender posts it to the server. Another pupil logging in
// starts the page afresh, so one page's life holds one pupil's record.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>

#include "app/Form1.h"
#include "app/PictureSet.h"
#include "records/DueReviews.h"
#include "records/Exchange.h"
#include "records/RecordFile.h"
#include "records/RecordState.h"
#include "records/Recorder.h"
#include "records/server/ApiSender.h"
#include "web/Sending.h"
#include "web/Storage.h"
#include "web/WebWindow.h"

namespace {

// clang-format off
EM_JS(int, pageAsksForReview, (), {
  return new URLSearchParams(location.search).has("review") ? 1 : 0;
});
// The pupil logged in to the school's server; empty for a page served as
// plain files, whose record is the device's own.
EM_JS(int, pagePupilBytes, (), { return lengthBytesUTF8(DrimoSchool.pupil()); });
EM_JS(void, pagePupilInto, (char* into, int size), { stringToUTF8(DrimoSchool.pupil(), into, size); });
// clang-format on

// A pupil's record lives in a folder of its own under the device's; a name
// that cannot name a folder is spelled in hexadecimal after an x (and so is
// one that begins with x, so that no two pupils share a folder).
std::optional<records::Location> recordOf(const std::string& pupil) {
  std::optional<records::Location> device = records::locate();
  if (!device || pupil.empty()) return device;
  std::string folder = pupil;
  if (!records::pupilNameFault(pupil).empty() || pupil.front() == 'x') {
    static constexpr char Hex[] = "0123456789abcdef";
    folder = "x";
    for (const unsigned char c : pupil) folder += {Hex[c >> 4], Hex[c & 15]};
  }
  return records::Location{device->folder + "/school/" + folder};
}

void recordWritten();

struct Program {
  explicit Program(const std::string& pupilName) : pupil(pupilName) {}

  std::string pupil;
  std::optional<records::Location> location = recordOf(pupil);
  // Each turn that writes the record wakes the sender after it.
  records::Recorder recorder{location, std::cerr, [](std::function<void()> task) {
                               webui::postAfterEvent([task = std::move(task)] {
                                 task();
                                 recordWritten();
                               });
                             }};
  records::DueReviews due{location ? location->file() : std::string(), [this] { recorder.flush(); },
                          std::cerr};
  std::unique_ptr<records::server::ApiSender> sender;
  app::TForm1 form;
  std::unordered_map<const void*, std::string> pictureNames;
  std::optional<webui::WebWindow> window;
  std::string answer;  // what the last call from the page gets back
};

Program* program = nullptr;

void recordWritten() {
  if (program && program->sender) program->sender->wake();
}

// The sender of a logged-in pupil's record, over the page's fetch.
std::unique_ptr<records::server::ApiSender> senderOf(const records::Location& location) {
  return std::make_unique<records::server::ApiSender>(
      location.file(), records::server::ApiSender::Transport{.post = webui::postBatch,
                                                             .after = webui::after,
                                                             .changed = webui::keepStorage,
                                                             .loggedOut = webui::sessionEnded});
}

// Words for a parent, after an import.
std::string importWords(const records::ImportCount& count) {
  return std::to_string(count.added) + "回分の ドリルを よみこみました（" +
         std::to_string(count.present) + "回分は もう ありました）。";
}

}  // namespace

int main() {
  std::string pupil(static_cast<std::size_t>(pagePupilBytes()) + 1, '\0');
  pagePupilInto(pupil.data(), static_cast<int>(pupil.size()));
  pupil.resize(pupil.size() - 1);
  program = new Program(pupil);  // lives as long as the page
  Program& p = *program;
  p.form.Events = &p.recorder;
  if (pageAsksForReview()) {
    p.form.SetCaption("ドリモ ふくしゅう");
    p.form.Review = &p.due;
  }
  for (const auto& [name, picture] : app::builtInPictures().pictures)
    p.pictureNames.emplace(picture.Id(), name);
  p.window.emplace(p.form, [](const vcl::TPicture& picture) {
    auto it = program->pictureNames.find(picture.Id());
    return it == program->pictureNames.end() ? std::string() : it->second;
  });
  if (!p.location) return 0;
  // A pupil's record queues what the school is sent, as the desktop's does
  // with a school server's settings.
  if (!p.pupil.empty()) {
    p.recorder.fillOutbox();
    p.sender = senderOf(*p.location);
  }
  // The record opens once the browser has handed over what it kept; a
  // drill the page was closed in is ended as left there (and queued), and
  // what waits is sent.
  webui::openStorage(p.location->folder, [] {
    program->recorder.start();
    program->recorder.flush();
    webui::keepStorage();
    if (program->sender) program->sender->retryNow();
  });
  return 0;
}

extern "C" {

// The page: the network is back, or the pupil logged in again.
EMSCRIPTEN_KEEPALIVE void drimo_send_now() {
  if (program && program->sender) program->sender->retryNow();
}

// The page is left (closed, reloaded, navigated away): a drill under way
// ends there, as when the window closes.
EMSCRIPTEN_KEEPALIVE void drimo_page_left() {
  if (!program) return;
  program->recorder.windowClosed();
  program->recorder.flush();
  webui::keepStorage();
}

// The whole record as JSON Lines, as drimo-records export --json writes it;
// an empty text for an empty record or none.
EMSCRIPTEN_KEEPALIVE const char* drimo_export() {
  if (!program) return "";
  Program& p = *program;
  p.recorder.flush();
  p.answer.clear();
  if (!p.location) return "";
  records::OpenedRecord record = records::openForReading(p.location->file(), records::now());
  std::string cause;
  if (record.db)
    records::forEachDrill(
        *record.db,
        [&](const records::DrillRecord& drill) {
          p.answer += records::jsonLine(drill);
          return true;
        },
        cause);
  return p.answer.c_str();
}

// Adds the drills of an export not yet recorded; says what it did in words
// for a parent, or why nothing was imported.
EMSCRIPTEN_KEEPALIVE const char* drimo_import(const char* text) {
  if (!program) return "";
  Program& p = *program;
  p.recorder.flush();
  if (!p.location) return (p.answer = "きろくの 場所が ありません。").c_str();
  std::vector<records::DrillRecord> drills;
  std::istringstream lines(text ? text : "");
  std::string line, cause;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    auto drill = records::drillFromJsonLine(line, cause);
    if (!drill)
      return (p.answer = "よみこめませんでした（" + std::to_string(number) + "行目: " + cause +
                         "）。なにも よみこんでいません。")
          .c_str();
    drills.push_back(std::move(*drill));
  }
  if (!records::makeFolder(p.location->folder, cause))
    return (p.answer = "よみこめませんでした（" + cause + "）。").c_str();
  records::OpenedFile opened = records::openRecordFile(p.location->file(), 500, records::now());
  records::ImportCount count;
  if (!opened.db || !records::importDrills(*opened.db, drills, count, cause))
    return (p.answer = "よみこめませんでした（" + (opened.db ? cause : opened.cause) +
                       "）。なにも よみこんでいません。")
        .c_str();
  webui::keepStorage();
  return (p.answer = importWords(count)).c_str();
}

}  // extern "C"
