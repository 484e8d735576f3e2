#pragma once

#include <map>
#include <optional>
#include <string>

namespace plat {

enum class ConnectionType { None, Wifi, Mobile, Other };

// What the host reports about the device. Anything it does not report is absent, and the
// callers apply their fallbacks. Tests and the test options of the binary may change it.
struct EnvInfo {
    std::optional<std::string> osBrand;
    std::optional<std::string> appVersionName;
    std::optional<std::string> cacheDirectory;
    std::optional<std::string> documentsDirectory;
    std::optional<int> horizontalResolution;
    std::optional<int> verticalResolution;
    // The graphics device's current view size before a window exists (phones report it).
    std::optional<int> deviceViewWidth;
    std::optional<int> deviceViewHeight;
    ConnectionType connection = ConnectionType::Wifi;
    std::string deviceId;
    // The platform's open device id, the fallback when there is no device id.
    std::string openDeviceId;
};

class Env {
public:
    // The live environment; the first call fills it from the desktop host.
    static EnvInfo& info();
    // Back to what the desktop host reports: brand "Linux", no version name, no resolution,
    // the documents folder of the user (or $VELKIN_DOCUMENTS_DIR), Wi-Fi.
    static void reset();

    // The host's launch values (the script root, the forced mobile flag and the like).
    [[nodiscard]] static std::optional<std::string> launchValue(const std::string& name);
    static void setLaunchValue(const std::string& name, std::optional<std::string> value);
    static void clearLaunchValues();

    // A fresh globally unique identifier as 32 hexadecimal digits in the usual groups.
    static std::string generateGuid();
};

} // namespace plat
