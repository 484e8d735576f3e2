// The string helpers that take text from data: split, patterns, formats, UTF-8 slices, the
// GBK converters, colours and dumps. Parts of the input are cut at NUL bytes.

#include "FuzzSupport.h"

#include "norva/core/Table.h"
#include "norva/lang/string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    namespace ls = norva::lstring;
    fuzzing::Input in(data, size);
    const auto first = static_cast<long long>(in.byte()) - 8;
    const auto last = static_cast<long long>(in.byte()) - 8;
    std::string_view pattern = in.part();
    std::string_view fmt = in.part();
    std::string_view text = in.rest();

    ls::split(text, pattern, first % 2 == 0);
    ls::toTable(text, pattern.empty() ? " " : pattern);
    ls::find(text, pattern, static_cast<std::size_t>(first < 1 ? 1 : first));
    ls::lsub(text, pattern);
    ls::format(fmt, {norva::Value(std::string(text)), norva::Value(static_cast<double>(first)),
                     norva::Value(static_cast<double>(last) / 3), norva::Value(std::string(pattern))});
    ls::u8sub(text, first, last);
    ls::u8len(text);
    ls::splitToLines(text, last % 5, pattern);
    ls::trim(text);
    ls::a2u(text);
    ls::u2a(text);
    ls::hexToRGB(text);
    ls::hexToRGBList(text);
    ls::fromNumberWithZeros(static_cast<double>(first) * 1.5, last % 40);
    fuzzing::check(ls::toHex(text).size() == 2 * text.size(), "two hexadecimal digits a byte");
    ls::dumpbuffer(text.substr(0, 4096));
    return 0;
}
