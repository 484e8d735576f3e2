#pragma once

// The local game server's narrow way to the phone platform: whether the platform's SDK is there,
// whether it can take a payment, the payment opener and the analytics reports. The game fills it
// at start-up over its own SDK module; the server includes nothing of that module, and with the
// port empty (the desktop, the headless tools) nothing is opened or reported.

#include "norva/core/Value.h"

#include <cstdint>
#include <functional>
#include <string>

namespace velkin {

struct ServerPlatform {
    // The SDK is present: the analytics reports go out.
    std::function<bool()> present;
    // A phone with the SDK: a real-money row opens the platform's payment.
    std::function<bool()> canPay;
    std::function<void(double price, const std::string& text, std::int32_t storeId, const std::string& orderId)>
        openPay;
    std::function<void(const std::string& reason, long long delta, long long left, const std::string& moneyType)>
        changeMoney;
    std::function<void(const norva::Value& itemId, const norva::Value& type, const norva::Value& count,
                       const norva::Value& price, const norva::Value& priceType, const std::string& buyType)>
        buyItem;
    std::function<void(int status, const std::string& level, const std::string& msg)> setLevel;
    std::function<void(const std::string& eventId, const norva::Value& map)> eventMore;
};

// The port of the run; empty until the game installs one.
ServerPlatform& serverPlatform();

namespace platformPort {

bool present();
bool canPay();
// The payment opener; false (nothing opened) without a platform that can pay.
bool openPay(double price, const std::string& text, std::int32_t storeId, const std::string& orderId);
// Each report goes out only while the SDK is present.
void changeMoney(const std::string& reason, long long delta, long long left, const std::string& moneyType);
void buyItem(const norva::Value& itemId, const norva::Value& type, const norva::Value& count,
             const norva::Value& price, const norva::Value& priceType, const std::string& buyType);
void setLevel(int status, const std::string& level, const std::string& msg);
void eventMore(const std::string& eventId, const norva::Value& map);

} // namespace platformPort

} // namespace velkin
