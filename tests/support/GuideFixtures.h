#pragma once

#include "norva/core/Table.h"

namespace testing_support {

// The tutorial windows' theme entries, until the game's skin brings them: "PanelBlack" (a
// half-transparent black sheet), "PanelCircle" (an empty marker), "PanelStoryName2" and
// "PanelStoryText2" (the speaker's name plate and bubble), over the default theme's pictures.
norva::TablePtr guideTheme();
void addGuideTheme();
// The fixture "story" text style: the system font at 22 points in dark brown.
void registerStoryTextStyle();

} // namespace testing_support
