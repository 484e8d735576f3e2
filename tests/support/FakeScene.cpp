/*
 * Logs each lifecycle event under its name in quotes, which sets it apart from the handler calls
 * in the same log.
 */
#include "support/FakeScene.h"

namespace testing_support {

void FakeScene::listenToLifecycle()
{
    for (const char* type : {EVENT_CREATE, EVENT_START, EVENT_RESUME, EVENT_PAUSE, EVENT_STOP, EVENT_DESTROY,
                             EVENT_LOADING, EVENT_ENTER_FRAME}) {
        std::string t = type;
        addEventListener(type, norva::EventCallback([this, t](norva::Event&) { record("\"" + t + "\""); }));
    }
}

} // namespace testing_support
