// A sequence indexed like a vector whose insertions and deletions in the middle stay cheap: items
// live in blocks of bounded size, so a change moves the rest of one block and shifts the block
// starts, never every later item. Lists kept sorted insert anywhere; a vector would make filling
// one quadratic.
#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// A sequence indexed like a vector, kept in blocks so that inserting in the middle stays cheap. A short
// sequence is one plain vector: most lists hold a few items, and one allocation is all they need.
template <class T>
class TBlockVector {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    T& operator[](size_t index) { return const_cast<T&>(std::as_const(*this)[index]); }
    const T& operator[](size_t index) const {
        if (blocks_.empty()) return head_[index];
        size_t b = BlockOf(index);
        return blocks_[b][index - starts_[b]];
    }

    void push_back(T item) { insert(count_, std::move(item)); }

    void insert(size_t index, T item) {
        if (blocks_.empty()) {
            if (head_.capacity() == 0) head_.reserve(kFirst);
            head_.insert(head_.begin() + ptrdiff_t(index), std::move(item));
            ++count_;
            if (head_.size() < 2 * kBlock) return;
            blocks_.push_back(std::move(head_)), starts_.push_back(0);
            head_ = {};
            return Split(0);
        }
        // At the end of a block rather than the start of the next, so appending fills the last block.
        size_t b = index == count_ ? blocks_.size() - 1 : BlockOf(index);
        std::vector<T>& block = blocks_[b];
        block.insert(block.begin() + ptrdiff_t(index - starts_[b]), std::move(item));
        ++count_;
        for (size_t k = b + 1; k < starts_.size(); ++k) ++starts_[k];
        if (block.size() >= 2 * kBlock) Split(b);
    }

    void erase(size_t index) {
        --count_;
        if (blocks_.empty()) return (void)head_.erase(head_.begin() + ptrdiff_t(index));
        size_t b = BlockOf(index);
        std::vector<T>& block = blocks_[b];
        block.erase(block.begin() + ptrdiff_t(index - starts_[b]));
        for (size_t k = b + 1; k < starts_.size(); ++k) --starts_[k];
        if (block.empty()) blocks_.erase(blocks_.begin() + ptrdiff_t(b)), starts_.erase(starts_.begin() + ptrdiff_t(b));
    }

    void clear() { head_.clear(), blocks_.clear(), starts_.clear(), count_ = 0; }

    // Replaces the contents with items, in order.
    void assign(std::vector<T> items) {
        clear();
        for (T& item : items) push_back(std::move(item));
    }

    // The first index whose item is not before, for items ordered so that every one before comes
    // first: one search among the blocks, then one inside a block, with no index arithmetic per step.
    template <class Before>
    size_t partition_point(Before before) const {
        if (blocks_.empty()) return size_t(std::partition_point(head_.begin(), head_.end(), before) - head_.begin());
        auto block = std::partition_point(blocks_.begin(), blocks_.end(), [&](const std::vector<T>& b) { return before(b.back()); });
        if (block == blocks_.end()) return count_;
        size_t b = size_t(block - blocks_.begin());
        return starts_[b] + size_t(std::partition_point(block->begin(), block->end(), before) - block->begin());
    }

    template <class F>
    void ForEach(F f) const {
        for (const T& item : head_) f(item);
        for (const auto& block : blocks_)
            for (const T& item : block) f(item);
    }

private:
    // Small blocks: an insert moves at most a block's items, whose strings are costly to move, and
    // shifts the start of each later block, a plain integer.
    static constexpr size_t kBlock = 64;
    // Room made by the first insert. Two items stay one small allocation, which the allocator
    // recycles far more cheaply than a larger one when many short lists are freed together.
    static constexpr size_t kFirst = 2;

    size_t BlockOf(size_t index) const {
        return size_t(std::upper_bound(starts_.begin(), starts_.end(), index) - starts_.begin()) - 1;
    }

    // Moves the second half of a full block into a new block after it.
    void Split(size_t b) {
        std::vector<T>& block = blocks_[b];
        std::vector<T> tail(std::make_move_iterator(block.begin() + kBlock), std::make_move_iterator(block.end()));
        block.resize(kBlock);
        blocks_.insert(blocks_.begin() + ptrdiff_t(b) + 1, std::move(tail));
        starts_.insert(starts_.begin() + ptrdiff_t(b) + 1, starts_[b] + kBlock);
    }

    std::vector<T> head_;                 // all the items while blocks_ is empty
    std::vector<std::vector<T>> blocks_;  // the items once they outgrew head_
    std::vector<size_t> starts_;          // index of each block's first item
    size_t count_ = 0;
};
