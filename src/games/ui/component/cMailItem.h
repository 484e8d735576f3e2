#pragma once

#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// A row of the mail list: read or unread, the date and time of CreateTime, the title and the
// attachment mark. A CreateTime shorter than its date and time, or not a text, shows what
// there is.
class cMailItem : public norva::ButtonEx {
public:
    static constexpr double W = 698;
    static constexpr double H = 74;
    static constexpr int TEXT_DATE = 22;
    static constexpr int TEXT_TIME = 23;
    static constexpr int TEXT_TITLE = 24;

    std::string className() const override { return "cMailItem"; }
    static std::shared_ptr<cMailItem> create(const norva::Params& params = nullptr) { return make<cMailItem>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setMailInfo(const norva::TablePtr& mail);
    void dispose() override;
    // Characters first..first+count-1 (1-based) of the value's text, as far as there are any.
    static std::string slice(const norva::Value& text, std::size_t first, std::size_t count);

    std::shared_ptr<norva::Sprite> spriteStatus;
    std::shared_ptr<norva::TextLabel> labelDate;
    std::shared_ptr<norva::TextLabel> labelTime;
    std::shared_ptr<norva::TextLabel> labelTitle;
    std::shared_ptr<norva::Sprite> spriteAttachment;
    norva::TablePtr data;

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin
