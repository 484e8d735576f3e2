/*
 * Turns on hide-on-end and spooling, and refits the text label to the padded box at each display
 * update.
 */
#include "norva/gui/MessageBox.h"

#include <algorithm>

namespace norva {

void MessageBox::initInternal()
{
    PopTextPanel::initInternal();
    setThemeName("MessageBox");
    m_messageHideEnabled = true;
    m_spoolingEnabled = true;
}

void MessageBox::updateDisplay()
{
    PopTextPanel::updateDisplay();
    const auto pad = padding("textPadding");
    // Clamped at 0: a box 30 wide with 20 of padding per side would otherwise give -10.
    m_textLabel->setSize(std::max(0.0, getStoredWidth() - pad[0] - pad[2]),
                         std::max(0.0, getStoredHeight() - pad[1] - pad[3]));
    m_textLabel->setPos(pad[0], pad[1]);
    applyTextStyles(*m_textLabel, "textColor", "textSize", "font");
}

} // namespace norva
