/*
 * Passes static calls to a host function that is registered once for the whole process. A call
 * goes through only when the platform brand is Android and a host function is set; a descriptor is
 * derived from the arguments unless the caller gives one.
 */
#include "norva/lang/javaBridge.h"

#include "norva/util/Logger.h"
#include "platform/Env.h"

namespace norva {

namespace {
javaBridge::HostStaticCall& hostCall()
{
    // Built on first use, so registration works even during static initialization elsewhere.
    static javaBridge::HostStaticCall c;
    return c;
}
} // namespace

void javaBridge::setHostStaticCall(HostStaticCall call)
{
    hostCall() = std::move(call);
}

void javaBridge::callStaticJavaMethod(const std::string& className, const std::string& methodName,
                                      const TablePtr& args, const std::optional<std::string>& descriptor)
{
    const auto& brand = plat::Env::info().osBrand;
    if (!brand || *brand != "Android")
        return;
    if (!hostCall()) {
        Logger::warn("javaBridge", "callStaticJavaMethod()", "the Android bridge is missing");
        return;
    }
    const TablePtr list = args ? args : Table::make();
    hostCall()(className, methodName, list, descriptor ? *descriptor : methodDescriptor(list));
}

std::string javaBridge::methodDescriptor(const TablePtr& args)
{
    // The arguments (5, true, "x") give "(FZLjava/lang/String;)V"; the return type is always void,
    // so no result comes back.
    std::string sig = "(";
    if (args)
        for (const Value& v : args->listPart()) {
            if (v.isNumber())
                sig += "F";
            else if (v.isBool())
                sig += "Z";
            else if (v.isFunction())
                sig += "I";
            else
                sig += "Ljava/lang/String;";
        }
    return sig + ")V";
}

} // namespace norva
