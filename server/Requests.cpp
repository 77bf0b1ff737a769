/*
 * Holds what every handler does the same way. A handler calls readBody first, then sessionHash or
 * the form fields, and answers last with replyJson or replyError. replyError wraps a status in
 * JSON that carries screenMessage's text for the pupil and the technical reason, both escaped by
 * jsonString. readBody and replyFailure both go through replyError, so every error answer has the
 * same shape.
 */
#include "server/Requests.h"

#include <arpa/inet.h>

#include <chrono>

#include "server/JsonText.h"
#include "server/SessionToken.h"

namespace server {
namespace {

// A body's whole time, however it trickles in.
constexpr std::chrono::seconds BodyDeadline{10};

std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool ipAddress(const std::string& text) {
  unsigned char bytes[16];
  return ::inet_pton(AF_INET, text.c_str(), bytes) == 1 ||
         ::inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

// What the pupil's screen says, by status.
const char* screenMessage(int status) {
  switch (status) {
    case 400:
      return "おくられたデータが よめません";
    case 401:
      return "ログインしなおしてください";
    case 403:
      return "このページからは つかえません";
    case 404:
      return "みつかりません";
    case 408:
      return "おくるのに じかんが かかりすぎました";
    case 413:
      return "データが 大きすぎます";
    case 422:
      return "きろくの中に ありえないものが あります";
    case 429:
      return "すこし まってから、もういちど ためしてね";
    case 503:
      return "サーバーが いそがしいです。あとで もういちど おくります";
    // Any status not listed, 500 included, gets the generic server-error text.
    default:
      return "サーバーで エラーが おきました";
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string formDecoded(const std::string& text) {
  std::string out;
  // '+' becomes a space. '%' is decoded only when two hex digits follow it, so "%4" or "%zz" is
  // copied as it stands. Example: "a%41+b" gives "aA b".
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
               hexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string clientAddress(const httplib::Request& request, const ServerSettings& settings) {
  if (!settings.behindProxy.empty() && request.remote_addr == settings.behindProxy) {
    const std::string forwarded = request.get_header_value("X-Forwarded-For");
    const std::string last = trimmed(forwarded.substr(forwarded.rfind(',') + 1));
    if (ipAddress(last)) return last;
  }
  return request.remote_addr;
}

bool fromOwnOrigin(const httplib::Request& request, const ServerSettings& settings) {
  // Needs exactly one Origin header that equals the setting as a whole string, so a page from
  // another port or scheme is refused.
  return request.get_header_value_count("Origin") == 1 &&
         request.get_header_value("Origin") == settings.publicOrigin;
}

bool readBody(const httplib::Request& request, const httplib::ContentReader& reader,
              httplib::Response& response, std::string& body) {
  const auto until = std::chrono::steady_clock::now() + BodyDeadline;
  // A declared Content-Length above MostBody (1 MiB) is refused before any byte is read.
  bool tooLarge = request.get_header_value<std::uint64_t>("Content-Length") > MostBody;
  bool tooSlow = false;
  const bool read = !tooLarge && reader([&](const char* data, std::size_t length) {
    // Returning false stops the reader. The flags record why it stopped, because the reader's own
    // false does not say.
    if (body.size() + length > MostBody) return !(tooLarge = true);
    if (std::chrono::steady_clock::now() > until) return !(tooSlow = true);
    body.append(data, length);
    return true;
  });
  if (read && !tooLarge && !tooSlow) return true;
  // A reader that fails after the deadline has passed counts as 408, not as a body cut off.
  tooSlow = tooSlow || std::chrono::steady_clock::now() > until;
  if (tooLarge)
    replyError(response, 413, "the body is larger than 1 MiB");
  else if (tooSlow)
    replyError(response, 408, "the body did not arrive in time");
  else
    replyError(response, 400, "the body was cut off");
  // What is left of the body is not read: the connection ends with this.
  response.set_header("Connection", "close");
  return false;
}

std::map<std::string, std::string> formFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  std::size_t at = 0;
  // The loop uses <= so that an empty body, or a body ending in '&', still takes its last step,
  // and empty pairs are skipped. Example: "a=1&b&=2" gives a→"1", b→"" and ""→"2". A name given
  // twice keeps its first value, because emplace does not overwrite.
  while (at <= body.size()) {
    const std::size_t end = std::min(body.find('&', at), body.size());
    const std::string pair = body.substr(at, end - at);
    const std::size_t equals = pair.find('=');
    if (!pair.empty())
      fields.emplace(formDecoded(pair.substr(0, equals)),
                     equals == std::string::npos ? "" : formDecoded(pair.substr(equals + 1)));
    at = end + 1;
  }
  return fields;
}

std::optional<std::string> sessionHash(const httplib::Request& request) {
  // Each Cookie header is searched in turn. The first valid token wins, and only its hash is
  // returned.
  for (std::size_t i = 0; i < request.get_header_value_count("Cookie"); ++i)
    if (auto token = sessionToken(request.get_header_value("Cookie", i))) return tokenHash(*token);
  return std::nullopt;
}

void replyJson(httplib::Response& response, const std::string& json) {
  response.set_header("Cache-Control", "no-store");
  response.set_content(json, "application/json; charset=utf-8");
}

void replyError(httplib::Response& response, int status, const std::string& reason) {
  response.status = status;
  replyJson(response, "{\"error\":" + jsonString(screenMessage(status)) +
                          ",\"reason\":" + jsonString(reason) + "}");
}

void replyFailure(httplib::Response& response, const Outcome& outcome) {
  replyError(response, outcome.status, outcome.reason);
  if (outcome.retryAfter > 0)
    response.set_header("Retry-After", std::to_string(outcome.retryAfter));
}

}  // namespace server
