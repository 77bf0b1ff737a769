// What every handler of drimo-server does the same way: who the client is
// (through a trusted proxy), whether a write comes from the server's own
// pages, reading a body within its limits of size and time, and answering
// with an error the pupil's screen can show.
#pragma once

#include <httplib.h>

#include <map>
#include <optional>
#include <string>

#include "server/Gateway.h"
#include "server/ServerSettings.h"

namespace server {

// The largest body the server reads: a batch of a long day's drills fits
// many times over.
constexpr std::size_t MostBody = 1 << 20;

// The client's address: the connection's, or the last one a trusted proxy
// added to X-Forwarded-For.
std::string clientAddress(const httplib::Request& request, const ServerSettings& settings);

// A write must come from a page of the server's own origin.
bool fromOwnOrigin(const httplib::Request& request, const ServerSettings& settings);

// The body, read whole within MostBody and a deadline, so a client that
// sends slowly or never finishes cannot hold a thread. False with the
// response's status set (413, 408, or 400 for a body cut off) otherwise.
bool readBody(const httplib::Request& request, const httplib::ContentReader& reader,
              httplib::Response& response, std::string& body);

// The fields of an HTML form's body (application/x-www-form-urlencoded).
std::map<std::string, std::string> formFields(const std::string& body);

// The session cookie's token hash, when the request carries one.
std::optional<std::string> sessionHash(const httplib::Request& request);

// An error as JSON: {"error": what the screen says, "reason": the detail}.
void replyError(httplib::Response& response, int status, const std::string& reason);
// The outcome of the gateway as an error, with Retry-After when it has one.
void replyFailure(httplib::Response& response, const Outcome& outcome);
void replyJson(httplib::Response& response, const std::string& json);

}  // namespace server
