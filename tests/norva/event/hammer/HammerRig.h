#pragma once

#include "norva/event/hammer/Hammer.h"
#include "support/ActionRootScope.h"
#include "support/TouchScript.h"

#include <memory>
#include <string>
#include <vector>

namespace hammer_test {

inline constexpr const char* ALL_GESTURES =
    "touch tap doubletap hold drag dragstart dragend dragleft dragright dragup dragdown swipe swipeleft "
    "swiperight swipeup swipedown transform transformstart transformend rotate pinch pinchin pinchout "
    "release";

// One bound object with its recogniser, its touches and a log of every gesture it receives.
struct Rig {
    explicit Rig(norva::Params options = nullptr)
    {
        recorder = norva::EventCallback([this](norva::Event& e) {
            seen.push_back(e.type);
            data.push_back(e.data.asObjectOf<norva::hammer::GestureRecord>());
            targets.push_back(e.target.lock());
        });
        hammer = norva::hammer::Hammer::create(element, options);
        hammer->on(ALL_GESTURES, recorder);
    }

    void mark(const std::string& m) { seen.push_back(m); }
    std::string log() const
    {
        std::string out;
        for (const auto& s : seen)
            out += (out.empty() ? "" : " ") + s;
        return out;
    }
    std::shared_ptr<norva::hammer::GestureRecord> last(const std::string& type) const
    {
        for (std::size_t i = seen.size(); i-- > 0;)
            if (seen[i] == type)
                return data[i];
        return nullptr;
    }

    testing_support::ActionRootScope actions;
    std::shared_ptr<norva::EventDispatcher> element = std::make_shared<norva::EventDispatcher>();
    testing_support::TouchScript t{element};
    std::shared_ptr<norva::hammer::Hammer> hammer;
    norva::EventCallback recorder;
    std::vector<std::string> seen;
    std::vector<std::shared_ptr<norva::hammer::GestureRecord>> data;
    std::vector<std::shared_ptr<plat::Object>> targets;
};

} // namespace hammer_test
