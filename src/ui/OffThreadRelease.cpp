#include "ui/OffThreadRelease.h"

#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <thread>

namespace veltaro::ui {

namespace {

// How long the worker waits for the other holders, and how often it looks.
constexpr auto WAIT_LIMIT = std::chrono::seconds(10);
constexpr auto LOOK_AGAIN = std::chrono::milliseconds(5);

bool same_value(const std::shared_ptr<const void>& a, const std::shared_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

void release_off_thread(std::vector<std::shared_ptr<const void>> values) {
    // Two references to one value would each wait for the other.
    std::vector<std::shared_ptr<const void>> distinct;
    for (std::shared_ptr<const void>& v : values) {
        const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const auto& d) { return same_value(d, v); });
        if (v && !seen) distinct.push_back(std::move(v));
    }
    values.clear();
    if (distinct.empty()) return;
    QThreadPool::globalInstance()->start([held = std::move(distinct)]() mutable {
        const auto until = std::chrono::steady_clock::now() + WAIT_LIMIT;
        auto others_hold = [&] {
            return std::any_of(held.begin(), held.end(), [](const auto& v) { return v.use_count() > 1; });
        };
        while (others_hold() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(LOOK_AGAIN);
        held.clear();
    });
}

} // namespace veltaro::ui
