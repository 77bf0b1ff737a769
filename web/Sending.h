// The network and the clock as the page gives them to what runs in its
// event loop: a batch of the record posted to the server the page came
// from, and a task for later. Each answers in a later turn, never in the
// turn of a key.
#pragma once

#include <functional>
#include <string>

namespace webui {

// Posts the batch's JSON to the server's batch API as the pupil logged in
// on the page; answered with the HTTP status, 0 when no answer came.
void postBatch(const std::string& body, std::function<void(int status)> answered);

// Runs the task ms milliseconds from now.
void after(int ms, std::function<void()> task);

// Asks the pupil to log in again: the server no longer knows the session.
void sessionEnded();

}  // namespace webui
