#pragma once

// The game's music, rendered from a composition in the sound description: a lead of phrases in a
// form, over a chord progression held as a pad and a bass line, at 22,050 Hz mono 16-bit. The
// piece is rendered into a ring, so the sounds still ringing at its end overlap its start: the
// loop point is as smooth as any other moment.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace contentgen {

constexpr int MUSIC_RATE = 22050;

// The samples of a composition; nothing, with the reason, for a malformed one.
std::optional<std::vector<std::int16_t>> renderMusic(const nlohmann::json& piece, std::string& error);

// A whole WAV file (PCM, mono, 16-bit) of the samples.
std::string wavBytes(const std::vector<std::int16_t>& samples, int rate = MUSIC_RATE);

} // namespace contentgen
