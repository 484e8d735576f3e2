/*
 * Evaluates key-frame curves: setKey overwrites slots that must already exist, and getValueAtTime
 * picks the two keys around a time and blends their values one by one with the left key's ease.
 * The template bodies live here, so a curve of another size needs its own instantiation beside
 * those at the end.
 */
#include "platform/Curve.h"

#include <algorithm>
#include <cmath>

namespace plat {

template <std::size_t N> std::string CurveN<N>::className() const
{
    if constexpr (N == 1)
        return "AnimCurve";
    else if constexpr (N == 3)
        return "AnimCurveVec";
    else if constexpr (N == 4)
        return "AnimCurveQuat";
    else
        return "AnimCurve" + std::to_string(N);
}

template <std::size_t N> bool CurveN<N>::setKey(std::size_t i, double time, const Values& value, KeyMode mode)
{
    if (i < 1 || i > m_keys.size())
        return false;
    m_keys[i - 1] = Key{time, value, mode};
    return true;
}

template <std::size_t N> typename CurveN<N>::Values CurveN<N>::getValueAtTime(double t) const
{
    if (m_keys.empty())
        return Values{};
    // NaN compares false with everything, so it is caught here before it can spread into the
    // blend.
    if (t < m_keys.front().time || std::isnan(t))
        return m_keys.front().value;
    if (t >= m_keys.back().time)
        return m_keys.back().value;
    // The last key at or before t; keys are kept in time order by their callers.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                 [](double time, const Key& k) { return time < k.time; });
    // Out-of-order keys must not lead outside the list.
    next = std::clamp(next, m_keys.begin() + 1, m_keys.end() - 1);
    const Key& a = *(next - 1);
    const Key& b = *next;
    if (a.mode == Ease::Flat)
        return a.value;
    // With ordered keys the divisor is above zero; keys at 1 and 3 with t = 1.5 pass 0.25 to the
    // ease.
    const double progress = applyEase(a.mode, (t - a.time) / (b.time - a.time));
    Values out;
    for (std::size_t c = 0; c < N; ++c)
        out[c] = a.value[c] + (b.value[c] - a.value[c]) * progress;
    return out;
}

template class CurveN<1>;
template class CurveN<3>;
template class CurveN<4>;

} // namespace plat
