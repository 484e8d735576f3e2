#pragma once

#include "norva/core/Value.h"

namespace norva {

// Comparisons chosen by name. Numbers compare by value and texts by their bytes; an order
// between other values (or mixed kinds) is logged and false.
class CompareUtil {
public:
    static constexpr const char* EQ = "EQ";
    static constexpr const char* NE = "NE";
    static constexpr const char* LT = "LT";
    static constexpr const char* LE = "LE";
    static constexpr const char* GT = "GT";
    static constexpr const char* GE = "GE";

    static bool compareEQ(const Value& a, const Value& b) { return a == b; }
    static bool compareNE(const Value& a, const Value& b) { return !(a == b); }
    static bool compareLT(const Value& a, const Value& b);
    static bool compareLE(const Value& a, const Value& b);
    static bool compareGT(const Value& a, const Value& b) { return compareLT(b, a); }
    static bool compareGE(const Value& a, const Value& b) { return compareLE(b, a); }

    // The operator is a comparison name (nil: "EQ") or a function of (a, b) whose result counts
    // when truthy. An unknown name, or anything else, is logged and false.
    static bool compare(const Value& a, const Value& b, const Value& op = Value());
};

} // namespace norva
