#pragma once

#include "norva/core/Table.h"

#include <memory>

namespace norva {

class RPGSprite;

// The automatic movement of a character, asked for one decision every frame. The character owns
// its move logic, which holds it weakly.
class RPGMove {
public:
    virtual ~RPGMove() = default;
    // Nothing without a "target" sprite in the parameters (logged).
    static std::shared_ptr<RPGMove> create(const Params& params);

    virtual void onStep() {}
    std::shared_ptr<RPGSprite> getTarget() const { return m_target.lock(); }

protected:
    // The target of the parameters, or nothing (logged with the class name).
    static std::shared_ptr<RPGSprite> targetOf(const Params& params, const char* className);
    void setTarget(const std::shared_ptr<RPGSprite>& target) { m_target = target; }

private:
    std::weak_ptr<RPGSprite> m_target;
};

} // namespace norva
