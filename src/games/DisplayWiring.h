#pragma once

namespace velkin {

// Fills the bootstrap's seams of the display and widget modules: its extension step. Called
// once by the entry, before the application starts.
void wireDisplay();

} // namespace velkin
