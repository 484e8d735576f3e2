/*
 * Plays a story dialogue one server step at a time. buildUI parks both speakers outside the view;
 * from then on a tap goes to onClickPanel, which hurries what is still showing or asks for the
 * next step, and the answer comes back through nextMsg, which hands a spoken line to setHead.
 * waitServer is set by the request and cleared by the answer, so a tap sends no second request
 * meanwhile. isClose is set by closeView and turns later taps and messages away. panelAnim holds
 * the current slide: a speaker's entry, or at the end the joint exit.
 */
#include "games/ui/window/wStoryNew.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using norva::Table;
using norva::Value;
namespace Log = norva::Log;

namespace {

// A field left out of the step reads as an empty string; a value that is neither string nor nil
// goes through toText.
std::string textOf(const Value& v)
{
    return v.isString() ? v.asString() : v.isNil() ? std::string() : norva::toText(v);
}

} // namespace

void wStoryNew::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wStoryNew>(selfWindow());
    setListeners({{MSG_NEXT_STORY, norva::MsgHandler::method(self, &wStoryNew::nextMsg)}});
    startProcMsg();
}

void wStoryNew::buildUI(const Args& args)
{
    wBase::buildUI();
    missionID = args.missionId;
    storyState = args.state;
    callback = args.callback.value_or(Value());

    panelBg = norva::Panel::create(Table::record({{"themeName", Value(bgThemeName)}}));
    addChild(panelBg);
    panelBg->setSize(VIEW_W, VIEW_H);
    panelBg->setPos(0, 0);
    // The window holds the panel and the panel holds this callback, so an owning pointer here
    // would close a cycle and keep the window alive.
    std::weak_ptr<wStoryNew> weak = std::static_pointer_cast<wStoryNew>(selfWindow());
    panelBg->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event&) {
                                  if (auto self = weak.lock(); self && !self->isDisposed())
                                      self->onClickPanel();
                              }));

    storyLeft = cStory::create(Table::record({{"direction", Value(STORY_DIRECTION_LEFT)}}));
    storyRight = cStory::create(Table::record({{"direction", Value(STORY_DIRECTION_RIGHT)}}));
    addChild(storyLeft);
    addChild(storyRight);
    storyLeft->setPos(LEFT_OUT_X, SPEAKER_Y);
    storyRight->setPos(VIEW_W + RIGHT_OUT_DX, SPEAKER_Y);
    storyLeft->hideText();
    storyRight->hideText();
}

std::shared_ptr<cStory> wStoryNew::speaker(const std::string& side) const
{
    if (side == "left")
        return storyLeft;
    if (side == "right")
        return storyRight;
    return nullptr;
}

Value wStoryNew::nextMsg(norva::Args args)
{
    if (isClose)
        return Value();
    const Value line = args.size() > 0 ? args[0] : Value();
    // Only a line or nothing (the end) is a story step; anything else would end the story early.
    if (!line.isNil() && !line.isTable()) {
        Log::w("wStoryNew:", MSG_NEXT_STORY, "with a payload that is no story line, dropped:", norva::toText(line));
        return Value();
    }
    // A dropped payload has returned before this point, so the wait for a real step goes on.
    waitServer = false;
    if (const norva::TablePtr& t = line.asTable()) {
        // A reward step moves no speaker and leaves the last line's bubble alone. The wait is
        // already over, so the next tap asks for the step after it.
        if (t->string("cmd") == "reward") {
            if (auto ui = gMgrUI())
                (void)ui->showMsgBoxItem(t->get("p1"));
            return Value();
        }
        setHead(textOf(t->get("p1")), textOf(t->get("p2")), textOf(t->get("p3")), textOf(t->get("p4")));
        return Value();
    }
    // The end is announced before the window closes. If the callback closes the window itself, the
    // closeView below returns at once on isClose.
    norva::MsgManager::get().postMsg(MSG_STORY_END);
    if (callback.isFunction())
        callback();
    closeView();
    return Value();
}

