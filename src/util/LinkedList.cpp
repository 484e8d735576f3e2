/*
 * Links nodes behind the embedded head record, so a linked node's `prev` is never null: `add`
 * takes that as the sign of a node in use, and `remove` needs no special case for the front.
 */
#include "util/LinkedList.h"

namespace velkin {

bool LinkedList::holds(const LinkedListNode* node) const
{
    for (const LinkedListNode* n = m_head.next; n; n = n->next)
        if (n == node)
            return true;
    return false;
}

bool LinkedList::add(LinkedListNode* node)
{
    if (!node || node->prev || node->next)
        return false;
    node->prev = &m_head;
    node->next = m_head.next;
    if (m_head.next)
        m_head.next->prev = node;
    m_head.next = node;
    ++m_count;
    return true;
}

bool LinkedList::remove(LinkedListNode* node)
{
    // The walk in `holds` costs time linear in the size, but keeps a node of another list from
    // being unlinked here and lowering the wrong count.
    if (m_count == 0 || !node || !holds(node))
        return false;
    node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    node->prev = node->next = nullptr;
    --m_count;
    return true;
}

void LinkedList::clean()
{
    while (m_head.next)
        (void)remove(m_head.next);
}

} // namespace velkin
