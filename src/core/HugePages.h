#pragma once
// Large buffers on huge pages. A column of ten million values spans a
// quarter of a million 4 KB pages; each is faulted in on its first write and
// freed one by one when the column goes. Backed by 2 MB pages, the same
// column takes a few hundred of each. Debian's kernels give them on request
// only (transparent huge pages in "madvise" mode), so the reader, the time
// line and the chart ask for them where they size a buffer for a whole file.
#include <cstddef>
#include <vector>

namespace veltaro {

// Buffers smaller than this stay on ordinary pages: they gain little, and a
// huge page could hold far more than they use.
inline constexpr std::size_t HUGE_PAGE_MIN_BYTES = std::size_t(8) << 20;

// Asks for huge pages under the whole 2 MB pages inside [data, data + bytes).
// A hint only: the values are untouched, nothing fails, and without the
// kernel's support nothing changes. Call it before the buffer is first
// written, on memory the caller owns (heap or mapped).
void prefer_huge_pages(const void* data, std::size_t bytes);

// The same for the storage a vector has reserved (its capacity, not only its size).
template <class T>
void prefer_huge_pages(const std::vector<T>& v) {
    prefer_huge_pages(v.data(), v.capacity() * sizeof(T));
}

// v.reserve(n), the new storage on huge pages where it is large.
template <class T>
void reserve_huge_paged(std::vector<T>& v, std::size_t n) {
    v.reserve(n);
    prefer_huge_pages(v);
}

// v.resize(n, value) into storage on huge pages where it is large.
template <class T>
void resize_huge_paged(std::vector<T>& v, std::size_t n, const T& value = T()) {
    reserve_huge_paged(v, n);
    v.resize(n, value);
}

} // namespace veltaro
