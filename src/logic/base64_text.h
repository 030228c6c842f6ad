// Base64 text: the standard alphabet with "=" padding and no line breaks, as the
// session files keep the text of documents that were never saved.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The Base64 text of the bytes ("" for none).
std::string EncodeBase64Text(std::string_view bytes);
// The bytes the Base64 text stands for. Padding may be left out; anything else that is
// not standard Base64 (a foreign character, a stray "=", a lone last character) gives
// "", as does an empty input. Every decoded byte is kept, NULs included, so a text
// survives the round trip exactly.
std::string DecodeBase64Text(std::string_view text);

}  // namespace core
