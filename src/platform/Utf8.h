#pragma once

#include <string>
#include <string_view>

namespace plat {

// The code points of UTF-8 text. A byte that does not start a well-formed sequence (a stray
// continuation, a cut-off or over-long sequence, a surrogate, a code above U+10FFFF) gives one
// U+FFFD and decoding goes on at the next byte.
std::u32string decodeUtf8(std::string_view text);
// The same code points handed one by one to `visit`, with nothing allocated.
template <class F> void forEachCodePoint(std::string_view text, F&& visit);
// One code point from text[i], advancing i (the rule above).
char32_t nextCodePoint(std::string_view text, std::size_t& i);
void appendUtf8(std::string& out, char32_t code);

template <class F> void forEachCodePoint(std::string_view text, F&& visit)
{
    std::size_t i = 0;
    while (i < text.size())
        visit(nextCodePoint(text, i));
}

} // namespace plat
