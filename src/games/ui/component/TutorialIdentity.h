#pragma once

#include <optional>
#include <string>

namespace velkin {

// What a tutorial trigger reads of a widget or window: its tutorial id, if it has one. A
// "click", "open", "close" or "cancel" on a target with one raises the key UID + "_" + type.
class TutorialIdentity {
public:
    virtual ~TutorialIdentity() = default;
    virtual std::optional<std::string> getUID() const = 0;
};

} // namespace velkin
