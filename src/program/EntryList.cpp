// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/EntryList.h"

#include <algorithm>
#include <utility>

namespace kestrin {

// Turns places into strings and moves entries between the file's block and side storage. New text
// passes through placeFor(), which recognises a line of the block and stores its offsets again, or
// hands the text to toSide(); release() makes a dropped side string available for reuse. Places
// count from the start of block_, so adoptBlock() has to run before appendFromBlock().
QString EntryList::sharedFromBlock(Place p) const {
    QTypedArrayData<char16_t>* const header = const_cast<QString&>(block_).data_ptr().d_ptr();
    // The QString built below takes over one reference without counting it, so it is added by hand
    // here.
    header->ref();
    return QString(QString::DataPointer(header, const_cast<char16_t*>(blockData()) + p.start,
                                        qsizetype(p.length)));
}

QString EntryList::operator[](size_t at) const {
    const Place p = places_[at];
    if (p.length == kSide)
        return side_[p.start];
    return sharedFromBlock(p);
}

QString& EntryList::operator[](size_t at) {
    Place& p = places_[at];
    if (p.length != kSide)
        p = toSide(sharedFromBlock(p));
    return side_[p.start];
}

bool EntryList::operator==(const EntryList& other) const {
    if (size() != other.size())
        return false;
    for (size_t at = 0; at < size(); ++at)
        if (view(at) != other.view(at))
            return false;
    return true;
}

EntryList::Place EntryList::placeFor(QString&& text) {
    const QTypedArrayData<char16_t>* const header = block_.data_ptr().d_ptr();
    // Equal headers mean the text still shares this block, so its offsets can be stored instead of
    // the string. Text that stops short of its line's NUL goes to side storage.
    if (header && text.data_ptr().d_ptr() == header) {
        const char16_t* const at = text.data_ptr().data();
        const size_t start = size_t(at - blockData());
        const size_t length = size_t(text.size());
        // Inside the allocation: the block keeps room for the NUL after its last line.
        if (at[length] == u'\0' && start < kSide && length < kSide)
            return {uint32_t(start), uint32_t(length)};
    }
    return toSide(std::move(text));
}

EntryList::Place EntryList::toSide(QString&& text) {
    if (!freeSide_.empty()) {
        const uint32_t k = freeSide_.back();
        freeSide_.pop_back();
        side_[k] = std::move(text);
        return {k, kSide};
    }
    side_.push_back(std::move(text));
    return {uint32_t(side_.size() - 1), kSide};
}

void EntryList::release(Place p) {
    if (p.length != kSide)
        return;
    side_[p.start] = QString();
    // Places hold indexes into side_, so just the last string can be popped; a hole further down
    // is kept for toSide(). Of three strings, releasing 2 shrinks side_, while releasing 0 lists 0
    // as free.
    if (p.start + 1 == side_.size())
        side_.pop_back();
    else
        freeSide_.push_back(p.start);
}

void EntryList::push_back(QString text) {
    places_.push_back(placeFor(std::move(text)));
}

void EntryList::insert(size_t at, QString text) {
    places_.insert(at, placeFor(std::move(text)));
}

void EntryList::erase(size_t at) {
    release(places_[at]);
    places_.erase(at);
}

void EntryList::replace(size_t at, QString text) {
    const Place was = places_[at];
    places_[at] = placeFor(std::move(text));
    release(was);
}

void EntryList::reverse() {
    places_.reverse();
}

void EntryList::clear() {
    places_.clear();
    side_.clear();
    freeSide_.clear();
    block_ = QString();
}

void EntryList::shrink_to_fit() {
    places_.shrink_to_fit();
    side_.shrink_to_fit();
    freeSide_.shrink_to_fit();
}

char16_t* EntryList::adoptBlock(QString block) {
    // Entries of the block being let go of become strings of their own that share it.
    if (!block_.isNull()) {
        // The non-const operator[] is called for its effect of moving the entry to side storage,
        // which must happen while block_ still holds the old text.
        for (size_t at = 0; at < places_.size(); ++at)
            if (places_[at].length != kSide)
                (*this)[at];
    }
    block_ = std::move(block);
    // data() detaches a block still shared with the caller, so writes through the pointer reach
    // the list's copy alone.
    return reinterpret_cast<char16_t*>(block_.data());
}

void EntryList::appendFromBlock(QStringView line) {
    const size_t start = size_t(line.utf16() - blockData());
    const size_t length = size_t(line.size());
    if (start < kSide && length < kSide)
        places_.push_back({uint32_t(start), uint32_t(length)});
    else
        places_.push_back(placeFor(line.toString()));
}

} // namespace kestrin
