#include "ui/chart/DrawingPool.h"

namespace veltaro::ui {

WorkerPool& drawing_pool() {
    static WorkerPool pool(usable_threads());
    return pool;
}

} // namespace veltaro::ui
