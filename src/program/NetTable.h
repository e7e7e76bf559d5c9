// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

namespace kestrin {

// Where one field stands in an entry line: a start column (from 1) and a length in
// characters. 0, 0 means the net's listing has no such field.
struct FieldRange {
    int start = 0;
    int length = 0;
};

// Field numbers, shared with the search kinds.
enum Field {
    DataNameField = 1,
    IdField = 2,
    DateField = 3,
    SizeField = 4,
    CountField = 5,
    FileNameField = 6
};

struct NetDefinition {
    QString name;                       // empty: not defined
    QString columnCaption;              // the listing's own header line
    std::array<FieldRange, 7> fields{}; // index 1..6 by Field; index 0 unused

    const FieldRange& field(int number) const { return fields[size_t(number)]; }
    // The field's text in an entry (offset: 16 for a result entry's command prefix).
    QString fieldText(const QString& entry, int number, int offset = 0) const;
};

// Nets 1..10: 1 to 5 built in, 6 to 10 defined by the user.
class NetTable {
public:
    static constexpr int kNets = 10;
    enum BuiltIn { NiftyServe = 1, PcVan = 2, People = 3, YuiNet = 4, TokyoBbs = 5 };

    NetTable() { setBuiltIn(); }
    void setBuiltIn();

    NetDefinition& operator[](int net) { return nets_[size_t(net - 1)]; }
    const NetDefinition& operator[](int net) const { return nets_[size_t(net - 1)]; }

    // The first net 1..10 with a non-empty name equal (ignoring case) to the trimmed name;
    // 0 when none.
    int findByName(const QString& name) const;
    // The net's name, empty for 0 or an undefined net.
    QString name(int net) const;

    // Settings keys stems of the six fields, start and length: "DataStart", "DataEnd", ...
    static const std::array<const char*, 12>& rangeKeyStems();

private:
    std::array<NetDefinition, kNets> nets_;
};

} // namespace kestrin
