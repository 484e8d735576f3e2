#pragma once

namespace norva {

// Holds a re-entrancy counter one deeper for the length of a scope, so that a handler that keeps
// calling back into its caller can be refused past a depth instead of running out of stack.
class NestingScope {
public:
    explicit NestingScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~NestingScope() { --m_depth; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

private:
    int& m_depth;
};

} // namespace norva
