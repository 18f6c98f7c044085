#include "ui/OffThreadRelease.h"

#include <QThreadPool>
#include <algorithm>

namespace veltaro::ui {

void release_off_thread(std::vector<std::shared_ptr<const void>> values) {
    values.erase(std::remove(values.begin(), values.end(), nullptr), values.end());
    if (values.empty()) return;
    // The worker never waits for other holders: a task still waiting when the
    // program ends would hold its exit back, since the pool is joined then.
    QThreadPool::globalInstance()->start([held = std::move(values)]() mutable { held.clear(); });
}

} // namespace veltaro::ui
