#pragma once

#include "platform/Attr.h"
#include "platform/Curve.h"
#include "platform/Timer.h"

#include <functional>
#include <memory>
#include <vector>

namespace plat {

// A timer that drives attributes from curves: at every step (and at every span end, with the
// boundary time) each link sets its target's attribute to its curve's value at the timer's
// time. Adding a link sets the span to the length of the longest linked curve; a span set
// afterwards holds until the next link is added. Links added or cleared by a sink while the
// links are being applied take effect when that pass is over.
class Animator : public Timer {
public:
    static std::shared_ptr<Animator> create();
    std::string className() const override { return "Animator"; }

    // Links a scalar curve to one attribute of a target; the target must implement AttrTarget
    // (others are ignored) and is held weakly: a gone target is skipped.
    void addAttrLink(const std::shared_ptr<AnimCurve>& curve, const std::shared_ptr<Object>& target, Attr attr);
    // Links a scalar curve to a function of our own.
    void addLink(const std::shared_ptr<AnimCurve>& curve, std::function<void(double)> sink);
    void clearLinks();
    std::size_t linkCount() const { return m_links.size() + m_pendingLinks.size(); }

    // Applies every link at the given time at once (used when a run is set up).
    void apply(double time);

protected:
    Animator() = default;
    void onTimeChanged(double time) override { apply(time); }

private:
    struct Link {
        std::shared_ptr<AnimCurve> curve;
        std::weak_ptr<Object> target;
        AttrTarget* attrTarget = nullptr;
        Attr attr = Attr::LocX;
        std::function<void(double)> sink;
    };
    void addLinkEntry(Link link);
    void spanToLongestCurve();

    std::vector<Link> m_links;
    std::vector<Link> m_pendingLinks;
    bool m_applying = false;
    bool m_clearPending = false;
};

} // namespace plat
