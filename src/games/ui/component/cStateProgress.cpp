/*
 * Shows power as a bar with a countdown. The value list holds current power, maximum and seconds
 * left, in that order. refreshValues draws it and starts or stops the timer; tick works on the
 * shared base info instead and, when a period ends, feeds a new list through setValues, which
 * leads back to refreshValues.
 */
#include "games/ui/component/cStateProgress.h"

#include "games/globals/GameConst.h"
#include "games/globals/UserData.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "util/Utils.h"

#include <algorithm>
#include <cmath>

namespace velkin {

using norva::Table;
using norva::Value;

double powerRestoreTime()
{
    return constNumber("power_RESTORE_TIME", 600);
}

double powerRestoreValue()
{
    return constNumber("power_RESTORE_VALUE", 1);
}

namespace {

std::string clockText(double seconds)
{
    // Part seconds are dropped: 61.7 is shown as 61 seconds.
    return gFormatTimeBySec(static_cast<long long>(std::floor(seconds)));
}

} // namespace

void cStateProgress::createChildren()
{
    cStateBase::createChildren();
    progressBar = cLifeBar::create(Table::record({{"themeName", "ProgressBarLife"}}));
    componentBg->addChild(progressBar);
    progressBar->setSize(BAR_W, BAR_H);
    progressBar->setValue(100, 100);
    panelTime = norva::Panel::create(Table::record({{"themeName", "PanelTime"}}));
    leftComponent->addChild(panelTime);
    panelTime->setSize(TIME_W, TIME_H);
    lblTime = componentKit::makeDigitLabel(*this);
    if (!lblTime)
        lblTime = norva::TextLabelBmp::create();
    panelTime->addChild(lblTime);
    lblTime->setSize(TIME_W, TIME_H);
    lblTime->setPos(0, 0);
    lblTime->setAlign("left", "center");
    lblTime->setCharSpacing(-2);
    lblTime->setText(Value("10:00"));
    // Replaces the width set by the base. The middle is then 248 - 50 - 70 = 128.
    Component::setSize(BOX_W, DEFAULT_H);
}

void cStateProgress::updateLayout()
{
    cStateBase::updateLayout();
    const double h = getStoredHeight();
    // The bar is wider than the middle, so it starts at 50 + (128 - 144) / 2 = 42 and reaches 8
    // into both side cells.
    if (progressBar)
        progressBar->setPos(middleX() + (middleW() - BAR_W) / 2, (h - BAR_H) / 2);
    if (panelTime)
        panelTime->setPos((LEFT_W - TIME_W) / 2, h - TIME_H);
}

void cStateProgress::refreshValues()
{
    if (!progressBar)
        return;
    const double current = componentKit::numberOf(getValue(1)).value_or(0);
    const double max = componentKit::numberOf(getValue(2)).value_or(0);
    progressBar->setValue(current, max);
    if (!timer) {
        timer = plat::Timer::create();
        timer->setMode(plat::Timer::Mode::Loop);
        timer->setSpan(1);
        std::weak_ptr<cStateProgress> weak = std::static_pointer_cast<cStateProgress>(shared_from_this());
        timer->setSpanListener([weak](plat::Timer&, double) {
            if (auto self = weak.lock())
                self->tick();
        });
    }
    // A countdown already under way is not started again by a refresh.
    if (!timer->isBusy())
        timer->start();
    // Also true for an empty list, where both are 0. Entry 3 is set to a whole period, so the
    // label shows the full time while the box is full.
    if (current >= max) {
        timer->stop();
        values->set(Value(3), Value(powerRestoreTime()));
    }
    if (lblTime)
        lblTime->setText(Value(clockText(componentKit::numberOf(getValue(3)).value_or(0))));
}

void cStateProgress::tick()
{
    const auto info = gfGetBaseInfo();
    // Without the base info or its countdown this firing changes nothing, and the timer runs on.
    if (!info || !info->has("powerNextTime"))
        return;
    double next = componentKit::numberOf(info->get("powerNextTime")).value_or(0) - 1;
    info->set("powerNextTime", Value(next));
    if (lblTime)
        lblTime->setText(Value(clockText(next)));
    // From 1 the count reaches 0 and the restore follows in the same firing.
    if (next > 0)
        return;
    // The new period and power are set at once, without waiting for a reply.
    reqMsgFunc_getPowerRestore();
    next = powerRestoreTime();
    info->set("powerNextTime", Value(next));
    const double max = componentKit::numberOf(info->get("powerMax")).value_or(0);
    const double current = componentKit::numberOf(info->get("powerCur")).value_or(0);
    // With a restore of 1 and a maximum of 5, 4 becomes 5. Power already above it, say 7, stays 7
    // and is not cut to 5.
    const double restored = std::min(current + powerRestoreValue(), std::max(current, max));
    info->set("powerCur", Value(restored));
    // If the maximum is reached, this call stops the timer from within its own firing.
    setValues(Table::list({Value(restored), Value(max), Value(next)}));
}

void cStateProgress::dispose()
{
    if (isDisposed())
        return;
    // Stopped and unhooked first, since timer is a public shared pointer and another holder could
    // keep it alive.
    if (timer) {
        timer->stop();
        timer->setSpanListener(nullptr);
        timer.reset();
    }
    progressBar.reset();
    panelTime.reset();
    lblTime.reset();
    cStateBase::dispose();
}

} // namespace velkin
