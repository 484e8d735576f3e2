#pragma once

#include <functional>
#include <string>

namespace velkin {

// What the patcher shows while it works: the tip line and the exception state (a failure that
// ends the patcher; the next touch ends the application). Until the patcher screen exists
// this is the seam the lookups and retries talk to: it logs, and observers (the screen, tests)
// hear every call.
class PatchUI {
public:
    static PatchUI& get();

    void setTip(const std::string& text);
    void onException(const std::string& text);
    bool inException() const { return m_inException; }

    void setTipObserver(std::function<void(const std::string&)> fn) { m_tipObserver = std::move(fn); }
    void setExceptionObserver(std::function<void(const std::string&)> fn) { m_exceptionObserver = std::move(fn); }

private:
    bool m_inException = false;
    std::function<void(const std::string&)> m_tipObserver;
    std::function<void(const std::string&)> m_exceptionObserver;
};

} // namespace velkin
