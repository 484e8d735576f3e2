#pragma once

namespace norva {

// The registry of the radio buttons, by radio group id. Panels and radio button groups take
// their ids from one process-wide counter that starts at 10000, so the first id is 10001.
class RadioButtonManager {
public:
    // The next id of the counter.
    static double generalPanelGroupId();
    static void resetForTests();
};

} // namespace norva
