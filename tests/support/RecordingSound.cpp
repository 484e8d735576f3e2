/*
 * Replaces real audio with bookkeeping: sounds keep their bytes as a name, and channels log the
 * commands they get in one record shared with the system. Beside the log, each channel has a state
 * that its commands change and that the system's queries read by channel number. A test can thus
 * check both the history and the present state.
 */
#include "support/RecordingSound.h"

namespace testing_support {

namespace {

class RecordingSound : public plat::Sound {
public:
    bool load(std::shared_ptr<const std::string> bytes, bool streaming) override
    {
        m_streaming = streaming;
        m_name = bytes ? *bytes : std::string();
        m_loaded = !m_name.empty();
        return m_loaded;
    }
    // The name stays, but play() checks the loaded flag, so a released sound is logged with an
    // empty name.
    void release() override { m_loaded = false; }
    bool loaded() const override { return m_loaded; }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    bool m_loaded = false;
};

} // namespace

class RecordingChannel : public plat::SoundChannel {
public:
    // The record must already hold a state at this index. It is read through m_record, which is
    // declared and so set first; the parameter is moved from by then.
    RecordingChannel(std::shared_ptr<RecordingSoundSystem::Record> record, int index)
        : m_record(std::move(record)), m_index(index),
          m_state(m_record->channels[static_cast<std::size_t>(index)])
    {
    }

    void play(const std::shared_ptr<plat::Sound>& sound) override
    {
        auto s = std::dynamic_pointer_cast<RecordingSound>(sound);
        // A null, foreign or unloaded sound still logs a play, yet leaves the channel silent.
        std::string name = s && s->loaded() ? s->name() : std::string();
        m_record->calls.push_back({m_index, "play", name, 0});
        m_state->playing = name;
    }
    void stop() override
    {
        // Logged before the clear, so the entry names the sound that was cut off.
        m_record->calls.push_back({m_index, "stop", m_state->playing, 0});
        m_state->playing.clear();
    }
    void setVolume(double volume) override
    {
        m_record->calls.push_back({m_index, "volume", m_state->playing, volume});
        m_state->volume = volume;
    }
    void setLooping(bool on) override
    {
        m_record->calls.push_back({m_index, "looping", m_state->playing, on ? 1.0 : 0.0});
        m_state->looping = on;
    }
    bool isPlaying() const override { return !m_state->playing.empty(); }

private:
    std::shared_ptr<RecordingSoundSystem::Record> m_record;
    int m_index;
    std::shared_ptr<RecordingSoundSystem::ChannelState> m_state;
};

std::shared_ptr<RecordingSoundSystem> RecordingSoundSystem::install()
{
    auto s = std::make_shared<RecordingSoundSystem>();
    plat::SoundSystem::setCurrent(s);
    return s;
}

std::shared_ptr<plat::Sound> RecordingSoundSystem::createSound()
{
    return std::make_shared<RecordingSound>();
}

std::shared_ptr<plat::SoundChannel> RecordingSoundSystem::createChannel()
{
    // The state goes in first because the channel's constructor looks it up; the first channel
    // gets index 1 - 1 = 0.
    m_record->channels.push_back(std::make_shared<ChannelState>());
    return std::make_shared<RecordingChannel>(m_record, static_cast<int>(m_record->channels.size() - 1));
}

std::string RecordingSoundSystem::playing(int channel) const
{
    return channel >= 0 && channel < static_cast<int>(m_record->channels.size())
               ? m_record->channels[channel]->playing
               : "";
}

// An unknown channel gives -1, while a new one starts at 1.
double RecordingSoundSystem::volume(int channel) const
{
    return channel >= 0 && channel < static_cast<int>(m_record->channels.size())
               ? m_record->channels[channel]->volume
               : -1;
}

bool RecordingSoundSystem::looping(int channel) const
{
    return channel >= 0 && channel < static_cast<int>(m_record->channels.size()) &&
           m_record->channels[channel]->looping;
}

// Leaves no log entry, which tells a natural end from a stop(); volume and looping stay as they
// were.
void RecordingSoundSystem::finish(int channel)
{
    if (channel >= 0 && channel < static_cast<int>(m_record->channels.size()))
        m_record->channels[channel]->playing.clear();
}

std::vector<RecordingSoundSystem::Call> RecordingSoundSystem::callsOf(const std::string& op) const
{
    std::vector<Call> out;
    for (const auto& c : m_record->calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

} // namespace testing_support
