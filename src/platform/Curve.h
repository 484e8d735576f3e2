#pragma once

#include "platform/Ease.h"
#include "platform/Object.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace plat {

// How a key moves to the next one: Flat holds its value until the next key, Linear
// interpolates, any other ease interpolates along that ease.
using KeyMode = Ease;

// A key-frame curve of N values. Keys are numbered from 1, times are seconds kept as doubles.
// Before the first key the curve gives the first value, after the last key the last value.
template <std::size_t N> class CurveN : public Object {
public:
    using Values = std::array<double, N>;
    struct Key {
        double time = 0;
        Values value{};
        KeyMode mode = Ease::Linear;
    };

    static std::shared_ptr<CurveN> create() { return std::shared_ptr<CurveN>(new CurveN()); }
    std::string className() const override;

    // Makes room for n keys (all at time 0, value 0); 0 empties the curve.
    void reserveKeys(std::size_t n) { m_keys.assign(n, Key{}); }
    std::size_t getKeyCount() const { return m_keys.size(); }
    // Sets key i (from 1); out of range does nothing and gives false.
    bool setKey(std::size_t i, double time, const Values& value, KeyMode mode = Ease::Linear);
    const Key* getKey(std::size_t i) const { return i >= 1 && i <= m_keys.size() ? &m_keys[i - 1] : nullptr; }

    Values getValueAtTime(double t) const;
    // The time of the last key (0 without keys).
    double getLength() const { return m_keys.empty() ? 0 : m_keys.back().time; }

    // A length that callers may attach (for example in seconds of a flip-book run).
    double length = 0;

protected:
    CurveN() = default;

private:
    std::vector<Key> m_keys;
};

// The scalar curve with a scalar interface.
class AnimCurve : public CurveN<1> {
public:
    static std::shared_ptr<AnimCurve> create() { return std::shared_ptr<AnimCurve>(new AnimCurve()); }
    std::string className() const override { return "AnimCurve"; }
    bool setKey(std::size_t i, double time, double value, KeyMode mode = Ease::Linear)
    {
        return CurveN<1>::setKey(i, time, Values{value}, mode);
    }
    double getValueAtTime(double t) const { return CurveN<1>::getValueAtTime(t)[0]; }

protected:
    AnimCurve() = default;
};

// Three values (a vector), and four values (colours, or four packed numbers).
using AnimCurveVec = CurveN<3>;
using AnimCurveQuat = CurveN<4>;

extern template class CurveN<1>;
extern template class CurveN<3>;
extern template class CurveN<4>;

} // namespace plat
