#pragma once

#include "norva/core/Table.h"
#include "norva/event/EventDispatcher.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace norva {

// The one holder of the current theme table: the built-in default theme, into which the game's
// skin theme is merged entry by entry at start-up. A widget fetches its entry once, when it is
// built; nothing reacts to "themeChanged", so only widgets built after a change see it.
class ThemeManager : public EventDispatcher {
public:
    static constexpr const char* EVENT_THEME_CHANGED = "themeChanged";
    // The style keys whose values are drawable classes ("NinePatch" or "Sprite", or the data-only
    // reader's references to them, in skin files).
    static constexpr const char* CLASS_KEYS[] = {"skinClass",    "activeSkinClass", "backgroundSkinClass",
                                                 "barSkinClass", "maskSkinClass",   "cursorSkinClass"};

    static ThemeManager& get();
    // The manager as the services make it: holding the default theme.
    static std::shared_ptr<ThemeManager> makeWithDefaultTheme();
    std::string className() const override { return "ThemeManager"; }

    // A theme table, or the path of a theme file (read as data); an unreadable path leaves the
    // theme. "themeChanged" when the theme differs.
    void setTheme(const Value& theme);
    const TablePtr& getTheme() const { return m_theme; }
    // The entry of that name, or nothing.
    TablePtr getComponentTheme(std::string_view name) const;
    // Sets one entry; "themeChanged".
    void addUserSkin(std::string_view name, const TablePtr& entry);
    // Each entry of the table replaces the current theme's entry of that name as a whole, its
    // class names made classes; then "themeChanged" once. Anything but a table does nothing.
    void addUserTheme(const Value& theme);

    // How theme files are read (the data-only reader); none reads nothing.
    using FileReader = std::function<std::optional<Value>(const std::string& path)>;
    static void setFileReader(FileReader reader);
    [[nodiscard]] static std::optional<Value> readThemeFile(const std::string& path);

private:
    static TablePtr withClasses(const TablePtr& entry);
    TablePtr m_theme;
};

} // namespace norva
