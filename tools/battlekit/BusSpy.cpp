/*
 * Records bus messages by registering with the message manager as its delivery observer.
 */
#include "battlekit/BusSpy.h"

#include "norva/util/MsgManager.h"

namespace battlekit {

BusSpy::BusSpy()
{
    norva::MsgManager::get().setDeliveryObserver(
        [this](std::string_view msgId, norva::Args args, bool posted) {
            // The id and arguments are copied, because the views may not outlast the call.
            m_messages.push_back(
                {std::string(msgId), std::vector<norva::Value>(args.begin(), args.end()), posted});
        });
}

BusSpy::~BusSpy()
{
    // The observer captures this, so it must be removed before the spy is gone.
    norva::MsgManager::get().setDeliveryObserver(nullptr);
}

std::vector<BusSpy::Message> BusSpy::of(const std::string& msgId) const
{
    std::vector<Message> out;
    for (const Message& m : m_messages)
        if (m.msgId == msgId)
            out.push_back(m);
    return out;
}

} // namespace battlekit
