#pragma once

#include "norva/display/Scene.h"
#include "norva/gui/Button.h"
#include "norva/gui/Joystick.h"
#include "norva/gui/PageMark.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ProgressBar.h"
#include "norva/gui/Slider.h"
#include "norva/gui/View.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/gui/ext/RadioButton.h"
#include "norva/gui/ext/RadioButtonGroup.h"
#include "norvaExt/component/CheckBox.h"
#include "norvaExt/component/EditBox.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A scene showing one of each widget on one view over the 960 × 640 view, for the gallery's
// end-to-end test and the screenshot. It needs the default theme plus addGalleryTheme() and the
// fixture text styles (registerFixtureTextStyles()).
//
// Places (view points, top-left corner and size):
//   button      (30, 30) 180 × 60 "Press"        buttonEx   (240, 20) 180 × 80 "Go" + info icon
//   editBox     (450, 30) 240 × 60               checkBox   (30, 130) 220 × 60 "Check me"
//   radioPanel  (270, 120) 420 × 80 holding radios[0..2] 120 × 60 at (10, 10), (150, 10), (290, 10)
//   bar         (30, 230) 300 × 30, 3 of 10      maskBar    (350, 230) 160 × 30, 1 of 4
//   clipBar     (530, 230) 160 × 30, 1 of 2      slider     (30, 300) 300 wide
//   pageMark    (350, 304), 5 pages, page 2      group      (30, 360) 400 × 60, A B C (ids 1..3)
//   joystick    (480, 340) 128 × 128
// The column right of x = 720 and the strip below y = 480 are left free for more widgets.
//
// Every widget event of interest lands in `events` as "<name>.<type>", with the event's detail
// after a colon where it has one ("edit.textChanged:hello", "check.checkChanged:true",
// "slider.sliderChanged:0.5", "group.buttonSelected:2", "stick.stickChanged:right:true").
class WidgetGallery : public norva::Scene {
public:
    static std::shared_ptr<WidgetGallery> create();

    // Records the given event types of a widget under the label.
    void record(const std::shared_ptr<norva::EventDispatcher>& widget, const std::string& label,
                std::initializer_list<const char*> types);
    // The centre of an object in view points.
    static std::pair<double, double> centreOf(const norva::DisplayObject& o);

    std::shared_ptr<norva::View> view;
    norva::ButtonPtr button;
    norva::ButtonExPtr buttonEx;
    std::shared_ptr<norva::EditBox> editBox;
    std::shared_ptr<norva::CheckBox> checkBox;
    std::shared_ptr<norva::Panel> radioPanel;
    std::array<norva::RadioButtonPtr, 3> radios;
    std::shared_ptr<norva::ProgressBar> bar, maskBar, clipBar;
    std::shared_ptr<norva::Slider> slider;
    std::shared_ptr<norva::PageMark> pageMark;
    std::shared_ptr<norva::RadioButtonGroup> group;
    std::shared_ptr<norva::Joystick> joystick;
    std::vector<std::string> events;

protected:
    void onCreate(const norva::Params& params) override;
    // Builds the widgets on `view`; a gallery of more widgets calls it first and adds its own.
    virtual void build();
};

} // namespace testing_support
