#pragma once
// One version of a sequence of plain values that grows at its end: a value
// that shares its storage with the versions before and after it. Appending to
// the newest version writes the new values in place, behind the ones every
// version already sees, while storage reserved ahead lasts; only then is the
// whole copied once, into storage with as much room again. A file that keeps
// growing by a few rows thus costs the rows it grows by, not its size.
//
// Thread contract: a version never changes. Each reads its own first size()
// values, which no one writes once that version exists, so versions may be
// read on any threads while another thread appends. Appending to a version
// claims the values behind it first (one atomic step on the shared storage):
// of two appends to the same version, one writes in place and the other, or
// any append to an older version, copies what it keeps into storage of its
// own. A new version reaches other threads the way any value does (a queue, a
// lock, a finished job), which also makes its values visible there.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "core/HugePages.h"

namespace veltaro {

template <class T>
class GrowingVector {
    static_assert(std::is_trivially_copyable_v<T>, "values are copied as bytes and written without construction");

public:
    GrowingVector() = default;
    // Takes over `values` whole, without copying them; the first append copies
    // them into storage with room to grow.
    explicit GrowingVector(std::vector<T> values) {
        if (values.empty()) return;
        auto block = std::make_shared<Block>();
        block->adopted = std::move(values);
        block->data = block->adopted.data();
        block->capacity = block->adopted.size();
        block->used.store(block->capacity, std::memory_order_relaxed);
        size_ = block->capacity;
        block_ = std::move(block);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* data() const { return block_ ? block_->data : nullptr; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    const T& operator[](std::size_t i) const {
        assert(i < size_);
        return block_->data[i];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    std::span<const T> span() const { return {data(), size_}; }
    operator std::span<const T>() const { return span(); }
    std::vector<T> to_vector() const { return std::vector<T>(begin(), end()); }

    // This version followed by `count` values that `fill(T* out)` writes at
    // `out` (exactly `count` of them, never throwing). Shares this version's
    // values when it is the newest of its storage and the room reserved holds
    // the new ones; copies them into new storage with room for as many again
    // otherwise.
    template <class Fill>
    GrowingVector appended_with(std::size_t count, const Fill& fill) const {
        if (count == 0) return *this;
        const std::size_t grown = size_ + count;
        std::size_t expected = size_;
        const bool in_place = block_ && grown <= block_->capacity &&
                              block_->used.compare_exchange_strong(expected, grown, std::memory_order_acq_rel);
        if (in_place) {
            fill(block_->data + size_);
            return GrowingVector(block_, grown);
        }
        auto block = std::make_shared<Block>();
        block->capacity = std::max<std::size_t>(2 * grown, 16);
        // Default-initialised: the room ahead is not touched until it is used.
        block->grown.reset(new T[block->capacity]);
        block->data = block->grown.get();
        prefer_huge_pages(block->data, block->capacity * sizeof(T));
        if (size_) std::copy(begin(), end(), block->data);
        fill(block->data + size_);
        block->used.store(grown, std::memory_order_relaxed);
        return GrowingVector(std::move(block), grown);
    }
    GrowingVector appended(std::span<const T> more) const {
        return appended_with(more.size(), [&](T* out) { std::copy(more.begin(), more.end(), out); });
    }

    friend bool operator==(const GrowingVector& a, const GrowingVector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const GrowingVector& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    struct Block {
        // The storage is either a vector taken over whole or an array made to grow in.
        std::vector<T> adopted;
        std::unique_ptr<T[]> grown;
        T* data = nullptr;
        std::size_t capacity = 0;
        // The size of the largest version over this storage: the values
        // behind it are free for the next append to claim.
        std::atomic<std::size_t> used{0};
    };
    GrowingVector(std::shared_ptr<Block> block, std::size_t size) : block_(std::move(block)), size_(size) {}

    std::shared_ptr<Block> block_;
    std::size_t size_ = 0;
};

} // namespace veltaro
