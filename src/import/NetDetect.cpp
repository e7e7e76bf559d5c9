// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/NetDetect.h"

#include "import/ImportText.h"
#include "import/LogSource.h"
#include "platform/Files.h"
#include "text/Cp932.h"
#include "text/Encoding.h"

namespace kestrin {

int bannerNet(const QString& line) {
    struct Banner {
        int net;
        const char16_t* text;
    };
    static const Banner banners[] = {
        {1, u"ようこそNIFTY-Serveへ"},
        {1, u"by NIFTY Corporation"},
        {1, u"NIFTY-Serve     TOP"},
        {2, u"★☆★ようこそＰＣ－ＶＡＮワールドへ★☆★"},
        {2, u"ＰＣ－ＶＡＮはＮＥＣ提供の総合パーソナル通信サービスです"},
        {2, u"＝＝＝ＰＣ－ＶＡＮ＝＝＝  (MAIN)"},
        {3, u"＝＝＝＝＝　Ｐｅｏｐｌｅにご参加いただきありがとうございます。　＝＝＝＝＝"},
        {3, u"===  Peopleからのお知らせ"},
        {3, u"1. ようこそPeopleへ               2. メール＆コミュニケーション"},
        {4, u"＄＄＄＄　　 　Ｗｅｌｃｏｍｅ　ｔｏ　ｔｈｉｓ　ゆい　Ｗｏｒｌｄ！　　  ＄＄＄＄"},
        {4, u"◆　 《鎌倉》　ゆいＮＥＴ　 ◆           SINCE 1991.12.1"},
        {4, u"％％「ゆいＮＥＴの時間制限案内」％％"},
        {5, u"☆ Ｈello Ｅverybody！ This is the Ｔokyo Ｃity's Ｊoyful Ｎetwork．"},
        {5, u"◆ 東京BBSは御希望のボードをお作りしています。ID:ｼﾝｷｾｯﾁｸﾝまでお気軽に"},
        {5, u"―――― TOKYO  BBS ――――"},
    };
    for (const Banner& b : banners)
        if (line == QStringView(b.text))
            return b.net;
    return 0;
}

int detectNetInLog(LogSource log) {
    // The first banner decides: the scan stops there rather than running on through the log.
    // No banner is shorter than 18 bytes, in any of the encodings a log may come in.
    QString line;
    while (log.nextOfAtLeast(line, 18))
        if (const int net = bannerNet(logtext::trimmed(line).toString()))
            return net;
    return 0;
}

int detectNetInLog(const QByteArray& bytes) {
    return detectNetInLog(LogSource(bytes));
}

int DetectNet(const QString& path) {
    Result<QByteArray> bytes = files::readAll(path);
    return bytes ? detectNetInLog(LogSource(std::move(*bytes), TextEncoding::Auto)) : 0;
}

} // namespace kestrin
