/*
 * Translates ease names into platform curves. EaseType::byName searches the fixed short-name
 * table, while Ease::find follows one process-wide flag that selects either that table or the
 * platform's own lookup.
 */
#include "norva/gui/ext/EaseType.h"

namespace norva {

namespace {
bool g_engineTable = false;
}

const std::vector<std::pair<std::string_view, plat::Ease>>& EaseType::table()
{
    using plat::Ease;
    static const std::vector<std::pair<std::string_view, Ease>> t = {
        {"ein", Ease::EaseIn},
        {"out", Ease::EaseOut},
        {"smooth", Ease::Smooth},
        {"flat", Ease::Flat},
        {"linear", Ease::Linear},
        {"sharpIn", Ease::SharpIn},
        {"sharpOut", Ease::SharpOut},
        {"sharpSmooth", Ease::SharpSmooth},
        {"softIn", Ease::SoftIn},
        {"softOut", Ease::SoftOut},
        {"softSmooth", Ease::SoftSmooth},
        {"spring", Ease::Spring},
        {"wobble", Ease::Wobble},
        {"bounce", Ease::Bounce},
        {"bouncePast", Ease::BouncePast},
    };
    return t;
}

std::optional<plat::Ease> EaseType::byName(std::string_view name)
{
    // The match is exact and case-sensitive; an unknown name gives an empty result rather than a
    // fallback curve.
    for (const auto& [n, e] : table())
        if (n == name)
            return e;
    return std::nullopt;
}

std::optional<plat::Ease> Ease::find(std::string_view name)
{
    // The tables are not merged: once the flag is set, a name the platform lacks is not tried
    // among the short names.
    if (g_engineTable)
        return plat::easeByName(name);
    return EaseType::byName(name);
}

void Ease::useEngineTable()
{
    g_engineTable = true;
}

bool Ease::isEngineTable()
{
    return g_engineTable;
}

void Ease::resetState()
{
    g_engineTable = false;
}

} // namespace norva
