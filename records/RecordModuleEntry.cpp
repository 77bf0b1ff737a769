// The learning record's module of the pupil's window (drimo-record.so): the
// recorder, the review's reading of the notebook and the helper that sends,
// with SQLite, opened once the window's first frame is on screen.
#include <memory>

#include "records/DueReviews.h"
#include "records/RecordModule.h"
#include "records/Recorder.h"
#include "records/server/SendingProcess.h"

namespace {

class Record final : public records::RecordModule {
 public:
  Record(const std::optional<records::Location>& location, bool sends, std::ostream& errors)
      : location_(location),
        sends_(sends),
        errors_(errors),
        recorder_(location, errors),
        due_(
            location ? location->file() : std::string(), [this] { recorder_.flush(); }, errors) {}
  // What the window left (closed, or ended by SIGTERM) is written before the
  // helper that sends is told the window has gone, so its last round takes it.
  ~Record() override { recorder_.flush(); }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  drill::DrillEvents& events() override { return recorder_; }
  void tellAt(records::Moment at, const std::function<void(drill::DrillEvents&)>& event) override {
    recorder_.clock = [at] { return at; };
    event(recorder_);
    recorder_.clock = records::now;
  }
  drill::DueFacts& due() override { return due_; }
  void start() override {
    if (sends_)
      sending_ = records::server::SendingProcess::start(
          recorder_, location_, records::server::helperBesideProgram(), errors_);
    recorder_.start();
  }

 private:
  std::optional<records::Location> location_;
  bool sends_;
  std::ostream& errors_;
  records::Recorder recorder_;  // outlives the helper that sends what it writes
  records::DueReviews due_;
  std::unique_ptr<records::server::SendingProcess> sending_;  // only with a server's settings
};

}  // namespace

extern "C" __attribute__((visibility("default"))) records::RecordModule* drimo_record_module(
    const std::optional<records::Location>& location, bool sends, std::ostream& errors) {
  return new Record(location, sends, errors);
}
