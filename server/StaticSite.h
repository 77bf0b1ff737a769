// The browser build, served from memory: read once at start, each file
// with a strong ETag (its SHA-256) and, where it shrinks, a gzip copy
// (the build's own FILE.gz when it made one, else compressed at start).
// Every file is answered "Cache-Control: no-cache": the browser keeps it
// but asks each time, and a 304 costs nothing, so a new sw.js or wasm is
// seen at once and the service worker updates cleanly.
#pragma once

#include <httplib.h>

#include <map>
#include <string>

namespace server {

class StaticSite {
 public:
  StaticSite() = default;  // no pages
  // Reads every file under folder; false with the cause when it cannot.
  bool load(const std::string& folder, std::string& cause);

  std::size_t files() const { return files_.size(); }
  std::size_t bytes() const;

  // Answers a GET or HEAD of a file of the site; false when there is none.
  bool serve(const httplib::Request& request, httplib::Response& response) const;

 private:
  struct File {
    std::string type;
    std::string body;
    std::string gzip;  // empty: not worth it
    std::string etag;
  };
  std::map<std::string, File> files_;  // by path, "/index.html"
};

}  // namespace server
