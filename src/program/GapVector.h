// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

namespace kestrin {

// A vector of plain values with a movable gap of unused room inside it. An insertion or a
// removal happens at the gap, which first moves there: a run of changes from the top of a list
// to its end (as the import's merge makes them, each a little below the one before) moves
// every element at most once in all, where a plain vector moves the whole tail for each.
// Reading an element costs one comparison more than a plain vector's.
template <typename T> class GapVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    GapVector() = default;
    operator std::vector<T>() const {
        std::vector<T> v;
        v.reserve(size());
        v.insert(v.end(), data_.begin(), data_.begin() + std::ptrdiff_t(gapAt_));
        v.insert(v.end(), data_.begin() + std::ptrdiff_t(gapAt_ + gapLength_), data_.end());
        return v;
    }

    // Walks the elements in order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const T& operator*() const { return (*v_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++at_;
            return was;
        }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }

    private:
        friend class GapVector;
        const_iterator(const GapVector* v, size_t at) : v_(v), at_(at) {}
        const GapVector* v_ = nullptr;
        size_t at_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    size_t size() const { return data_.size() - gapLength_; }
    bool empty() const { return size() == 0; }
    const T& operator[](size_t at) const { return data_[physical(at)]; }
    T& operator[](size_t at) { return data_[physical(at)]; }

    void push_back(const T& v) {
        if (gapLength_ == 0)
            data_.push_back(v);
        else
            insert(size(), v);
    }
    void insert(size_t at, const T& v) {
        if (gapLength_ == 0) {
            if (at == data_.size()) {
                data_.push_back(v);
                return;
            }
            // Room for the insertions that usually follow close by.
            const size_t room = std::max<size_t>(16, data_.size() / 16);
            data_.insert(data_.begin() + std::ptrdiff_t(at), room, T{});
            gapAt_ = at;
            gapLength_ = room;
        } else {
            moveGap(at);
        }
        data_[gapAt_++] = v;
        --gapLength_;
    }
    void erase(size_t at) {
        moveGap(at);
        ++gapLength_;
    }

    void clear() {
        data_.clear();
        gapAt_ = gapLength_ = 0;
    }
    void reserve(size_t n) { data_.reserve(n + gapLength_); }
    size_t capacity() const { return data_.capacity() - gapLength_; }
    void shrink_to_fit() {
        closeGap();
        data_.shrink_to_fit();
    }
    void reverse() {
        closeGap();
        std::reverse(data_.begin(), data_.end());
    }

    friend bool operator==(const GapVector& a, const GapVector& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }
    friend bool operator==(const GapVector& a, const std::vector<T>& b) {
        return std::vector<T>(a) == b;
    }

private:
    size_t physical(size_t at) const { return at < gapAt_ ? at : at + gapLength_; }
    void moveGap(size_t to) {
        if (gapLength_ != 0 && to < gapAt_)
            std::memmove(static_cast<void*>(data_.data() + to + gapLength_), data_.data() + to,
                         (gapAt_ - to) * sizeof(T));
        else if (gapLength_ != 0 && to > gapAt_)
            std::memmove(static_cast<void*>(data_.data() + gapAt_),
                         data_.data() + gapAt_ + gapLength_, (to - gapAt_) * sizeof(T));
        gapAt_ = to;
    }
    void closeGap() {
        moveGap(size());
        data_.resize(size());
        gapLength_ = 0;
    }

    std::vector<T> data_;
    size_t gapAt_ = 0; // where the gap starts, as an index of the elements in order
    size_t gapLength_ = 0;
};

} // namespace kestrin
