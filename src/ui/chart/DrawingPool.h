#pragma once
// The threads that work out what curves draw. The plot paints its curves one
// after the other, each asking for its points on its turn; the first one to
// find its points missing for a new view geometry works them out for every
// shown curve of its kind side by side, so that a zoom step of many long
// curves costs about as much as one.
#include <functional>
#include <vector>

#include <qcustomplot.h>

#include "core/WorkerPool.h"

namespace veltaro::ui {

WorkerPool& drawing_pool();

// Runs `own` (the work of `self`) and the work `work_of(curve)` gives for each
// other shown curve of type Curve on self's plot (an empty function when that
// curve needs none) on the drawing pool; the calling thread takes part and
// waits. Called on the plot's thread while it paints, so nothing changes the
// plot meanwhile; each piece of work writes only its own curve's points.
template <typename Curve, typename WorkOf>
void run_with_shown_curves(const Curve& self, std::function<void()> own, WorkOf work_of) {
    std::vector<std::function<void()>> work{std::move(own)};
    QCustomPlot* plot = self.parentPlot();
    for (int i = 0; plot && i < plot->plottableCount(); ++i) {
        const auto* other = dynamic_cast<const Curve*>(plot->plottable(i));
        if (!other || other == &self || !other->realVisibility() || !other->keyAxis()) continue;
        if (std::function<void()> more = work_of(*other)) work.push_back(std::move(more));
    }
    drawing_pool().run(work.size(), [&](std::size_t k) { work[k](); });
}

} // namespace veltaro::ui
