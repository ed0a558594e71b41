#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/base/Checks.h"
#include "platform/base/SmallPool.h"

namespace pel {

// A vector that keeps up to N elements inside itself and moves to the small-object pool beyond
// that. Scene nodes and renderers each hold a few short lists (components, children, material
// slots); a large scene has tens of thousands of them, and keeping them in place saves a block and a
// cache miss apiece. The interface is the part of std::vector the scene code uses; as there,
// growing invalidates pointers and iterators, and checked builds stop at an index out of range
// or a front, back or pop_back of an empty list. push_back of an element of the same list is safe.
template <class T, std::size_t N>
class InlineVec {
    // With N = 0, doubling the capacity in emplace_back would never get past 0.
    static_assert(N > 0);
    static_assert(alignof(T) <= smallpool::kAlign, "grown storage comes from the small pool");

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    InlineVec() noexcept = default;
    explicit InlineVec(size_type n) { resize(n); }
    InlineVec(size_type n, const T& value) { assign(n, value); }
    InlineVec(std::initializer_list<T> list) { assign(list.begin(), list.end()); }
    // Integers are shut out so that InlineVec<int>(3, 7) means three sevens, not a range from 3 to
    // 7.
    template <class It, class = std::enable_if_t<!std::is_integral_v<It>>>
    InlineVec(It first, It last) {
        assign(first, last);
    }
    InlineVec(const InlineVec& other) { assign(other.begin(), other.end()); }
    // Local elements are moved one by one, so this can throw only if moving a T can.
    InlineVec(InlineVec&& other) noexcept(std::is_nothrow_move_constructible_v<T>) { take(other); }
    ~InlineVec() {
        clear();
        release();
    }

    InlineVec& operator=(const InlineVec& other) {
        // assign() clears first, so without this test assigning a list to itself would lose its
        // elements.
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    InlineVec& operator=(InlineVec&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
        if (this != &other) {
            // take() expects an empty, local list: the elements are destroyed first, then the
            // block is returned.
            clear();
            release();
            take(other);
        }
        return *this;
    }
    InlineVec& operator=(std::initializer_list<T> list) {
        assign(list.begin(), list.end());
        return *this;
    }

    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    size_type capacity() const noexcept { return capacity_; }
    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    iterator begin() noexcept { return data_; }
    iterator end() noexcept { return data_ + size_; }
    const_iterator begin() const noexcept { return data_; }
    const_iterator end() const noexcept { return data_ + size_; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    T& operator[](size_type i) noexcept {
        PEL_ASSERT(i < size_, "InlineVec index out of range");
        return data_[i];
    }
    const T& operator[](size_type i) const noexcept {
        PEL_ASSERT(i < size_, "InlineVec index out of range");
        return data_[i];
    }
    T& at(size_type i) {
        if (i >= size_) throw std::out_of_range("InlineVec::at");
        return data_[i];
    }
    const T& at(size_type i) const {
        if (i >= size_) throw std::out_of_range("InlineVec::at");
        return data_[i];
    }
    T& front() {
        PEL_ASSERT(size_ > 0, "InlineVec::front of an empty list");
        return data_[0];
    }
    const T& front() const {
        PEL_ASSERT(size_ > 0, "InlineVec::front of an empty list");
        return data_[0];
    }
    T& back() {
        PEL_ASSERT(size_ > 0, "InlineVec::back of an empty list");
        return data_[size_ - 1];
    }
    const T& back() const {
        PEL_ASSERT(size_ > 0, "InlineVec::back of an empty list");
        return data_[size_ - 1];
    }

    void reserve(size_type n) {
        if (n > capacity_) grow(n);
    }
    // Keeps the capacity, as std::vector does: the list is about to be filled again.
    void clear() noexcept {
        std::destroy(begin(), end());
        size_ = 0;
    }
    // Empties the list and gives a grown buffer back, for a list whose next use is unknown (a pooled
    // object going back to its free list).
    void clearAndRelease() noexcept {
        clear();
        release();
        PEL_ASSERT(isLocal() && capacity_ == N, "InlineVec released but not back on its own storage");
    }
    void resize(size_type n) {
        if (n < size_) {
            std::destroy(begin() + n, end());
        } else {
            reserve(n);
            std::uninitialized_value_construct(end(), data_ + n);
        }
        size_ = static_cast<std::uint32_t>(n);
    }
    void resize(size_type n, const T& value) {
        if (n < size_) {
            std::destroy(begin() + n, end());
        } else {
            reserve(n);
            std::uninitialized_fill(end(), data_ + n, value);
        }
        size_ = static_cast<std::uint32_t>(n);
    }
    void assign(size_type n, const T& value) {
        clear();
        resize(n, value);
    }
    template <class It, class = std::enable_if_t<!std::is_integral_v<It>>>
    void assign(It first, It last) {
        clear();
        reserve(static_cast<size_type>(std::distance(first, last)));
        for (; first != last; ++first) ::new (static_cast<void*>(data_ + size_++)) T(*first);
    }
    void assign(std::initializer_list<T> list) { assign(list.begin(), list.end()); }

    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == capacity_) {
            // The argument may live in this very buffer: build the element before moving house.
            T made(std::forward<Args>(args)...);
            // Doubling keeps appends cheap on average: with N = 4 the capacity goes 4, 8, 16.
            grow(capacity_ * 2);
            return *::new (static_cast<void*>(data_ + size_++)) T(std::move(made));
        }
        return *::new (static_cast<void*>(data_ + size_++)) T(std::forward<Args>(args)...);
    }
    void pop_back() noexcept {
        PEL_ASSERT(size_ > 0, "InlineVec::pop_back of an empty list");
        --size_;
        std::destroy_at(data_ + size_);
    }
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        PEL_ASSERT(begin() <= first && first <= last && last <= end(), "InlineVec::erase outside the list");
        // Going through the offset turns the const iterators into writable pointers without a
        // const_cast.
        T* f = data_ + (first - data_);
        T* l = data_ + (last - data_);
        // An empty range must stop here: the move below would otherwise move each later element
        // onto itself. Erasing [1, 3) from five elements moves elements 3 and 4 to places 1 and 2,
        // destroys the two left at the end and sets the size to 3.
        if (f != l) {
            T* newEnd = std::move(l, end(), f);
            std::destroy(newEnd, end());
            size_ -= static_cast<std::uint32_t>(l - f);
        }
        return f;
    }
    // Removes the elements that satisfy `pred`, keeping the order of the others.
    template <class Pred>
    size_type eraseIf(Pred pred) {
        // remove_if packs the kept elements at the front; the erase then reaches to end(), so it
        // moves nothing and just destroys the leftovers.
        T* newEnd = std::remove_if(begin(), end(), pred);
        const auto removed = static_cast<size_type>(end() - newEnd);
        erase(newEnd, end());
        return removed;
    }

