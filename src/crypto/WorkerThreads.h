#pragma once

#include <functional>

namespace quorvel {

// Runs a callable on the thread that owns the application object and returns
// once it has run: a blocking queued call from a worker, a direct call on
// that thread itself or when there is no application object.
using ResultDispatcher = std::function<void(const std::function<void()>&)>;
ResultDispatcher defaultDispatcher();

// Owner of the engine's worker threads. Engines are destroyed by the receiver
// of their result while their worker is still returning, so the threads
// cannot belong to the engine; they are kept here and joined at exit.
namespace WorkerThreads {
void start(std::function<void()> work);
// Waits for every worker started so far. On the application thread it keeps
// handling events meanwhile, so that a worker handing over its result ends.
void joinAll();
// Test seam: the next start fails as when the system has no thread left (std::system_error, EAGAIN).
void failNextStartForTesting();
} // namespace WorkerThreads

} // namespace quorvel
