/*
 * Loads texts and label styles from JSON files into one manager. create reads both through
 * readTable; getText then looks in the map alone and reads no file.
 */
#include "games/manager/mgrText.h"

#include "norvaExt/norvaExtenders.h"
#include "util/JsonParser.h"

namespace velkin {

using norva::TablePtr;
using norva::Value;

namespace {
Value readTable(const char* path)
{
    return JsonParser::parseJsonFile(path, [](const Value& data) { return JsonParser::parseCommonFunc(data, "m"); });
}
} // namespace

std::shared_ptr<mgrText>& gMgrText()
{
    static std::shared_ptr<mgrText> m;
    return m;
}

std::shared_ptr<mgrText> mgrText::create()
{
    auto m = std::make_shared<mgrText>();
    if (const TablePtr texts = readTable(TEXT_FILE).asTable())
        texts->forEach([&](const Value& id, const Value& row) {
            if (!id.isNumber()) {
                norva::Log::w("mgrText: a text id that is not a number is skipped:", norva::toText(id));
                return;
            }
            // A row that is no table, or lacks the LANGUAGE column, still gets an entry with "",
            // so getText gives the same answer as for an unknown id. A number is stored in its
            // text form.
            const Value text = row.isTable() ? row.asTable()->get(LANGUAGE) : Value();
            m->textData[id.asNumber()] = text.isString() ? text.asString() : (text.isNil() ? "" : norva::toText(text));
        });
    if (const TablePtr styles = readTable(STYLE_FILE).asTable())
        (void)m->setTextStyle(*styles);
    return m;
}

std::string mgrText::getText(double id) const
{
    auto it = textData.find(id);
    return it == textData.end() ? std::string() : it->second;
}

TextStyleSetup mgrText::setTextStyle(const norva::Table& styles)
{
    return registerTextStyles(styles);
}

} // namespace velkin
