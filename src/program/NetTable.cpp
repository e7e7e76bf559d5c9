// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/NetTable.h"

#include "text/Text.h"

namespace kestrin {

// Holds the built-in listing layouts, cuts fields out of entry lines by them and finds nets by
// name or number. An absent field (0, 0) gives an empty string before the offset is added;
// otherwise a result entry would yield text from its prefix. With offset 16, a date at column 16
// is read from column 32.
QString NetDefinition::fieldText(const QString& entry, int number, int offset) const {
    const FieldRange& r = field(number);
    if (r.start <= 0 || r.length <= 0)
        return QString();
    return mid(entry, r.start + offset, r.length);
}

void NetTable::setBuiltIn() {
    struct Row {
        const char16_t* name;
        const char16_t* caption;
        int f[12];
    };
    // f holds start and length pairs in Field order, data name first and file name last.
    static const Row rows[5] = {
        {u"NIFTY-Serve",
         u"番号  ID       登録日付 バイト  参照   データ名",
         {40, 40, 7, 8, 16, 8, 25, 7, 33, 4, 40, 12}},
        {u"PC-VAN",
         u"　　 ファイル名　登録者ＩＤ 登録日　サイズ　アクセス コメント",
         {54, 70, 19, 8, 28, 8, 37, 7, 45, 7, 6, 12}},
        {u"People",
         u" 日付      回数  表題                                     連番",
         {24, 48, 0, 0, 7, 8, 0, 0, 16, 6, 24, 12}},
        {u"ゆいNET",
         u" No ファイル名   ｻｲｽﾞ  DL 日   付  ｱｯﾌﾟ者ID コメント",
         {45, 36, 36, 8, 27, 8, 17, 4, 22, 4, 5, 12}},
        {u"東京BBS",
         u"No.==  Date==== Time== = Id======  Title=====［[W]WRITE [RET]READ [?]HELP］",
         {36, 42, 26, 8, 8, 8, 0, 0, 0, 0, 66, 12}},
    };
    // Clears nets 6 to 10 as well, so user definitions must be filled in after this call.
    nets_ = {};
    for (int i = 0; i < 5; ++i) {
        NetDefinition& d = nets_[size_t(i)];
        d.name = QString::fromUtf16(rows[i].name);
        d.columnCaption = QString::fromUtf16(rows[i].caption);
        // Pair f goes to field f + 1: for NIFTY-Serve, f = 2 puts {16, 8} in DateField.
        for (int f = 0; f < 6; ++f)
            d.fields[size_t(f + 1)] = {rows[i].f[2 * f], rows[i].f[2 * f + 1]};
    }
}

int NetTable::findByName(const QString& name) const {
    const QString n = trimBlanks(name);
    for (int i = 1; i <= kNets; ++i) {
        // Undefined nets are skipped; otherwise a blank name would match the first empty one.
        const QString& own = (*this)[i].name;
        if (!own.isEmpty() && equalsIgnoreCase(own, n))
            return i;
    }
    return 0;
}

QString NetTable::name(int net) const {
    if (net < 1 || net > kNets)
        return QString();
    return (*this)[net].name;
}

// The order matches the pairs in setBuiltIn: field n has its start at 2 * (n - 1) and its length
// next.
const std::array<const char*, 12>& NetTable::rangeKeyStems() {
    static const std::array<const char*, 12> stems = {
        "DataStart", "DataEnd", "IDStart", "IDEnd", "DayStart",   "DayEnd",
        "SizeStart", "SizeEnd", "NoStart", "NoEnd", "FNameStart", "FNameEnd"};
    return stems;
}

} // namespace kestrin
