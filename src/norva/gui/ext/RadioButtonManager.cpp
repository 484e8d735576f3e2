/*
 * Keeps lists of weak button references under their group ids and switches buttons on and off by
 * group. Buttons are filed under the id they carry at the time of the call, so a button must be
 * removed before its id changes and added after. Walks use a copy made of strong references, and
 * inGroup checks each member again when its turn comes.
 */
#include "norva/gui/ext/RadioButtonManager.h"

#include "norva/gui/PanelGroupId.h"
#include "norva/gui/ext/RadioButton.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <map>

namespace norva {

namespace {

using Members = std::vector<std::weak_ptr<RadioButton>>;

std::map<double, Members>& registry()
{
    static std::map<double, Members> r;
    return r;
}

// Mode and id are read from the button and not from the list, since a listener may have changed
// them after the list was copied.
bool inGroup(const RadioButton& b, double groupId)
{
    return !b.isDisposed() && b.getMode() == RadioButton::MODE_RADIO && b.getGroupId() == groupId;
}

} // namespace

double RadioButtonManager::generalPanelGroupId()
{
    return panelGroupId::next();
}

void RadioButtonManager::addRadioButton(const std::shared_ptr<RadioButton>& button)
{
    if (!button)
        return;
    Members& group = registry()[button->getGroupId()];
    // Entries of destroyed buttons are dropped here, so a group that buttons keep joining does not
    // pile them up.
    std::erase_if(group, [](const std::weak_ptr<RadioButton>& w) { return w.expired(); });
    for (const auto& w : group)
        if (w.lock() == button)
            return;
    group.push_back(button);
}

void RadioButtonManager::removeRadioButton(const RadioButton& button)
{
    auto it = registry().find(button.getGroupId());
    if (it == registry().end())
        return;
    std::erase_if(it->second, [&](const std::weak_ptr<RadioButton>& w) {
        auto b = w.lock();
        return !b || b.get() == &button;
    });
    // An emptied group loses its map entry, so ids that are no longer used do not collect.
    if (it->second.empty())
        registry().erase(it);
}

std::vector<std::shared_ptr<RadioButton>> RadioButtonManager::getGroup(double groupId)
{
    std::vector<std::shared_ptr<RadioButton>> out;
    // Looks the id up without creating an entry, so asking for an unknown group leaves the
    // registry as it was.
    auto it = registry().find(groupId);
    if (it == registry().end())
        return out;
    for (const auto& w : it->second)
        if (auto b = w.lock(); b && !b->isDisposed())
            out.push_back(b);
    return out;
}

void RadioButtonManager::onButtonActive(const std::shared_ptr<RadioButton>& button)
{
    if (!button)
        return;
    const double groupId = button->getGroupId();
    // With A, B and C in the group and A activated, a listener that moves C elsewhere while B is
    // handled makes inGroup fail for C, which keeps its state.
    for (const auto& other : getGroup(groupId))
        if (other != button && inGroup(*other, groupId))
            other->setActived(false);
    // Comes last, and is skipped if the button was disposed during the walk.
    if (!button->isDisposed())
        button->setActived(true);
}

void RadioButtonManager::setGroupActived(double groupId, bool flag)
{
    for (const auto& b : getGroup(groupId))
        if (inGroup(*b, groupId))
            b->setActived(flag);
}

std::vector<std::shared_ptr<RadioButton>> RadioButtonManager::getActivedButton(double groupId)
{
    auto group = getGroup(groupId);
    std::erase_if(group, [](const std::shared_ptr<RadioButton>& b) { return !b->isActived(); });
    return group;
}

void RadioButtonManager::printRadioButtons()
{
    Logger::debug("RadioButtonManager", "groups:", static_cast<double>(registry().size()));
    for (const auto& [id, group] : registry()) {
        std::string names;
        for (const auto& w : group) {
            auto b = w.lock();
            if (!b)
                continue;
            names += (names.empty() ? "" : ", ") + b->getName().value_or(b->className());
            if (b->isActived())
                names += " (active)";
        }
        Logger::debug("RadioButtonManager", "group", id, names);
    }
}

// Buttons that are still alive keep their group id but are in no list until they are added again.
void RadioButtonManager::resetState()
{
    panelGroupId::reset();
    registry().clear();
}

} // namespace norva
