/*
 * Creates one view, passing it this scene; the returned view is not kept here.
 */
#include "games/scenes/SceneUiTest.h"

#include "norva/gui/View.h"

namespace velkin {

void SceneUiTest::onCreate(const norva::Params&)
{
    norva::View::create(norva::Table::record(
        {{"scene", norva::Value(std::static_pointer_cast<norva::Scene>(shared_from_this()))}}));
}

} // namespace velkin
