/*
 * Checks login and sign-up input and builds the shared parts of account forms: frame sizes, edit
 * fields, a centred column and a row of two buttons. The functions keep no state; a check returns
 * the first failure, with the field and text to show, or nullopt when the input passes.
 */
#include "games/ui/window/AccountForms.h"

#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"

#include <algorithm>
#include <cmath>

namespace velkin::accountForms {

using namespace windowParts;
using norva::Table;
using norva::Value;

// The length is counted in bytes, not characters, so a letter stored in several bytes counts
// several times. Exactly MIN_PASSWORD_BYTES passes.
std::optional<Failure> checkLogin(const std::string& account, const std::string& password)
{
    if (account.empty())
        return Failure{Field::Account, TEXT_NO_ACCOUNT};
    if (password.size() < MIN_PASSWORD_BYTES)
        return Failure{Field::Password, TEXT_SHORT_PASSWORD};
    return std::nullopt;
}

// The comparison comes before the length, so "a" and "b" report differing passwords, not a short
// one. Past it both are equal, and measuring one covers both.
std::optional<Failure> checkCreate(const std::string& account, const std::string& password, const std::string& again)
{
    if (account.empty())
        return Failure{Field::Account, TEXT_NO_ACCOUNT};
    if (password != again)
        return Failure{Field::Password, TEXT_PASSWORDS_DIFFER};
    if (password.size() < MIN_PASSWORD_BYTES)
        return Failure{Field::Password, TEXT_SHORT_PASSWORD};
    return std::nullopt;
}

void frameLikeLogin(wFrame& w, const char* background)
{
    w.bgThemeName = background;
    w.windowW = 634;
    w.windowH = 380;
    w.panelBgThemeName = "PanelFrame4";
    w.topHeight = 1;
    w.bottomHeight = 100;
}

std::shared_ptr<cLoginEdit> makeField(const std::string& caption, bool masked, double w, double h)
{
    auto params = Table::record({{"themeName", "EditBoxLogin"}});
    // The mask has to be in the parameters before create, which takes them.
    if (masked)
        params->set("passwordChar", Value("*"));
    auto field = cLoginEdit::create(params);
    field->setSize(w, h);
    field->setSpriteLabel(caption.empty() ? "frm_empty.png" : caption);
    return field;
}

// Centres the fields as one block: three take 3 * FIELD_H + 2 * gap. A block taller than the panel
// gets a negative y and sticks out at both ends.
void placeColumn(norva::Panel& panel, const std::vector<std::shared_ptr<cLoginEdit>>& fields, double gap)
{
    const auto [pw, ph] = panel.getSize();
    const double n = double(fields.size());
    const double h = n * FIELD_H + std::max(0.0, n - 1) * gap;
    double y = std::floor((ph - h) / 2);
    for (const auto& f : fields) {
        panel.addChild(f);
        place(*f, std::floor((pw - FIELD_W) / 2), y, FIELD_W, FIELD_H);
        y += FIELD_H + gap;
    }
}

// Returns left first, then right; click handlers are left to the caller.
std::pair<std::shared_ptr<norva::ButtonEx>, std::shared_ptr<norva::ButtonEx>>
buttonRow(norva::Component& strip, const char* leftTheme, const char* leftPicture, const char* rightTheme,
          const char* rightPicture)
{
    const auto [sw, sh] = strip.getSize();
    const double rowW = 2 * BUTTON_W + BUTTON_GAP;
    const double x = std::floor((sw - rowW) / 2), y = std::floor((sh - BUTTON_H) / 2);
    auto left = addButton(strip, leftTheme, componentKit::skinFile(leftPicture), x, y, BUTTON_W, BUTTON_H);
    auto right = addButton(strip, rightTheme, componentKit::skinFile(rightPicture), x + BUTTON_W + BUTTON_GAP, y,
                           BUTTON_W, BUTTON_H);
    return {left, right};
}

} // namespace velkin::accountForms
