#include "ui/chart/DrawingPool.h"

namespace veltaro::ui {

WorkerPool& drawing_pool() {
    static WorkerPool pool(usable_threads());
    // All its threads at once, on first use: starting one maps its stack,
    // which waits for a release of memory in progress (the data of a file
    // just replaced) and would hold up the paint that wanted it.
    static const bool started = (pool.run(pool.threads(), [](std::size_t) {}), true);
    (void)started;
    return pool;
}

} // namespace veltaro::ui
