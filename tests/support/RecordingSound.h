#pragma once

#include "platform/SoundSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A sound system that makes no sound and records what is asked of it. Channels are numbered
// in the order they were made (the sound mixer makes its music channel first, so it is 0 and
// the effect channels are 1 to 20); a sound's name is the bytes it was loaded from.
class RecordingSoundSystem : public plat::SoundSystem {
public:
    struct Call {
        int channel;
        std::string op; // "play", "stop", "volume", "looping"
        std::string sound;
        double value;
    };

    // Installs a fresh recording system as the current one for the scope's life.
    static std::shared_ptr<RecordingSoundSystem> install();

    bool initialize() override
    {
        ++initializeCount;
        return true;
    }
    std::shared_ptr<plat::Sound> createSound() override;
    std::shared_ptr<plat::SoundChannel> createChannel() override;

    // What the channel plays now, "" when it is silent.
    std::string playing(int channel) const;
    double volume(int channel) const;
    bool looping(int channel) const;
    // The sound on the channel comes to its end by itself.
    void finish(int channel);
    std::size_t channelCount() const { return m_record->channels.size(); }
    const std::vector<Call>& calls() const { return m_record->calls; }
    std::vector<Call> callsOf(const std::string& op) const;
    void clearCalls() { m_record->calls.clear(); }

    int initializeCount = 0;

    struct ChannelState {
        std::string playing;
        double volume = 1;
        bool looping = false;
    };
    // Shared with the channels, which may outlive the system.
    struct Record {
        std::vector<Call> calls;
        std::vector<std::shared_ptr<ChannelState>> channels;
    };

private:
    std::shared_ptr<Record> m_record = std::make_shared<Record>();
};

} // namespace testing_support
