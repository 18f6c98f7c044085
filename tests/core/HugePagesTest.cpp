/*
 * Checks prefer_huge_pages() against the kernel's own account: one test asks for huge pages under
 * a large vector and looks for the hg flag in /proc/self/smaps, the other passes null and a buffer
 * just under the minimum. The order reserve, ask, fill matters in the first, because the request
 * comes before the pages are written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "core/HugePages.h"

using namespace veltaro;

namespace {

// The flags the kernel shows for the mapping that holds `address`; empty when none does.
std::string mapping_flags(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        // A mapping header parses as hex, dash, hex; a field line such as "Size:" fails here and
        // still belongs to the mapping last seen.
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.starts_with("VmFlags:")) return line;
    }
    return {};
}

bool huge_pages_on_request() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(mode, text);
    return text.find("[madvise]") != std::string::npos || text.find("[always]") != std::string::npos;
}

} // namespace

TEST(HugePages, AsksForThemUnderALargeBufferAndLeavesItsValues) {
    if (!huge_pages_on_request()) GTEST_SKIP() << "the kernel gives no transparent huge pages";
    std::vector<std::int64_t> values;
    values.reserve(4 * HUGE_PAGE_MIN_BYTES / sizeof(std::int64_t));
    prefer_huge_pages(values);
    // Growing to the capacity cannot reallocate, so the buffer asked about is the one written and
    // looked up.
    values.resize(values.capacity());
    std::iota(values.begin(), values.end(), std::int64_t(-7));
    const std::string flags = mapping_flags(values.data() + values.size() / 2);
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    EXPECT_EQ(values.front(), -7);
    // Element i holds i - 7, so the last, at size - 1, holds size - 8.
    EXPECT_EQ(values.back(), std::int64_t(values.size()) - 8);
}

TEST(HugePages, SmallOrEmptyBuffersAreLeftAlone) {
    // Nothing to ask for, and nothing fails.
    prefer_huge_pages(nullptr, 0);
    prefer_huge_pages(nullptr, HUGE_PAGE_MIN_BYTES * 2);
    std::vector<char> small(HUGE_PAGE_MIN_BYTES - 1, 'x');
    prefer_huge_pages(small);
    EXPECT_EQ(small.back(), 'x');
}
