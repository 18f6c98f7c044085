/*
 * Maps the progress of nested stages onto one load-wide scale and turns a set cancel flag into
 * LoadCancelled.
 */
#include "core/data/LoadControl.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace veltaro {

LoadControl::LoadControl(Progress progress, const std::atomic<bool>* cancel)
    : progress_(std::move(progress)), cancel_(cancel) {}

void LoadControl::throw_if_cancelled() const {
    if (cancel_requested()) throw LoadCancelled();
}

LoadControl LoadControl::stage(double from, double to) const {
    assert(0.0 <= from && from <= to && to <= 1.0);
    LoadControl part = *this;
    const double span = to_ - from_;
    // Within a stage covering 0.1 to 0.8, stage(0.5, 1.0) covers 0.45 to 0.8.
    part.from_ = from_ + span * from;
    part.to_ = from_ + span * to;
    return part;
}

void LoadControl::advance(double fraction) const {
    if (progress_) {
        const double share = from_ + (to_ - from_) * std::clamp(fraction, 0.0, 1.0);
        progress_(std::min<std::uint64_t>(TOTAL, std::uint64_t(std::llround(share * double(TOTAL)))), TOTAL);
    }
    // Checked after the report, so a flag the callback sets takes effect in this call.
    throw_if_cancelled();
}

} // namespace veltaro
