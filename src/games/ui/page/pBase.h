#pragma once

#include "games/ui/window/TabPage.h"
#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/util/MsgHandler.h"

#include <memory>

namespace velkin {

// The base of the mall's and the welfare window's pages: a page of PAGE_W x PAGE_H with a top
// band, a centre area and a bottom band. A page hears the bus only while it is current: it
// joins in onStart and leaves in onDestroy. Its handlers never claim a message, so older
// handlers (the hub) hear it too.
class pBase : public TabPage, public norva::MsgHandler {
public:
    std::string className() const override { return "pBase"; }
    static std::shared_ptr<pBase> create(const norva::Params& params = nullptr) { return make<pBase>(params); }

    // Sizes the page and builds the centre area; every subclass calls it first.
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void dispose() override;

    // A subclass may set other bands before onCreate.
    double pageTopH = 52;
    double pageBottomH = 70;
    std::shared_ptr<norva::Component> componentCenter;

};

// A picture by its path (not a skin name) at that rectangle, named by its path.
std::shared_ptr<norva::Sprite> addPicture(norva::Group& parent, const std::string& path, double x, double y,
                                          double w, double h);

// The page class of a page type, for a tab window's list.
template <class P> TabPageClass pageClassOf()
{
    return [](const norva::Params& params) { return std::static_pointer_cast<TabPage>(P::create(params)); };
}

} // namespace velkin