void wStoryNew::setHead(const std::string& side, const std::string& picture, const std::string& name,
                        const std::string& text)
{
    dir = side;
    if (storyLeft)
        storyLeft->hideText();
    if (storyRight)
        storyRight->hideText();
    auto who = speaker(side);
    if (!who) {
        Log::w("wStoryNew: a story line on no side:", side);
        return;
    }
    const bool left = side == "left";
    // Each side remembers its own picture. If left speaks as A, right as B and left as A again,
    // leftHead is still A and the text appears without a slide; left speaking as C slides in
    // afresh.
    std::string& last = left ? leftHead : rightHead;
    who->setHead(picture, name);
    if (picture == last) {
        who->setText(text);
        return;
    }
    last = picture;
    const double fromX = left ? LEFT_OUT_X : VIEW_W + RIGHT_OUT_DX;
    const double toX = left ? LEFT_IN_X : VIEW_W + RIGHT_IN_DX;
    if (panelAnim)
        panelAnim->stop();
    panelAnim = norva::Animation::create(std::static_pointer_cast<norva::DisplayObject>(who));
    // Placed by its top left; the slide moves its location by the same amount.
    const auto loc = who->getLoc();
    const auto pos = who->getPos();
    // seekLoc works on the location, while the targets are top-left positions. With a position of
    // -300 and a location of -200, dx is 100, so the left target becomes 90 + 100 = 190, which
    // puts the top left at 90.
    const double dx = loc[0] - pos.first, dy = loc[1] - pos.second;
    std::weak_ptr<cStory> weakWho = who;
    // The text is set as the last step of the chain, so the bubble stays hidden until the speaker
    // has arrived.
    panelAnim->setPos(fromX, SPEAKER_Y)
        .seekLoc(toX + dx, SPEAKER_Y + dy, loc[2], SLIDE_SECONDS, plat::Ease::EaseIn)
        .callFunc([weakWho, text](norva::Animation&) {
            if (auto s = weakWho.lock(); s && !s->isDisposed())
                s->setText(text);
        });
    panelAnim->play();
}

// One tap does one thing, and the order of the checks decides which: a running slide is sped up, a
// running speaker animation swallows the tap, a busy speaker is stopped, and only an idle one
// leads to a request.
void wStoryNew::onClickPanel()
{
    if (isClose || waitServer)
        return;
    if (panelAnim && panelAnim->isRunning()) {
        panelAnim->setThrottle(SPEED_UP);
        return;
    }
    auto who = speaker(dir);
    if (!who)
        return;
    if (who->isAnimRunning())
        return;
    if (who->isBusy()) {
        who->stop();
        return;
    }
    // Set before the request goes out, so that quick taps cannot ask for two steps.
    waitServer = true;
    reqMsgFunc_missionStory(missionID.asNumber(0), storyState.asNumber(0));
}

void wStoryNew::closeView()
{
    if (isClose)
        return;
    wBase::closeView();
    isClose = true;
    stopProcMsg();
    if (storyLeft)
        storyLeft->hideText();
    if (storyRight)
        storyRight->hideText();
    if (panelAnim)
        panelAnim->stop();
    // Both speakers leave together, each from wherever it stands, so one that never entered simply
    // stays outside.
    std::vector<std::shared_ptr<norva::Animation>> slides;
    for (const auto& [who, x] : {std::pair{storyLeft, LEFT_OUT_X}, std::pair{storyRight, VIEW_W + RIGHT_OUT_DX}}) {
        if (!who)
            continue;
        const auto loc = who->getLoc();
        const auto pos = who->getPos();
        auto slide = norva::Animation::create(std::static_pointer_cast<norva::DisplayObject>(who));
        slide->seekLoc(x + loc[0] - pos.first, SPEAKER_Y + loc[1] - pos.second, loc[2], CLOSE_SECONDS,
                       plat::Ease::EaseIn);
        slides.push_back(slide);
    }
    panelAnim = norva::Animation::create();
    panelAnim->parallel(slides);
    // The window must outlive the exit slide, so disposal waits for its completion.
    playOn(panelAnim, [](wBase& w) { w.dispose(); });
}

void wStoryNew::dispose()
{
    if (isDisposed())
        return;
    // Repeated from closeView because a window can be disposed without having been closed first.
    stopProcMsg();
    if (panelAnim)
        panelAnim->stop();
    panelAnim.reset();
    wBase::dispose();
}

} // namespace velkin
