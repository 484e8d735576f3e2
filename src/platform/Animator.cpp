/*
 * Evaluates each linked curve at the timer's time and passes the value to a function or to an
 * attribute of a target. The step and direct callers both go through apply(), which walks the
 * links in the order they were added. While it walks, additions and clears are only noted, and
 * they are settled when the walk ends.
 */
#include "platform/Animator.h"

#include "platform/Log.h"

#include <algorithm>

namespace plat {

std::shared_ptr<Animator> Animator::create()
{
    return std::shared_ptr<Animator>(new Animator());
}

void Animator::addAttrLink(const std::shared_ptr<AnimCurve>& curve, const std::shared_ptr<Object>& target, Attr attr)
{
    // The cast pointer is kept beside the weak reference and may be used only while that reference
    // can still be locked.
    auto* attrTarget = dynamic_cast<AttrTarget*>(target.get());
    if (!curve || !attrTarget) {
        logWarn("Animator::addAttrLink: needs a curve and a target with attributes; link ignored");
        return;
    }
    Link link;
    link.curve = curve;
    link.target = target;
    link.attrTarget = attrTarget;
    link.attr = attr;
    addLinkEntry(std::move(link));
}

void Animator::addLink(const std::shared_ptr<AnimCurve>& curve, std::function<void(double)> sink)
{
    if (!curve || !sink) {
        logWarn("Animator::addLink: needs a curve and a function; link ignored");
        return;
    }
    Link link;
    link.curve = curve;
    link.sink = std::move(sink);
    addLinkEntry(std::move(link));
}

void Animator::addLinkEntry(Link link)
{
    // A sink may add links while the list is walked; growing it then would move the very
    // function that is running.
    if (m_applying)
        m_pendingLinks.push_back(std::move(link));
    else
        m_links.push_back(std::move(link));
    spanToLongestCurve();
}

// Waiting links count too, so a link added by a sink affects the span at once. Curves of 2 and 5
// seconds give 5.
void Animator::spanToLongestCurve()
{
    double longest = 0;
    for (const Link& l : m_links)
        longest = std::max(longest, l.curve->getLength());
    for (const Link& l : m_pendingLinks)
        longest = std::max(longest, l.curve->getLength());
    setSpan(longest);
}

void Animator::clearLinks()
{
    // Waiting links can go at once because nobody walks them. Links added after this call wait in
    // the emptied list and survive the deferred clear.
    m_pendingLinks.clear();
    if (m_applying)
        m_clearPending = true;
    else
        m_links.clear();
}

void Animator::apply(double time)
{
    // A sink that calls apply() again would otherwise recurse and settle the lists under the outer
    // walk.
    if (m_applying)
        return;
    // Settles deferred changes even when a sink throws (the failure stops the animator at
    // the step; a later start must find the links whole).
    struct Pass {
        Animator& a;
        ~Pass()
        {
            a.m_applying = false;
            // Clearing comes before appending, or links added after a clear would be lost with the
            // old ones.
            if (a.m_clearPending) {
                a.m_clearPending = false;
                a.m_links.clear();
            }
            for (Link& l : a.m_pendingLinks)
                a.m_links.push_back(std::move(l));
            a.m_pendingLinks.clear();
        }
    };
    m_applying = true;
    Pass pass{*this};
    // A clear asked for by a sink also ends this walk, so the links after it are skipped.
    for (std::size_t i = 0; i < m_links.size() && !m_clearPending; ++i) {
        Link& l = m_links[i];
        const double v = l.curve->getValueAtTime(time);
        if (l.sink) {
            l.sink(v);
        } else if (auto alive = l.target.lock()) {
            l.attrTarget->setAttr(l.attr, v);
        }
    }
}

} // namespace plat
