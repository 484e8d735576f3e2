#pragma once

#include "games/_SceneBase.h"

namespace velkin {

// Declared but opened by nothing: a scene holding one empty view.
class SceneUiTest : public SceneBase_ {
public:
    std::string className() const override { return "SceneUiTest"; }
    void onCreate(const norva::Params& params) override;
};

} // namespace velkin
