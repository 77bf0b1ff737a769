/*
 * Defers loading the record's module until start, dueToday or destruction needs it. Events told
 * before then are held with their clock time and replayed through tellAt, in order, once the
 * module opens. A module that cannot be loaded is reported once, and every later event is dropped.
 */
#include "records/WindowRecord.h"

#include <ostream>

#include "files/Modules.h"

namespace records {

WindowRecord::WindowRecord(std::optional<Location> location, std::string moduleFolder,
                           std::ostream& errors)
    : location_(std::move(location)), folder_(std::move(moduleFolder)), errors_(errors) {}

WindowRecord::~WindowRecord() {
  // Only held events make the destructor load the module.
  if (!held_.empty()) open();
}

bool WindowRecord::open() {
  if (module_) return true;
  // missing_ latches a failed load, so the message is written and the loader tried only once.
  if (missing_) return false;
  std::string cause;
  void* entry = files::moduleEntry(folder_, RecordModuleFile, RecordModuleEntry, cause);
  if (!entry) {
    missing_ = true;
    // Held events are dropped with the failure, so the destructor finds none and does not try
    // again.
    held_.clear();
    errors_ << "drimo: learning record: cannot load " << RecordModuleFile << " (" << cause
            << "); nothing is recorded\n"
            << std::flush;
    return false;
  }
  // The entry is the module's factory; module_ owns what it returns.
  module_.reset(reinterpret_cast<RecordModuleFunction>(entry)(location_, sendsToServer, errors_));
  // Held events keep the time they were told, not the time of this replay.
  for (const Held& held : held_) module_->tellAt(held.at, held.event);
  held_.clear();
  return true;
}

void WindowRecord::start() {
  if (open()) module_->start();
}

void WindowRecord::tell(Event event) {
  if (module_)
    event(module_->events());
  else if (!missing_)
    held_.push_back({clock(), std::move(event)});
}

void WindowRecord::drillStarted(drill::DrillKind kind, std::int32_t size) {
  tell([=](drill::DrillEvents& e) { e.drillStarted(kind, size); });
}

// The capture copies the problem into the closure, so a held event does not refer to the caller's
// object.
void WindowRecord::problemShown(std::int32_t place, const core::TProblem& problem) {
  tell([=](drill::DrillEvents& e) { e.problemShown(place, problem); });
}

void WindowRecord::wrongDigit(std::int32_t place, drill::AnswerCell cell, std::int32_t digit) {
  tell([=](drill::DrillEvents& e) { e.wrongDigit(place, cell, digit); });
}

void WindowRecord::answeredRight(std::int32_t place) {
  tell([=](drill::DrillEvents& e) { e.answeredRight(place); });
}

void WindowRecord::resultsShown(const drill::DrillResults& results) {
  tell([=](drill::DrillEvents& e) { e.resultsShown(results); });
}

void WindowRecord::windowClosed() {
  tell([](drill::DrillEvents& e) { e.windowClosed(); });
}

std::vector<core::TProblem> WindowRecord::dueToday() {
  return open() ? module_->due().dueToday() : std::vector<core::TProblem>();
}

}  // namespace records
