/*
 * Shrinks a buffer to the whole 2 MB pages inside it and asks the kernel to back those with huge
 * pages.
 */
#include "core/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace veltaro {

namespace {
constexpr std::uintptr_t HUGE_PAGE_BYTES = std::uintptr_t(2) << 20;
}

void prefer_huge_pages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (!data || bytes < HUGE_PAGE_MIN_BYTES) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // The start rounds up and the end down: a buffer from 3 MB to 13 MB asks for 4 MB to 12 MB.
    const std::uintptr_t first = (begin + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    const std::uintptr_t last = (begin + bytes) & ~(HUGE_PAGE_BYTES - 1);
    if (first >= last) return;
    // A refusal (no support, a locked-down kernel) leaves the ordinary pages: ignored.
    (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace veltaro
