#pragma once

// The framework extension module, a function module. It holds the `Log` facade through which all
// game code logs (namespace norva::Log) and, with the classes it changes, the one-time extension
// step gfExtendNorvaFramework().

#include "norva/core/Value.h"
#include "norva/util/Logger.h"

#include <functional>
#include <utility>

namespace norva::Log {

inline constexpr const char* ERROR_MARK = "-->-->-->";
inline constexpr const char* WARN_MARK = "--->--->";
inline constexpr const char* DEBUG_MARK = "----->";

// An error line with its marker in front of the values.
template <class... V> void e(V&&... v)
{
    Logger::error(ERROR_MARK, std::forward<V>(v)...);
}
template <class... V> void w(V&&... v)
{
    Logger::warn(WARN_MARK, std::forward<V>(v)...);
}
template <class... V> void d(V&&... v)
{
    Logger::debug(DEBUG_MARK, std::forward<V>(v)...);
}
template <class... V> void i(V&&... v)
{
    Logger::info(std::forward<V>(v)...);
}
// A table block; an absent unsorted flag counts as true, so keys are printed in the table's own
// order unless false is passed.
void t(const Value& value, const Value& name = Value(), const Value& unsorted = Value());
// The text in the console's code page with a line break, straight to standard output, not
// through the logger.
void c(const Value& text);

} // namespace norva::Log

namespace norva {

// The data file of the game's skin theme (read without its extension by the data-only reader).
inline constexpr const char* SKIN_THEME_PATH = "games/r/ui/skins/default/Theme";

// The steps of the extension that belong to classes of other modules: each module fills its
// slot; an empty slot is skipped.
struct ExtensionSeams {
    // The tweened sprite sheet's setVisible and isBusy.
    std::function<void()> extendSpriteSheetTweened;
    // The command animation's dispose (stop, then clear).
    std::function<void()> extendAnimation;
};
ExtensionSeams& extensionSeams();

// Adapts the framework once at start-up, before any game module is loaded or any display
// object other than the bootstrap scene is made; a second call does nothing. The steps, in
// order: math.even, the Log facade and the platform's ease table in place of the short names,
// the panels' group ids, the tweened sheet, the command animation, the tile-map view (its
// setViewSize, setScl and findDataObjectsByName are its own members), the
// layers' letterbox offset, the game's skin theme merged into the widget theme (a missing or
// unreadable file leaves the default theme, silently), the views' layer operations, and the
// process-wide names. Several steps are the changed classes' own behaviour here: the panels,
// the tile-map view, the layers and the views are built that way, and C++ has no names to bind.
void gfExtendNorvaFramework();
bool isFrameworkExtended();
void resetFrameworkExtensionState();
// Adds the extensions' services (the extension step's state, the edit boxes' keyboard owner)
// to the one services list, after the framework's.
void declareExtensionServices();

} // namespace norva
