#pragma once

#include "norva/gui/PopTextPanel.h"

#include <memory>
#include <string>

namespace norva {

// A pop-in panel of paged, spooled text (PopTextPanel) that pops out again once its message
// has ended: hide-on-end and spooling are on, the pops take half a second, and the text fills the
// box inside its "textPadding".
class MessageBox : public PopTextPanel {
public:
    static constexpr double POP_SECONDS = 0.5;

    std::string className() const override { return "MessageBox"; }
    static std::shared_ptr<MessageBox> create(const Params& params = nullptr)
    {
        return make<MessageBox>(params);
    }

    // Keys: those of PopTextPanel; the message box adds none.
    static const PropertyTable& properties() { return PopTextPanel::properties(); }

    using PopTextPanel::isMessageHideEnabled;
    using PopTextPanel::isSpoolingEnabled;

    void updateDisplay() override;

protected:
    void initInternal() override;
    double popSeconds() const override { return POP_SECONDS; }
};

using MessageBoxPtr = std::shared_ptr<MessageBox>;

} // namespace norva
