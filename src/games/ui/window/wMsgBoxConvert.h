#pragma once

#include "games/ui/window/wMsgBoxBase.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

// The conversion offer: pay one currency for another through a store row. Buying with too few
// diamonds opens the diamond offer on top and leaves this one open; otherwise it sends the
// purchase of its store row and closes. It closes by its close button or on "close_windows",
// and plays no celebrations (its listener table replaces the base's).
class wMsgBoxConvert : public wMsgBoxBase {
public:
    static constexpr double BOX_W = 466;
    static constexpr double BOX_H = 216;

    struct CurrencyPicture {
        const char* picture;
        double w, h;
    };
    // The picture of a buy type; nothing for an unknown one.
    static std::optional<CurrencyPicture> currencyPicture(double buyType);

    using Args = wMsgBoxConvertArgs;
    std::string className() const override { return "wMsgBoxConvert"; }
    static std::shared_ptr<wMsgBoxConvert> create(const norva::Params& params = nullptr)
    {
        return make<wMsgBoxConvert>(params);
    }

    void buildUI(const Args& args);
    void onClickConvert(norva::Event& event);
    void onCloseClick(norva::Event& event);
    norva::Value onCloseWindows(norva::Args = {});
    void dispose() override;

    norva::TablePtr buyInfo;
    norva::Value storyId;
    std::shared_ptr<norva::ButtonEx> buttonClose;
    std::shared_ptr<norva::ButtonEx> buttonBuy;
    std::shared_ptr<norva::TextLabel> labelConvert;
    std::shared_ptr<norva::TextLabel> labelBase;

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;

private:
    std::shared_ptr<norva::TextLabel> addCurrency(norva::Panel& holder, const norva::Value& type,
                                                  const norva::Value& count);
};

} // namespace velkin
