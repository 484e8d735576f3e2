#include "patcher/PatchUI.h"

#include "norva/util/Logger.h"

#include <memory>

namespace velkin {

namespace {
std::unique_ptr<PatchUI>& instance()
{
    static std::unique_ptr<PatchUI> p;
    return p;
}
} // namespace

PatchUI& PatchUI::get()
{
    if (!instance())
        instance() = std::make_unique<PatchUI>();
    return *instance();
}

void PatchUI::resetForTests()
{
    instance().reset();
}

void PatchUI::setTip(const std::string& text)
{
    norva::Logger::info("PatchUI", "tip:", text);
    if (m_tipObserver)
        m_tipObserver(text);
}

void PatchUI::onException(const std::string& text)
{
    m_inException = true;
    norva::Logger::error("PatchUI", "exception:", text);
    if (m_exceptionObserver)
        m_exceptionObserver(text);
}

} // namespace velkin
