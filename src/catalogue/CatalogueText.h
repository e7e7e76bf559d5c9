// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/FormTable.h"

#include <QString>
#include <QStringView>

#include <string_view>
#include <vector>

namespace kestrin {

class NetTable;

// A catalogue read from a file's bytes by the rules LoadDataFile reads it by, without the form
// table: for the shell's walks over a whole archive, where thousands of files are read one
// after another, on several threads at once. The room of one read is kept for the next, so a
// reader that goes from file to file allocates only while its files grow.
class CatalogueText {
public:
    // A saved search result (first line "[VA200 Search DAT]"): its entries keep their command
    // prefix and their "*", and it has no Command.
    bool result = false;
    int net = 0; // 0: no known net
    QString Command;
    QString Msg1;
    QString Msg2;

    int entryCount() const { return int(entries_.size()); }
    // Entry i (from 1), in the order the window shows them (newest first).
    QStringView entry(int i) const {
        const Line& l = entries_[size_t(i - 1)];
        return QStringView((l.expanded ? expanded_ : text_).constData() + l.at, l.size);
    }
    MarkState mark(int i) const { return entries_[size_t(i - 1)].mark; }

    // Reads the bytes of a data file or a saved search result: every line of the file, key
    // lines wherever they stand (a later one replaces an earlier one), every other line an
    // entry ("*" in front marks it in a data file; tabs become eight blanks); then a data
    // file is put newest first as NormaliseOrder does. There is no limit on the entries.
    void read(std::string_view bytes, const NetTable& nets);
    // The same for the header alone (result, net, Command, Msg1, Msg2), without decoding the
    // entries: key lines are told by their first five bytes, which are ASCII. No entries.
    void readHeader(std::string_view bytes, const NetTable& nets);

private:
    struct Line {
        qsizetype at;
        qsizetype size;
        MarkState mark;
        bool expanded; // in expanded_, its tabs made blanks
    };
    QString text_;     // the decoded file
    QString expanded_; // entries that held tabs
    std::vector<Line> entries_;
};

} // namespace kestrin
