#include "web/Storage.h"

#include <emscripten.h>

#include <utility>
#include <vector>

namespace webui {
namespace {

std::vector<std::function<void()>>& tasks() {
  static std::vector<std::function<void()>> pending;
  return pending;
}

std::function<void()>& whenReady() {
  static std::function<void()> ready;
  return ready;
}

// clang-format off
EM_JS(void, jsOpenStorage, (const char* folder), {
  DrimoPage.openStorage(UTF8ToString(folder));
});
EM_JS(void, jsScheduleTasks, (), { DrimoPage.scheduleTasks(); });
EM_JS(void, jsKeepStorage, (), { DrimoPage.keepStorage(); });
// clang-format on

}  // namespace

void openStorage(const std::string& folder, std::function<void()> ready) {
  whenReady() = std::move(ready);
  jsOpenStorage(folder.c_str());
}

void postAfterEvent(std::function<void()> task) {
  tasks().push_back(std::move(task));
  jsScheduleTasks();
}

void keepStorage() { jsKeepStorage(); }

}  // namespace webui

extern "C" {

// The page: the folder is read (or cannot be kept).
EMSCRIPTEN_KEEPALIVE void drimo_storage_ready() {
  if (auto ready = std::exchange(webui::whenReady(), nullptr)) ready();
}

// The page: the posted tasks' turn; it writes the folder back afterwards.
EMSCRIPTEN_KEEPALIVE void drimo_run_tasks() {
  std::vector<std::function<void()>> due = std::exchange(webui::tasks(), {});
  for (auto& task : due) task();
}

}  // extern "C"
