// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fifty generated catalogues of the search and window benchmarks (and of
// bench/search_vs_grep.sh and bench/show_vs_iconv.sh, through bench_search --write-files).

#include "text/Cp932.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kestrin::bench {

constexpr int kEntries = 10000;
constexpr int kFiles = 50;

// The three data-name criteria of the comparison; each turns up in one entry in two hundred.
inline const char16_t* const kCriteria[3] = {u"騎士", u"dragon", u"ｴﾙﾌ"};

// A NIFTY-Serve catalogue of n entries in the net's layout, newest first.
inline QByteArray catalogue(int n, int seed) {
    QString text =
        QStringLiteral("NetName=NIFTY-Serve\r\nCommand=FGAL/%1\r\n"
                       "Msg1=＜ゲーム＆アニメ画像フォーラム＞                              FGAL\r\n"
                       "Msg2=  3    18    18  96/11/28  ＲＰＧキャラクター画像\r\n")
            .arg(seed);
    static const char16_t* words[] = {u"勇者の顔グラフィック",
                                      u"ﾓﾝｽﾀｰ図鑑",
                                      u"Title logo",
                                      u"古城の背景 ＣＧ",
                                      u"妖精のイラスト",
                                      u"ワールドマップ",
                                      u"画像の見方",
                                      u"ﾌﾙｶﾗｰ版",
                                      u"16色 640x400",
                                      u"ＭＡＧ形式",
                                      u"Viewer",
                                      u"アイコン集",
                                      u"ご挨拶",
                                      u"立ち絵セット",
                                      u"ﾊﾟｽﾃﾙ調",
                                      u"第二弾"};
    uint32_t r = uint32_t(seed) * 2654435761u + 1;
    auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return r >> 8;
    };
    for (int i = n; i >= 1; --i) {
        text += QStringLiteral("%1  GBB%2 %3/%4/%5 %6 %7 B F%8.LZH  ")
                    .arg(i, 4)
                    .arg(next() % 100000, 5, 10, QChar(u'0'))
                    .arg(90 + next() % 8, 2, 10, QChar(u'0'))
                    .arg(1 + next() % 12, 2, 10, QChar(u'0'))
                    .arg(1 + next() % 28, 2, 10, QChar(u'0'))
                    .arg(1000 + next() % 900000, 7)
                    .arg(next() % 400, 4)
                    .arg(i + seed * 100000, 6, 10, QChar(u'0'));
        QString name =
            QString::fromUtf16(words[next() % 16]) + u' ' + QString::fromUtf16(words[next() % 16]);
        const uint32_t pick = next() % 200;
        if (pick < 3)
            name = QString::fromUtf16(kCriteria[pick]) +
                   (pick == 1 ? QStringLiteral("S ") : QStringLiteral(" ")) + name;
        if (pick == 1)
            name = name.toUpper(); // found whatever its letter case
        text += name + QStringLiteral("\r\n");
    }
    return cp932::encode(text);
}

} // namespace kestrin::bench
