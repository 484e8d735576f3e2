#pragma once

namespace velkin {

// The four modifiers buffs multiply, each 1 while nothing modifies it.
class BuffModify {
public:
    virtual ~BuffModify() = default;
    void initBuffModify() { vModify = atkModify = atkRangeModify = shotIntervalModify = 1; }
    // Told after a modifier changed; units pass the attack modifier on.
    virtual void notifyModifyChanged() {}

    double vModify = 1;
    double atkModify = 1;
    double atkRangeModify = 1;
    double shotIntervalModify = 1;
};

} // namespace velkin
