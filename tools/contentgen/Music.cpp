/*
 * Turns a JSON composition into 16-bit samples, and samples into the bytes of a WAV file. The
 * texts are parsed and checked first; only a piece that passes is mixed. Lead, pad and bass are
 * then added note by note into one float ring as long as the piece, and the finished ring is
 * scaled as a whole to a fixed peak. A malformed piece ends in an empty optional with the reason
 * in the caller's error string.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace contentgen {

using Json = nlohmann::json;

namespace {

// One step of the lead. It stores no start: that is the sum of the beats before it, so a rest must
// stay in the list to push later notes back.
struct Note {
    std::optional<int> pitch; // MIDI number; nothing for a rest
    double beats = 0;
};

// "C4" is MIDI 60; a sharp "#" or flat "b" follows the letter; "r" rests.
std::optional<int> pitchOf(const std::string& name)
{
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return std::nullopt;
    int pc = steps[name[0] - 'A'];
    std::size_t i = 1;
    // An accidental may carry pc out of 0 to 11, and the octave sum absorbs it: "Cb4" gives 60 - 1
    // = 59, the same as "B3".
    if (name[i] == '#' || name[i] == 'b')
        pc += name[i++] == '#' ? 1 : -1;
    // Exactly one digit must be left. The length test comes first, so "C#", with nothing after the
    // sign, is refused before name[i] is compared.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
        return std::nullopt;
    return 12 * (name[i] - '0' + 1) + pc;
}

// Reads words up to the first bad one, which fails the whole phrase. Blank text is no failure: it
// gives an empty list.
std::optional<std::vector<Note>> phraseOf(const std::string& text, std::string& error)
{
    std::vector<Note> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        const auto colon = word.find(':');
        Note n;
        const std::string name = word.substr(0, colon);
        if (colon == std::string::npos) {
            error = "a note is NAME:BEATS, not " + word;
            return std::nullopt;
        }
        try {
            n.beats = std::stod(word.substr(colon + 1));
        } catch (const std::exception&) {
            n.beats = 0;
        }
        // The negated form also refuses NaN, which std::stod can return and `n.beats <= 0` would
        // let through.
        if (!(n.beats > 0) || n.beats > 16) {
            error = "a note lasts more than 0 and at most 16 beats: " + word;
            return std::nullopt;
        }
        if (name != "r") {
            n.pitch = pitchOf(name);
            if (!n.pitch) {
                error = "not a note name: " + word;
                return std::nullopt;
            }
        }
        out.push_back(n);
    }
    return out;
}

double frequency(int pitch)
{
    return 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
}

// One period's value at phase p (0..1) of the named wave; the square keeps three odd partials, so
// it buzzes without aliasing.
double wave(const std::string& kind, double p)
{
    const double a = 2 * std::numbers::pi * p;
    // The floor folds p into -0.5 to 0.5, so the triangle starts at its peak: 1 at p = 0, 0 at
    // 0.25, -1 at 0.5.
    if (kind == "triangle")
        return 1 - 4 * std::abs(p - std::floor(p + 0.5));
    if (kind == "square")
        return (std::sin(a) + std::sin(3 * a) / 3 + std::sin(5 * a) / 5) * 0.8;
    return std::sin(a);
}

// Adds one note into the ring: attack, a gentle decay to the sustain level, and a release after
// its written length that may run past the end of the ring into its start.
void addNote(std::vector<float>& ring, std::size_t start, std::size_t length, int pitch, double level,
             const std::string& kind, double attack, double release)
{
    const double f = frequency(pitch);
    const std::size_t a = static_cast<std::size_t>(attack * MUSIC_RATE);
    const std::size_t r = static_cast<std::size_t>(release * MUSIC_RATE);
    const std::size_t total = length + r;
    for (std::size_t i = 0; i < total; ++i) {
        double env = 0;
        if (i < a)
            env = static_cast<double>(i) / static_cast<double>(a);
        else if (i < length)
            env = 0.75 + 0.25 * std::exp(-static_cast<double>(i - a) / (0.25 * MUSIC_RATE));
        else {
            // For a note longer than its attack, the release starts from the level the decay has
            // reached at `length`, so the envelope does not jump there.
            const double at = i < a ? static_cast<double>(i) / static_cast<double>(a)
                                    : 0.75 + 0.25 * std::exp(-static_cast<double>(length - a) / (0.25 * MUSIC_RATE));
            const double x = static_cast<double>(i - length) / static_cast<double>(r);
            env = at * (1 - x) * (1 - x);
        }
        // The phase counts from the note's own start, not from the ring position, so a note that
        // wraps goes on without a break.
        const double phase = std::fmod(f * static_cast<double>(i) / MUSIC_RATE, 1.0);
        // Voices add up, and the modulus carries a tail round to the start: in a ring of 1000,
        // start 900 with i = 150 lands on 50. The ring must not be empty.
        ring[(start + i) % ring.size()] += static_cast<float>(level * env * wave(kind, phase));
    }
}

} // namespace

std::optional<std::vector<std::int16_t>> renderMusic(const Json& piece, std::string& error)
{
    try {
        const double bpm = piece.at("bpm").get<double>();
        const int perBar = piece.value("beatsPerBar", 4);
        if (!(bpm >= 40 && bpm <= 240) || perBar < 2 || perBar > 8) {
            error = "bpm runs from 40 to 240 and a bar holds 2 to 8 beats";
            return std::nullopt;
        }
        std::vector<std::vector<int>> chords;
        for (const Json& c : piece.at("chords")) {
            std::vector<int> tones;
            std::istringstream in(c.get<std::string>());
            std::string name;
            while (in >> name) {
                auto p = pitchOf(name);
                if (!p) {
                    error = "not a chord tone: " + name;
                    return std::nullopt;
                }
                tones.push_back(*p);
            }
            // The bass line reads tones.front(), so a chord needs at least one tone.
            if (tones.empty()) {
                error = "an empty chord";
                return std::nullopt;
            }
            chords.push_back(tones);
        }
        std::vector<Note> lead;
        for (const Json& name : piece.at("form")) {
            const std::string key = name.get<std::string>();
            if (!piece.at("phrases").contains(key)) {
                error = "the form names no phrase " + key;
                return std::nullopt;
            }
            auto notes = phraseOf(piece.at("phrases").at(key).get<std::string>(), error);
            if (!notes)
                return std::nullopt;
            double beats = 0;
            for (const Note& n : *notes)
                beats += n.beats;
            // The comparison is exact. Halves and quarters add up without error, but three notes
            // of 0.333 make 0.999 and the phrase is refused. Whole bars keep the phrases in step
            // with the chords, which change once a bar.
            if (std::fmod(beats, perBar) != 0) {
                error = "phrase " + key + " lasts " + std::to_string(beats) + " beats, not whole bars";
                return std::nullopt;
            }
            lead.insert(lead.end(), notes->begin(), notes->end());
        }
        double totalBeats = 0;
        for (const Note& n : lead)
            totalBeats += n.beats;
        const double beatSeconds = 60 / bpm;
        const double seconds = totalBeats * beatSeconds;
        const double minSeconds = piece.value("minSeconds", 60.0);
        if (seconds < minSeconds || chords.empty()) {
            error = "the piece lasts " + std::to_string(seconds) + " s, at least " + std::to_string(minSeconds) +
                    " s with a chord progression";
            return std::nullopt;
        }
        // Turns an absolute beat into a sample index. Lengths are differences of two such
        // positions, so rounding does not build up over the piece. At 100 bpm, beat 1 is sample
        // 13230.
        auto at = [&](double beat) { return static_cast<std::size_t>(std::llround(beat * beatSeconds * MUSIC_RATE)); };
        std::vector<float> ring(at(totalBeats), 0.0f);
        const std::string leadWave = piece.value("lead", std::string("triangle"));
        const double leadLevel = piece.value("leadLevel", 0.30), padLevel = piece.value("padLevel", 0.10),
                     bassLevel = piece.value("bassLevel", 0.22);
        double beat = 0;
        for (const Note& n : lead) {
            // The 0.06 is in beats, the attack and release are in seconds. At 100 bpm the lead
            // lets go 794 samples early, and its release still sounds into the next note.
            if (n.pitch)
                addNote(ring, at(beat), at(beat + n.beats) - at(beat) - at(0.06), *n.pitch, leadLevel, leadWave, 0.012,
                        0.18);
            beat += n.beats;
        }
        // The progression, one chord a bar, cycled over the piece: a pad and the root below it.
        const int bars = static_cast<int>(totalBeats / perBar);
        const int bassEvery = piece.value("bassEvery", 2);
        for (int b = 0; b < bars; ++b) {
            const auto& tones = chords[static_cast<std::size_t>(b) % chords.size()];
            const double s = b * perBar;
            for (int t : tones)
                addNote(ring, at(s), at(s + perBar) - at(s), t, padLevel, "sine", 0.25, 0.45);
            // The bass plays the chord's first tone an octave down, so the order of the tones in
            // the text matters: "C3 E3 G3" gives 48 - 12 = 36.
            for (int k = 0; k < perBar; k += bassEvery)
                addNote(ring, at(s + k), at(s + k + bassEvery) - at(s + k) - at(0.1), tones.front() - 12, bassLevel,
                        "triangle", 0.01, 0.12);
        }
        float peak = 0;
        for (float v : ring)
            peak = std::max(peak, std::abs(v));
        // The loudest sample lands on 0.7 of full scale, so the level settings only decide the
        // balance between the voices. Silence gets a gain of 0 instead of a division by zero.
        const double gain = peak > 0 ? 0.7 / peak : 0;
        std::vector<std::int16_t> out(ring.size());
        for (std::size_t i = 0; i < ring.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::lround(std::clamp(ring[i] * gain, -1.0, 1.0) * 32767));
        return out;
    } catch (const Json::exception& e) {
        error = std::string("a piece has bpm, chords, phrases and form: ") + e.what();
        return std::nullopt;
    }
}

std::string wavBytes(const std::vector<std::int16_t>& samples, int rate)
{
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The bytes after this field, samples aside: 4 for "WAVE", 8 + 16 for the format chunk and 8
    // for the header of the data chunk.
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out += "data";
    u32(data);
    for (std::int16_t s : samples)
        u16(static_cast<std::uint16_t>(s));
    return out;
}

} // namespace contentgen
