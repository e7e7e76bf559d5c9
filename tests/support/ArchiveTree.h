// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generated archives: catalogues of several nets, their fields where each net's column table
// puts them, in nested folders whose names differ in letter case; for the tests and the
// benchmarks of the commands that walk a whole archive.

#include "program/NetTable.h"
#include "text/Cp932.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace kestrin::test {

// The data names of generated entries; the first three are what the searches look for.
inline const char16_t* const kArchiveWords[] = {
    u"騎士",           u"dragon",     u"ｴﾙﾌ",        u"勇者の顔",
    u"ﾓﾝｽﾀｰ図鑑",      u"Title logo", u"古城の背景", u"妖精",
    u"ワールドマップ", u"ﾌﾙｶﾗｰ版",    u"Viewer",     u"アイコン集",
    u"ご挨拶",         u"立ち絵",     u"ﾊﾟｽﾃﾙ調",    u"第二弾"};

// A small deterministic generator.
struct ArchiveRandom {
    uint32_t r;
    explicit ArchiveRandom(uint32_t seed) : r(seed * 2654435761u + 1) {}
    uint32_t next() {
        r = r * 1664525u + 1013904223u;
        return r >> 8;
    }
};

// A catalogue of net with n entries, newest first: each field of the entry where the net's
// column table puts it, a mark on about one entry in ten, a tab in an entry now and then.
inline QByteArray archiveCatalogue(int net, const QString& command, int n, uint32_t seed) {
    static const NetTable nets;
    const NetDefinition& d = nets[net];
    ArchiveRandom random(seed);
    QString text = QStringLiteral("NetName=") + d.name + QStringLiteral("\r\n");
    if (!command.isEmpty())
        text += QStringLiteral("Command=") + command + QStringLiteral("\r\n");
    text += QStringLiteral("Msg1=＜フォーラム %1＞\r\nMsg2=  ライブラリ %2\r\n").arg(seed).arg(n);
    int width = 60;
    for (int f = 1; f <= 6; ++f)
        width = std::max(width, d.field(f).start + d.field(f).length);
    for (int i = n; i >= 1; --i) {
        QString line(width, u' ');
        const QString number = QString::number(i % 10000).rightJustified(4);
        line.replace(0, 4, number);
        auto put = [&](int field, const QString& value, bool right) {
            const FieldRange& r = d.field(field);
            if (r.start <= 0 || r.length <= 0)
                return;
            const QString v = right ? value.right(r.length).rightJustified(r.length)
                                    : value.left(r.length).leftJustified(r.length);
            line.replace(r.start - 1, r.length, v);
        };
        put(IdField, QStringLiteral("GB%1").arg(random.next() % 100000, 5, 10, QChar(u'0')), false);
        put(DateField,
            QStringLiteral("%1/%2/%3")
                .arg(88 + random.next() % 12, 2, 10, QChar(u'0'))
                .arg(1 + random.next() % 12, 2, 10, QChar(u'0'))
                .arg(1 + random.next() % 28, 2, 10, QChar(u'0')),
            false);
        put(SizeField, QString::number(1000 + random.next() % 900000), true);
        put(CountField, QString::number(random.next() % 400), true);
        put(FileNameField, QStringLiteral("F%1.LZH").arg(random.next() % 100000), false);
        QString name = QString::fromUtf16(kArchiveWords[random.next() % 16]) + u' ' +
                       QString::fromUtf16(kArchiveWords[3 + random.next() % 13]);
        if (random.next() % 4 == 0)
            name = name.toUpper();
        put(DataNameField, name, false);
        if (random.next() % 10 == 0)
            line.prepend(u'*');
        if (random.next() % 97 == 0)
            line.insert(line.size() - 2, u'\t');
        text += line;
        text += QStringLiteral("\r\n");
    }
    return cp932::encode(text);
}

// Writes a tree of about files catalogues of entries entries each under root: nets 1, 2, 4
// and 5 (and 3 now and then, which has no ID and no size field) in folders two deep, file
// names in mixed letter case (".dat", ".DAT", ".Dat"), a text file that is no catalogue, and
// a link from the deepest folder back to root, which a walk must not follow twice.
inline void writeArchiveTree(const QString& root, int files, int entries, uint32_t seed) {
    static const int kNets[] = {1, 2, 4, 5, 1, 2, 3};
    static const char* const kExtensions[] = {".dat", ".DAT", ".Dat"};
    ArchiveRandom random(seed);
    QDir().mkpath(root);
    QString deepest;
    for (int i = 0; i < files; ++i) {
        const int net = kNets[random.next() % 7];
        const int forum = i / 12;
        QString folder = root;
        if (i % 5 != 0) // a few at the top, most in forum/library folders
            folder += QStringLiteral("/%1forum%2/%3")
                          .arg(forum % 2 ? QStringLiteral("F") : QStringLiteral("f"))
                          .arg(forum, 3, 10, QChar(u'0'))
                          .arg(i % 3 ? QStringLiteral("lib") : QStringLiteral("Lib"));
        QDir().mkpath(folder);
        deepest = folder;
        const QString name = QStringLiteral("%1%2%3")
                                 .arg(i % 2 ? QStringLiteral("Lib") : QStringLiteral("lib"))
                                 .arg(i, 4, 10, QChar(u'0'))
                                 .arg(QString::fromLatin1(kExtensions[i % 3]));
        QFile f(folder + u'/' + name);
        f.open(QIODevice::WriteOnly);
        f.write(archiveCatalogue(net, QStringLiteral("FORUM%1/%2").arg(forum).arg(i % 30 + 1),
                                 entries, seed + uint32_t(i)));
    }
    QFile notes(root + QStringLiteral("/notes.txt"));
    notes.open(QIODevice::WriteOnly);
    notes.write("NetName=NIFTY-Serve\r\n   1  not a catalogue\r\n");
    QFile::link(root, deepest + QStringLiteral("/back-to-top"));
}

} // namespace kestrin::test
