#include "patcher/PatchUI.h"

#include "games/services.h"
#include "norva/core/Guard.h"
#include "norva/core/Services.h"
#include "norva/util/Logger.h"

#include <memory>

namespace velkin {

PatchUI& PatchUI::get()
{
    declareGameServices();
    return norva::Services::get<PatchUI>();
}

void PatchUI::setTip(const std::string& text)
{
    norva::Logger::info("PatchUI", "tip:", text);
    if (m_tipObserver)
        norva::guard("patch screen tip", [&] { m_tipObserver(text); });
}

void PatchUI::onException(const std::string& text)
{
    m_inException = true;
    norva::Logger::error("PatchUI", "exception:", text);
    if (m_exceptionObserver)
        norva::guard("patch screen exception", [&] { m_exceptionObserver(text); });
}

} // namespace velkin
