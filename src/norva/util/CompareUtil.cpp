/*
 * Compares two values by an operator given as a name or a function. compare() picks the
 * comparison, and the ordering ones first ask ordered() whether the pair has an order. GT and GE
 * end up here too, as LT and LE with the sides swapped.
 */
#include "norva/util/CompareUtil.h"

#include "norva/util/Logger.h"

#include <string_view>

namespace norva {

namespace {

// Whether a and b have an order between them; logged when they have none.
bool ordered(const Value& a, const Value& b, const char* op)
{
    // A number beside a text has no order, even where the text reads as a number.
    if ((a.isNumber() && b.isNumber()) || (a.isString() && b.isString()))
        return true;
    Logger::error("CompareUtil", op, "cannot order", typeName(a), "and", typeName(b));
    return false;
}

} // namespace

bool CompareUtil::compareLT(const Value& a, const Value& b)
{
    if (!ordered(a, b, "compareLT()"))
        return false;
    // The numbers 2 and 10 give true, the texts "2" and "10" false, as the byte '2' is above '1'.
    return a.isNumber() ? a.asNumber() < b.asNumber() : a.asString() < b.asString();
}

bool CompareUtil::compareLE(const Value& a, const Value& b)
{
    if (!ordered(a, b, "compareLE()"))
        return false;
    return a.isNumber() ? a.asNumber() <= b.asNumber() : a.asString() <= b.asString();
}

bool CompareUtil::compare(const Value& a, const Value& b, const Value& op)
{
    if (op.isFunction())
        return op(a, b).truthy();
    const std::string_view name = op.isNil() ? std::string_view(EQ) : (op.isString() ? op.asStringView() : "");
    if (name == EQ)
        return compareEQ(a, b);
    if (name == NE)
        return compareNE(a, b);
    if (name == LT)
        return compareLT(a, b);
    if (name == LE)
        return compareLE(a, b);
    if (name == GT)
        return compareGT(a, b);
    if (name == GE)
        return compareGE(a, b);
    Logger::error("CompareUtil", "compare()", "unknown comparison:", toText(op));
    return false;
}

} // namespace norva
