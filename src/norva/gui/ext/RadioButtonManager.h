#pragma once

#include <memory>
#include <vector>

namespace norva {

class RadioButton;

// The registry of the radio buttons by radio group id, and the group id counter. Panels and
// radio button groups take their ids from one process-wide counter that starts at 10000, so the
// first id is 10001. The registry holds its buttons weakly; a button leaves it when it changes
// its mode or group and when it is disposed.
class RadioButtonManager {
public:
    // The next id of the counter.
    static double generalPanelGroupId();

    // Appends the button to the list of its group (once).
    static void addRadioButton(const std::shared_ptr<RadioButton>& button);
    // Takes the button out of the list of its group.
    static void removeRadioButton(const RadioButton& button);
    // Deactivates every other button of the button's group, then activates the button. The
    // walk goes over a copy of the group, so listeners may dispose or regroup buttons meanwhile;
    // a button that has left the group by its turn is passed over.
    static void onButtonActive(const std::shared_ptr<RadioButton>& button);
    // setActived(flag) on every button of the group in turn.
    static void setGroupActived(double groupId, bool flag);
    // The active buttons of the group.
    static std::vector<std::shared_ptr<RadioButton>> getActivedButton(double groupId);
    // The live buttons of the group, in the order they joined.
    static std::vector<std::shared_ptr<RadioButton>> getGroup(double groupId);
    // Prints the registry to the log.
    static void printRadioButtons();

    // The counter back to 10000 and an empty registry.
    static void resetState();
};

} // namespace norva