    friend bool operator==(const InlineVec& a, const InlineVec& b) {
        // Giving both ends makes lists of different lengths unequal instead of reading past the
        // shorter one.
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    T* local() noexcept { return std::launder(reinterpret_cast<T*>(local_)); }
    bool isLocal() const noexcept { return data_ == reinterpret_cast<const T*>(local_); }

    // Moves the list to a pool block of at least N * 2 elements: with N = 4, reserve(5) gives a
    // capacity of 8. The old elements are destroyed before their storage is released, and data_
    // and capacity_ are set last because release() resets both to the local buffer.
    void grow(size_type n) {
        n = std::max(n, N * 2);
        T* fresh = static_cast<T*>(smallpool::allocate(n * sizeof(T)));
        std::uninitialized_move(begin(), end(), fresh);
        std::destroy(begin(), end());
        release();
        data_ = fresh;
        capacity_ = static_cast<std::uint32_t>(n);
    }
    // Destroys no elements, so callers do that first. The byte count handed back equals the one
    // grow() asked for, which holds as long as capacity_ is the exact n of that allocation.
    void release() noexcept {
        if (!isLocal()) smallpool::deallocate(data_, capacity_ * sizeof(T));
        data_ = local();
        capacity_ = N;
    }
    // Into an empty, local this.
    void take(InlineVec& other) {
        if (other.isLocal()) {
            // Local elements sit inside the other object and must be moved singly. A pool block,
            // in the branch below, changes owner by its pointer, so no element moves and pointers
            // to them stay valid.
            std::uninitialized_move(other.begin(), other.end(), data_);
            size_ = other.size_;
            other.clear();
        } else {
            data_ = other.data_;
            size_ = other.size_;
            capacity_ = other.capacity_;
            // The other list goes back to its own buffer; otherwise both destructors would return
            // the same block.
            other.data_ = other.local();
            other.size_ = 0;
            other.capacity_ = N;
        }
    }

    // Raw bytes, so an empty list constructs no T.
    alignas(T) unsigned char local_[sizeof(T) * N];
    T* data_ = local();
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = N;
};

}  // namespace pel
