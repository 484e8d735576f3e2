#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <functional>
#include <optional>
#include <string>

namespace norva {

// Static calls into the Android host. Elsewhere nothing happens; on Android without the host's
// bridge, a warning is logged.
class javaBridge {
public:
    // The host's static call (class, method, arguments, descriptor); absent off Android.
    using HostStaticCall =
        std::function<void(const std::string& cls, const std::string& method, const TablePtr& args, const std::string& sig)>;
    static void setHostStaticCall(HostStaticCall call);

    // Arguments default to an empty list; the descriptor, when not given, is built from them.
    void callStaticJavaMethod(const std::string& className, const std::string& methodName,
                              const TablePtr& args = nullptr,
                              const std::optional<std::string>& descriptor = std::nullopt);

    // "(" + per argument "F" (number), "Z" (flag), "I" (function) or "Ljava/lang/String;"
    // (anything else) + ")V".
    static std::string methodDescriptor(const TablePtr& args);
};

} // namespace norva
