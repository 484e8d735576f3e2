#include "norvaExt/norvaExtenders.h"

#include "norva/core/Services.h"
#include "norvaExt/component/EditBox.h"
#include "norva/gui/ext/EaseType.h"
#include "norva/lang/string.h"
#include "norva/manager/ThemeManager.h"

#include <cstdio>
#include <string>

namespace norva::Log {

void t(const Value& value, const Value& name, const Value& unsorted)
{
    Logger::printTable(value, name, unsorted.isNil() || unsorted.truthy());
}

void c(const Value& text)
{
    std::string out = lstring::consoleText(toText(text));
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

} // namespace norva::Log

namespace norva {

namespace {
bool g_extended = false;

void run(const std::function<void()>& step)
{
    if (step)
        step();
}
} // namespace

ExtensionSeams& extensionSeams()
{
    static ExtensionSeams s;
    return s;
}

void gfExtendNorvaFramework()
{
    if (g_extended)
        return;
    g_extended = true;
    // math.even and the Log facade are the lmath and Log modules' own.
    Ease::useEngineTable();
    // Panels hand out their group ids themselves.
    const ExtensionSeams& seams = extensionSeams();
    run(seams.extendSpriteSheetTweened);
    run(seams.extendAnimation);
    // The tile-map view has setViewSize, setScl and findDataObjectsByName as its own members.
    // Layers place themselves at the letterbox offset when they are made.
    if (auto skin = ThemeManager::readThemeFile(SKIN_THEME_PATH))
        ThemeManager::get().addUserTheme(*skin);
    // Views switch their layer's touch, priority and scene themselves; C++ binds no names.
}

bool isFrameworkExtended()
{
    return g_extended;
}

void declareExtensionServices()
{
    Services::declare("framework extensions",
                      {ServiceEntry::state("extension step", [] { resetFrameworkExtensionState(); }),
                       ServiceEntry::state("EditBox keyboard", [] { EditBox::resetState(); })});
}

void resetFrameworkExtensionState()
{
    g_extended = false;
    Ease::resetState();
}

} // namespace norva
