/*
 * Holds one table of optional platform callbacks and guards the calls into it. The server calls
 * the platformPort functions, which check that a callback is set before running it; calling an
 * empty std::function would throw. Reports are dropped silently when the platform is absent, while
 * the payment opener tells its caller whether it ran.
 */
#include "games/server/ServerPlatform.h"

namespace velkin {

ServerPlatform& serverPlatform()
{
    // Built on first use and returned by reference, so what the game assigns here is what later
    // calls see.
    static ServerPlatform port;
    return port;
}

namespace platformPort {

bool present()
{
    const auto& p = serverPlatform().present;
    return p && p();
}

bool canPay()
{
    const auto& p = serverPlatform();
    // Requires the opener as well as the test, which is why openPay can call it without another
    // check. present() is not consulted.
    return p.canPay && p.openPay && p.canPay();
}

bool openPay(double price, const std::string& text, std::int32_t storeId, const std::string& orderId)
{
    if (!canPay())
        return false;
    serverPlatform().openPay(price, text, storeId, orderId);
    return true;
}

void changeMoney(const std::string& reason, long long delta, long long left, const std::string& moneyType)
{
    if (present() && serverPlatform().changeMoney)
        serverPlatform().changeMoney(reason, delta, left, moneyType);
}

void buyItem(const norva::Value& itemId, const norva::Value& type, const norva::Value& count,
             const norva::Value& price, const norva::Value& priceType, const std::string& buyType)
{
    if (present() && serverPlatform().buyItem)
        serverPlatform().buyItem(itemId, type, count, price, priceType, buyType);
}

void setLevel(int status, const std::string& level, const std::string& msg)
{
    if (present() && serverPlatform().setLevel)
        serverPlatform().setLevel(status, level, msg);
}

void eventMore(const std::string& eventId, const norva::Value& map)
{
    if (present() && serverPlatform().eventMore)
        serverPlatform().eventMore(eventId, map);
}

} // namespace platformPort

} // namespace velkin
