#pragma once
// The threads that work out what curves draw. The plot paints its curves one
// after the other, each asking for its points on its turn; the first one to
// find its points missing for a new view geometry works them out for every
// shown curve of its kind side by side, so that a zoom step of many long
// curves costs about as much as one.
//
// Thread contract: the plot and its curves belong to the plot's thread, and
// the pool never touches them. A curve's share of the work is split in two:
// a computation over plain data that the work owns (a captureless function
// over an input value: it cannot reach the curve), run on the pool, and the
// installing of its result into the curve, run on the plot's thread after
// every computation has ended.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <qcustomplot.h>

#include "core/WorkerPool.h"

namespace veltaro::ui {

// The pool, its threads started on the first call (ChartPlot makes that one
// early, while no large release is under way).
WorkerPool& drawing_pool();

// One curve's share: `compute` for the pool, then `install` on the plot's thread.
struct DrawingWork {
    std::function<void()> compute, install;
};

// The work of `compute(input)` on the pool, its result handed to
// `install(result)` on the plot's thread. The input is the work's own copy;
// whatever it shares (a curve's numbers) must not change until the work is done.
template <typename Input, typename Result, typename Install>
DrawingWork drawing_work(Input input, Result (*compute)(const Input&), Install install) {
    static_assert(!std::is_pointer_v<Input>, "the computation owns its input");
    auto result = std::make_shared<std::optional<Result>>();
    return {[input = std::move(input), compute, result] { result->emplace(compute(input)); },
            [install = std::move(install), result] { install(std::move(**result)); }};
}

// Adds a curve's share of the work to `work`: none, one piece, or several
// whose installs run in their order (a long curve cut into pieces).
inline void add_work(std::vector<DrawingWork>& work, std::optional<DrawingWork> piece) {
    if (piece) work.push_back(std::move(*piece));
}
inline void add_work(std::vector<DrawingWork>& work, std::vector<DrawingWork> pieces) {
    for (DrawingWork& piece : pieces) work.push_back(std::move(piece));
}

// Runs `own` (the work of `self`) and the work `work_of(curve)` gives for each
// other shown curve of type Curve on self's plot (none when that curve needs
// none): every computation on the drawing pool, the calling thread taking
// part and waiting, then every install here in turn. Called on the plot's
// thread while it paints, so nothing changes the plot meanwhile.
template <typename Curve, typename Own, typename WorkOf>
void run_with_shown_curves(const Curve& self, Own own, WorkOf work_of) {
    std::vector<DrawingWork> work;
    add_work(work, std::move(own));
    QCustomPlot* plot = self.parentPlot();
    for (int i = 0; plot && i < plot->plottableCount(); ++i) {
        const auto* other = dynamic_cast<const Curve*>(plot->plottable(i));
        if (!other || other == &self || !other->realVisibility() || !other->keyAxis()) continue;
        add_work(work, work_of(*other));
    }
    drawing_pool().run(work.size(), [&](std::size_t k) { work[k].compute(); });
    for (DrawingWork& piece : work) piece.install();
}

} // namespace veltaro::ui
