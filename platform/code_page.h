#pragma once

#include <string>
#include <string_view>

namespace platform {

// Texts in the system's code page: the C library's locale encoding (UTF-8 on
// ordinary systems, ASCII in the "C" locale). A character the encoding cannot
// represent becomes '?'; bytes that do not decode become U+FFFD.
std::string ToCodePage(std::u16string_view text);
// Whether the code page represents every character of the text, so that
// ToCodePage puts no '?' in place of one.
bool FitsCodePage(std::u16string_view text);
std::u16string FromCodePage(std::string_view bytes);

}  // namespace platform
