#pragma once

#include <string>
#include <string_view>

namespace plat {

// The code points of UTF-8 text. A byte that does not start a well-formed sequence (a stray
// continuation, a cut-off or over-long sequence, a surrogate, a code above U+10FFFF) gives one
// U+FFFD and decoding goes on at the next byte.
std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t code);

} // namespace plat
