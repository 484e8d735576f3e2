#pragma once

namespace velkin {

// Offers the window bases, the message boxes, the tip strip, the toast, the loading screen, the
// tab window and the settings and help windows to the window registry; the bootstrap's module
// step binds them.
void wireSmallWindows();

} // namespace velkin
