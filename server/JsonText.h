// The little JSON the login forms send and every answer carries: a flat
// object of strings in, quoted strings out. Strict, so a body that is not
// exactly what a form sends is refused with the reason.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// {"code":"1234-ACDE-FHJK"}: every value a string, no key twice, valid
// UTF-8, nothing after the object but white space (the record's own JSON
// reader, held to a flat object of strings).
std::optional<std::map<std::string, std::string>> readStringObject(std::string_view json,
                                                                   std::string& cause);

// text as a JSON string, with its quotes; bytes that are not valid UTF-8
// become U+FFFD.
std::string jsonString(std::string_view text);

}  // namespace server
