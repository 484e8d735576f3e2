/*
 * Turns the exception being handled into text and logs it, keeping both steps from throwing inside
 * a guard's catch block.
 */
#include "platform/Guard.h"

#include "platform/Log.h"

#include <exception>

namespace plat {

std::string currentExceptionText() noexcept
{
    std::exception_ptr current = std::current_exception();
    if (!current)
        return "unknown exception";
    try {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "unknown exception";
        }
    } catch (...) {
        // Copying the text may itself throw; an empty string needs no allocation.
        return {};
    }
}

void reportSeamFailure(std::string_view seam) noexcept
{
    // Building or logging the line may throw, which would end the process in a noexcept function.
    try {
        std::string line(seam);
        line += " failed: ";
        line += currentExceptionText();
        logError(line);
    } catch (...) {
    }
}

} // namespace plat
