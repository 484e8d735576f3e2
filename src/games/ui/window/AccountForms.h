#pragma once

// The login and account forms' shared parts: what they check, in their order (the first failed
// check names the field whose tip shows its text; the password's length is counted in bytes, so
// a multi-byte character counts as its bytes), their frame, their field column and button row.

#include "games/ui/component/cLoginEdit.h"
#include "games/ui/window/wFrame.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkin::accountForms {

constexpr std::size_t MIN_PASSWORD_BYTES = 6;
constexpr int TEXT_NO_ACCOUNT = 1;
constexpr int TEXT_SHORT_PASSWORD = 2;
constexpr int TEXT_PASSWORDS_DIFFER = 3;
constexpr double FIELD_W = 222;
constexpr double FIELD_H = 46;
constexpr double BUTTON_W = 222;
constexpr double BUTTON_H = 76;
constexpr double BUTTON_GAP = 60;

enum class Field { Account, Password };
struct Failure {
    Field field;
    int textId;
    bool operator==(const Failure&) const = default;
};

// The login: an empty account, then a password shorter than six bytes.
std::optional<Failure> checkLogin(const std::string& account, const std::string& password);
// The account creation: an empty account, then two different passwords, then a short one.
std::optional<Failure> checkCreate(const std::string& account, const std::string& password,
                                   const std::string& again);

// The forms' frame (634 × 380, a bottom strip of 100) over the background theme.
void frameLikeLogin(wFrame& w, const char* background);
// A field of theme "EditBoxLogin" with its caption picture ("" for none), masked with "*".
std::shared_ptr<cLoginEdit> makeField(const std::string& caption, bool masked, double w, double h);
// The fields one above the other, centred both ways in the panel, `gap` apart.
void placeColumn(norva::Panel& panel, const std::vector<std::shared_ptr<cLoginEdit>>& fields, double gap);
// Two buttons with their content pictures, in a row centred in the strip.
std::pair<std::shared_ptr<norva::ButtonEx>, std::shared_ptr<norva::ButtonEx>>
buttonRow(norva::Component& strip, const char* leftTheme, const char* leftPicture, const char* rightTheme,
          const char* rightPicture);
inline cLoginEdit* fieldOf(Field f, cLoginEdit* account, cLoginEdit* password)
{
    return f == Field::Account ? account : password;
}

} // namespace velkin::accountForms
