// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/GapVector.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace kestrin {

// The entries of one slot, in order. The entries read from a file are kept as places (start
// and length, eight bytes) in the file's one block of decoded text, which the list owns;
// every entry added or changed afterwards is a string of its own in the list's side storage.
//
// An entry taken out as a QString shares its text with the list (the block's, or the side
// string's) through the string's reference count: no copy is made, and the string keeps its
// text after the list is cleared, loaded again or destroyed. A change to such a string copies
// it first, as a shared string always does, so it never writes into the block.
class EntryList {
public:
    // Walks the entries as strings (each shares its text, as operator[] does).
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        QString operator*() const { return (*list_)[at_]; }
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
        friend class EntryList;
        const_iterator(const EntryList* list, size_t at) : list_(list), at_(at) {}
        const EntryList* list_ = nullptr;
        size_t at_ = 0;
    };

    size_t size() const { return places_.size(); }
    bool empty() const { return places_.empty(); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, places_.size()}; }

    // Entry at (0-based) as a string sharing its text.
    QString operator[](size_t at) const;
    // Entry at (0-based) as a view of its text, valid until the list changes.
    QStringView view(size_t at) const {
        const Place p = places_[at];
        if (p.length == kSide)
            return side_[p.start];
        return QStringView(blockData() + p.start, qsizetype(p.length));
    }
    // Entry at as a string of the list's own that may be changed in place; an entry of the
    // block moves into side storage for it (its text still shared until it is changed).
    // Like a vector's, the reference lasts until the list next changes.
    QString& operator[](size_t at);

    // The same texts in the same order, however each is stored.
    bool operator==(const EntryList& other) const;

    void push_back(QString text);
    void insert(size_t at, QString text);
    void erase(size_t at);
    void replace(size_t at, QString text);
    void reverse();
    // Empties the list and lets go of its block (strings taken out keep theirs).
    void clear();
    void reserve(size_t n) { places_.reserve(n); }
    size_t capacity() const { return places_.capacity(); }
    void shrink_to_fit();

    // Loading: the list takes the decoded text of a file as its block and gives back where it
    // may still be written while the entries are being added (their line ends become NULs).
    // Entries of an earlier block stay as they were.
    char16_t* adoptBlock(QString block);
    // Appends the line, which lies in the adopted block, as a place in it.
    void appendFromBlock(QStringView line);

private:
    // length == kSide: the entry is side_[start].
    struct Place {
        uint32_t start;
        uint32_t length;
    };
    static constexpr uint32_t kSide = UINT32_MAX;

    const char16_t* blockData() const { return block_.data_ptr().data(); }
    QString sharedFromBlock(Place p) const;
    // Where text goes: its place in the block when it is one of the block's NUL-ended
    // stretches, otherwise a side string.
    Place placeFor(QString&& text);
    // A side string for text, in a free one when there is one.
    Place toSide(QString&& text);
    void release(Place p);

    GapVector<Place> places_;
    QString block_;
    std::vector<QString> side_;
    std::vector<uint32_t> freeSide_; // side strings no entry uses any more
};

} // namespace kestrin
