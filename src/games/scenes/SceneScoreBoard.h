#pragma once

#include "games/_SceneBase.h"

namespace velkin {

// Declared but opened by nothing: a score board placeholder.
class SceneScoreBoard : public SceneBase_ {
public:
    std::string className() const override { return "SceneScoreBoard"; }
    void onCreate(const norva::Params& params) override;
};

} // namespace velkin
