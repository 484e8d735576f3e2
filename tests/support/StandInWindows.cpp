#include "support/StandInWindows.h"

namespace testing_support {

namespace {

class StandIn : public velkin::GameWindow {
public:
    explicit StandIn(std::shared_ptr<OpenedWindow> rec) : m_rec(std::move(rec)) {}
    void buildUI(const std::vector<norva::Value>& args) override { m_rec->args = args; }
    void setPriority(double p) override { m_rec->priority = p; }
    void hide() override { m_rec->hidden = true; }
    void setInAnim() override { m_rec->slidIn = true; }

private:
    std::shared_ptr<OpenedWindow> m_rec;
};

} // namespace

StandInWindows::StandInWindows(const std::vector<std::string>& classes) : m_classes(classes)
{
    for (const auto& cls : classes) {
        auto opened = m_opened;
        auto windows = m_windows;
        velkin::registerWindowClass(cls, [opened, windows, cls](const norva::Params& params) {
            auto rec = std::make_shared<OpenedWindow>();
            rec->windowClass = cls;
            if (params)
                rec->scene = params->get("scene").asObject();
            opened->push_back(rec);
            auto w = std::make_shared<StandIn>(rec);
            windows->push_back(w);
            return w;
        });
    }
}

StandInWindows::~StandInWindows()
{
    for (const auto& cls : m_classes)
        velkin::unregisterWindowClass(cls);
}

std::vector<std::string> StandInWindows::classes() const
{
    std::vector<std::string> out;
    for (const auto& w : *m_opened)
        out.push_back(w->windowClass);
    return out;
}

} // namespace testing_support
