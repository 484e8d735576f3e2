#pragma once

#include "norva/core/Value.h"

#include <string>
#include <vector>

namespace battlekit {

// Every posted and sent bus message and its arguments, in delivery order, while it lives.
class BusSpy {
public:
    struct Message {
        std::string msgId;
        std::vector<norva::Value> args;
        bool posted = false;
    };

    BusSpy();
    ~BusSpy();
    BusSpy(const BusSpy&) = delete;
    BusSpy& operator=(const BusSpy&) = delete;

    const std::vector<Message>& messages() const { return m_messages; }
    // The messages of one id.
    std::vector<Message> of(const std::string& msgId) const;
    void clear() { m_messages.clear(); }

private:
    std::vector<Message> m_messages;
};

} // namespace battlekit
