#include "web/Sending.h"

#include <emscripten.h>

#include <unordered_map>
#include <utility>

namespace webui {
namespace {

// What waits for the page, by the number the page hands back.
template <class Task>
struct Waiting {
  int next = 0;
  std::unordered_map<int, Task> tasks;
  int add(Task task) {
    tasks.emplace(++next, std::move(task));
    return next;
  }
  Task take(int id) {
    auto it = tasks.find(id);
    if (it == tasks.end()) return nullptr;
    Task task = std::move(it->second);
    tasks.erase(it);
    return task;
  }
};

Waiting<std::function<void(int)>>& requests() {
  static Waiting<std::function<void(int)>> waiting;
  return waiting;
}

Waiting<std::function<void()>>& timers() {
  static Waiting<std::function<void()>> waiting;
  return waiting;
}

// clang-format off
EM_JS(void, jsPostBatch, (int id, const char* body), {
  DrimoSchool.postBatch(id, UTF8ToString(body));
});
EM_JS(void, jsAfter, (int id, int ms), {
  setTimeout(() => Module._drimo_timer(id), ms);
});
EM_JS(void, jsSessionEnded, (), { DrimoSchool.sessionEnded(); });
// clang-format on

}  // namespace

void postBatch(const std::string& body, std::function<void(int status)> answered) {
  jsPostBatch(requests().add(std::move(answered)), body.c_str());
}

void after(int ms, std::function<void()> task) { jsAfter(timers().add(std::move(task)), ms); }

void sessionEnded() { jsSessionEnded(); }

}  // namespace webui

extern "C" {

// The page: the server answered a batch (0: no answer).
EMSCRIPTEN_KEEPALIVE void drimo_batch_answered(int id, int status) {
  if (auto answered = webui::requests().take(id)) answered(status);
}

// The page: a task's time has come.
EMSCRIPTEN_KEEPALIVE void drimo_timer(int id) {
  if (auto task = webui::timers().take(id)) task();
}

}  // extern "C"
