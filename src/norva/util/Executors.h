#pragma once

#include <functional>

// Work run later or repeatedly without blocking, on the platform's action tree.
//
// Every call makes one task and returns nothing; there is no handle and no way to cancel.
// No task runs inside the call that schedules it: its first step is the next step of the
// tree. A function that throws is logged and ends its own task only.
//
// The arguments of a call are what the function captures, taken once at the call: capture by
// value to keep them fixed, or a shared_ptr to share a record.
//
// A delayed call still runs after the object or scene that scheduled it was disposed. Callers
// that can outlive their objects capture a weak_ptr (or a liveness token) and check it inside
// the function, so that it never touches freed memory:
//
//     norva::Executors::callLaterTime(1.0, [weak = std::weak_ptr(self)] {
//         if (auto self = weak.lock())
//             self->close();
//     });
namespace norva::Executors {

// Calls fn once every frame until it returns true.
void callLoop(std::function<bool()> fn);
// A looping timer of that span: calls fn at the end of every span (the first call one span
// after this call, in step with the frames whatever fn takes) until fn returns true.
void callLoopForTime(double seconds, std::function<bool()> fn);
// The same as callLaterFrame(0, fn): fn runs once at the task's first step.
void callLater(std::function<void()> fn);
// Calls fn once, that many frames after the task's first step (0 or less: at its first step).
void callLaterFrame(int frames, std::function<void()> fn);
// A one-shot timer of that span: calls fn once when it reaches its end.
void callLaterTime(double seconds, std::function<void()> fn);

} // namespace norva::Executors
