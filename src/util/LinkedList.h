#pragma once

#include <cstddef>

namespace velkin {

// The links a record carries to sit in a LinkedList.
struct LinkedListNode {
    LinkedListNode* prev = nullptr;
    LinkedListNode* next = nullptr;
};

// An intrusive doubly linked list: the nodes are the caller's records, linked through their own
// links behind a head record. The list owns nothing; a record must leave the list before it dies.
class LinkedList {
public:
    LinkedList() = default;
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;
    ~LinkedList() { clean(); }

    // Inserts at the front; a node already linked somewhere is refused.
    [[nodiscard]] bool add(LinkedListNode* node);
    // Unlinks the node; false for an empty list, no node or a node of no list.
    [[nodiscard]] bool remove(LinkedListNode* node);
    LinkedListNode* getFirst() const { return m_head.next; }
    std::size_t size() const { return m_count; }
    // Removes every node, from the front.
    void clean();

private:
    bool holds(const LinkedListNode* node) const;

    LinkedListNode m_head;
    std::size_t m_count = 0;
};

} // namespace velkin
