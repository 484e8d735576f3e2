#pragma once

#include <functional>

namespace plat {

// Work that other threads finish is handed back to the one game thread through this queue,
// drained at the start of every frame together with input.
namespace mainQueue {

// Thread-safe: queues a completion for the next drain.
void post(std::function<void()> fn);
// Runs every queued completion on the calling (game) thread. In deterministic runs it first
// waits for every background job started before this frame, so that a job started in frame N
// completes at the start of frame N+1 whatever the machine's speed.
void drain();
// Deterministic runs: headless runs and tests.
void setDeterministic(bool on);
bool deterministic();

// Runs a job on the small worker pool; its completion is posted to the main queue.
void runInBackground(std::function<void()> job, std::function<void()> completion);
std::size_t pendingJobs();
// Waits for every background job and drains (tests, shut-down).
void flush();

} // namespace mainQueue
} // namespace plat
