#pragma once
// Freeing a Dataset of millions of rows, or the chart's data of its curves,
// hands gigabytes back to the system, and the thread that does it is busy for
// a good while: on the user-interface thread, a frozen window just as a new
// file is shown. These values are given to a worker to free instead. Giving
// pages back also holds up, for as long, every other thread that maps memory
// (a large allocation, a thread's stack), so the worker starts on them only
// once the window has nothing left to do: after the new file is drawn.
#include <memory>
#include <vector>

namespace veltaro::ui {

// Takes the references in `values` over and returns at once; a worker drops
// them once the calling thread's event loop is idle (at once without one), so
// each value whose last reference the caller gave is freed off the calling
// thread. A value that others still hold is freed by its last holder. Called
// on the window's thread. Never throws.
void release_off_thread(std::vector<std::shared_ptr<const void>> values);

} // namespace veltaro::ui
