#pragma once

#include "games/manager/Manager.h"
#include "games/manager/TextStyles.h"
#include "norva/core/Table.h"

#include <map>
#include <memory>
#include <string>

namespace velkin {

// The client's texts by numeric id and the named text styles of the labels' markup, both read
// once when the manager is made.
class mgrText : public Manager {
public:
    static constexpr const char* LANGUAGE = "cn";
    static constexpr const char* TEXT_FILE = "games/r/cfg/text_data.json";
    static constexpr const char* STYLE_FILE = "games/r/cfg/text_style.json";

    // Reads the text table, then registers the styles. A table that cannot be read leaves no
    // texts (every text is "") or no styles, with the reader's error.
    static std::shared_ptr<mgrText> create();
    std::string className() const override { return "mgrText"; }

    // The text of the id; "" when the table has none.
    std::string getText(double id) const;
    TextStyleSetup setTextStyle(const norva::Table& styles);

    std::map<double, std::string> textData;
};

std::shared_ptr<mgrText>& gMgrText();

} // namespace velkin
