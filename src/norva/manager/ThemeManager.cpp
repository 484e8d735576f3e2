/*
 * Holds the current theme as one shared table and changes it either as a whole, through setTheme,
 * or entry by entry. Theme files come in through a replaceable reader, with the resource manager
 * as the fallback. Skins added by the user pass through withClasses first, which swaps class names
 * for class values in a copy, and the change event goes out after the table is updated.
 */
#include "norva/manager/ThemeManager.h"

#include "norva/core/Services.h"
#include "norva/display/DisplayClass.h"
#include "norva/gui/Theme.h"
#include "norva/lang/os.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/DataLiteral.h"
#include "norva/util/Logger.h"

namespace norva {

namespace {

ThemeManager::FileReader& fileReader()
{
    static ThemeManager::FileReader r;
    return r;
}

} // namespace

std::shared_ptr<ThemeManager> ThemeManager::makeWithDefaultTheme()
{
    auto m = std::make_shared<ThemeManager>();
    m->setTheme(Value(makeDefaultTheme()));
    return m;
}

ThemeManager& ThemeManager::get()
{
    return Services::get<ThemeManager>();
}

void ThemeManager::setFileReader(FileReader reader)
{
    fileReader() = std::move(reader);
}

std::optional<Value> ThemeManager::readThemeFile(const std::string& path)
{
    if (fileReader())
        return fileReader()(path);
    // A missing file reads as nothing quietly; one that is there but does not read (cut short,
    // say) reads as nothing too, and the log says which file and why.
    const std::string file = os::dataFilePath(path);
    auto text = ResourceManager::get().readFile(file);
    if (!text)
        return std::nullopt;
    std::string why;
    auto value = parseDataFile(*text, &why);
    if (!value || !value->isTable()) {
        Logger::error("ThemeManager: the theme file " + file + " does not read, the theme stays as it was: " +
                      (value ? std::string("it holds no table") : why));
        return std::nullopt;
    }
    return value;
}

void ThemeManager::setTheme(const Value& theme)
{
    TablePtr table;
    if (theme.isString()) {
        auto read = readThemeFile(theme.asString());
        if (!read || !read->isTable())
            return;
        table = read->asTable();
    } else {
        table = theme.asTable();
    }
    // Tables are compared by identity, not by content: a second table with equal entries still
    // counts as a change, while setting the held table again raises no event.
    if (!table || table == m_theme)
        return;
    m_theme = table;
    dispatchEvent(std::string_view(EVENT_THEME_CHANGED));
}

TablePtr ThemeManager::getComponentTheme(std::string_view name) const
{
    return m_theme ? m_theme->get(name).asTable() : nullptr;
}

// Needs a theme to be held already, as makeWithDefaultTheme arranges, because the entry is written
// straight into that table.
void ThemeManager::addUserSkin(std::string_view name, const TablePtr& entry)
{
    m_theme->set(name, Value(withClasses(entry)));
    dispatchEvent(std::string_view(EVENT_THEME_CHANGED));
}

TablePtr ThemeManager::withClasses(const TablePtr& entry)
{
    if (!entry)
        return entry;
    // A copy: the class names of the caller's table stay names.
    auto out = entry->deepCopy();
    // Looks exactly one level down, at the tables inside the entry: in {normal = {skinClass =
    // "Sprite"}} the name under normal is converted, while a skinClass directly in the entry is
    // passed over. A value that fromValue cannot resolve stays as it was.
    out->forEach([](const Value&, const Value& state) {
        const TablePtr& styles = state.asTable();
        if (!styles)
            return;
        for (const char* key : CLASS_KEYS) {
            const Value& v = styles->get(key);
            if (v.isString() || v.isObject())
                if (auto cls = DisplayClass::fromValue(v))
                    styles->set(key, Value(cls));
        }
    });
    return out;
}

void ThemeManager::addUserTheme(const Value& theme)
{
    const TablePtr& t = theme.asTable();
    if (!theme.isTable() || !t)
        return;
    t->forEach([&](const Value& name, const Value& entry) {
        // Entries that are not tables are stored unchanged, and entries the new table does not
        // name keep their current value.
        m_theme->set(name, entry.isTable() ? Value(withClasses(entry.asTable())) : entry);
    });
    dispatchEvent(std::string_view(EVENT_THEME_CHANGED));
}

} // namespace norva
