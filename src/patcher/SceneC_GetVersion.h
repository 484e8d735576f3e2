#pragma once

#include "patcher/PatchScene.h"

#include <string>

namespace velkin {

// The version check: the device id and the pack info, the tester list (phones only), then the
// version file ("ver.json", or "ver_test.json" for a tester) from the patch server; the parsed
// file is kept for the run and the package check follows.
class SceneC_GetVersion : public PatchScene {
public:
    std::string className() const override { return "SceneC_GetVersion"; }
    void onCreate(const norva::Params& params) override;

    // The device id: the Android host's answer when there is a host, else the environment's
    // id, else "unknown".
    void getImei();
    // The pack info, once per installation, from "patcher/res/_packInfo".
    static void getPackInfo();

    std::string imei = "unknown_imei";
    std::string verFilePath;
    std::string verFileName = "ver.json";

protected:
    void start() override;

private:
    void fetchVersionFile();
    void getVerData();
};

} // namespace velkin
