#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkin {

// The damage record: one per placed hero, shared by the hero, its skills and every bullet they
// fire, so a change of the hero's attack modifier reaches bullets in flight. def and defType are
// the struck object's, written before each calculation.
struct DmgData {
    double atk = 0;
    double atkType = 0;
    double atkModify = 1;
    double criRate = 0;
    double criDmgRate = 0;
    double def = 0;
    double defType = 0;
};
using DmgDataPtr = std::shared_ptr<DmgData>;

// The damage formulas data rows name.
namespace Script {

using Formula = double (*)(const DmgData& data, const std::vector<double>& params);

double dmg_90009(const DmgData& data, const std::vector<double>& params);
double dmg_90010(const DmgData& data, const std::vector<double>& params);
double dmg_90011(const DmgData& data, const std::vector<double>& params);

// The formula of a name, or none.
Formula find(std::string_view name);

} // namespace Script

} // namespace velkin
