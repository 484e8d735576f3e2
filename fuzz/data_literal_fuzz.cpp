// The table-literal reader (both file forms and the game's cell dialect) and the writer: what
// the writer makes of a value read must read back and be written the same way again.

#include "FuzzSupport.h"

#include "norva/util/DataLiteral.h"

namespace {

void roundTrip(const norva::Value& value)
{
    auto text = norva::writeDataFile(value);
    if (!text) return;
    auto back = norva::parseDataFile(*text);
    fuzzing::check(back.has_value(), "the writer's text reads back", *text);
    auto again = norva::writeDataFile(*back);
    fuzzing::check(again && *again == *text, "a value read back is written the same way", *text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto v = norva::parseDataFile(text)) roundTrip(*v);
    if (auto v = norva::parseDataValue(text, norva::DataDialect::gameLiteral())) roundTrip(*v);
    if (auto v = norva::parseDataValue(text)) roundTrip(*v);
    return 0;
}
