// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/YuiConversion.h"

#include "convert/ConversionFrame.h"
#include "frame/Sounds.h"
#include "frame/StatusBar.h"
#include "platform/Files.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Cp932.h"
#include "text/Encoding.h"
#include "text/Text.h"

#include <limits>

namespace kestrin {

namespace {

// Turns ゆいNET listings into data files, one output for each listing converted. For each input the
// library number comes from the file name or, failing that, from the user; the bytes are brought
// to Shift-JIS, and the text is rebuilt as header lines followed by entries. Lines that do not
// pass the data line test are dropped. That test has to come before a line is rebuilt, because the
// fixed positions used there rely on the length and the slash it has checked.
QString fw(long long digit) {
    return QString(QChar(char16_t(0xFF10 + digit)));
}

// Appends the line and its CR LF; returns the bytes of the line itself.
qsizetype appendLine(QByteArray& out, QStringView line) {
    // Measured around the encoding because line.size() counts UTF-16 units: a full-width character
    // is one of those but two bytes in Shift-JIS.
    const qsizetype before = out.size();
    cp932::encodeAppend(line, out);
    const qsizetype written = out.size() - before;
    out += "\r\n";
    return written;
}

} // namespace

QString yuiMsg1Line(long long n) {
    const QString num = QString::number(n);
    // The two zeros pad a two-digit number to four places, so this prefix does not fit 1 to 9.
    // Those build their own: 7 gives "Msg1=0007: F07" and ends in －０７－.
    const QString prefix = QStringLiteral("Msg1=00") + num + QStringLiteral(": F") + num;
    if (n >= 1 && n <= 9)
        return QStringLiteral("Msg1=000") + num + QStringLiteral(": F0") + num +
               QStringLiteral("      ＭＩＤＩ規格の曲データ　－０") + fw(n) + u'－';
    // fw makes a single digit from 0 to 9, so the number is split: 23 gives fw(2) and fw(3),
    // ending in －２３－.
    if (n >= 10 && n <= 49)
        return prefix + QStringLiteral("      ＭＩＤＩ規格の曲データ　－") + fw(n / 10) +
               fw(n % 10) + u'－';
    // From here on each range numbers its boards from 1 by subtracting the number just before the
    // range: 53 - 50 gives ３. The ranges are shorter than ten, so one fw digit is enough.
    if (n >= 51 && n <= 55)
        return prefix + QStringLiteral("      オリジナル曲のデータコーナー　") + fw(n - 50);
    if (n >= 61 && n <= 65)
        return prefix + QStringLiteral("      グラフィックＤＡＴＡ　－０") + fw(n - 60) + u'－';
    if (n >= 66 && n <= 68)
        return prefix + QStringLiteral("      Ｗｉｎｄｏｗｓ’９５対応ソフト") + fw(n - 65);
    if (n >= 71 && n <= 72)
        return prefix + QStringLiteral("      ＰＣ９８・音楽関連ＴＯＯＬ　－") + fw(n - 70);
    if (n >= 73 && n <= 74)
        return prefix + QStringLiteral("      Ｗｉｎｄｏｗｓ　ＴＯＯＬ　－") + fw(n - 72) + u'－';
    if (n >= 75 && n <= 77)
        return prefix + QStringLiteral("      ＰＣ９８・各種ＴＯＯＬ　－") + fw(n - 74) + u'－';
    if (n >= 78 && n <= 79)
        return prefix + QStringLiteral("      ＡＴ互換機・ＤＯＳ／Ｖ　専用－") + fw(n - 77);
    if (n >= 80 && n <= 81)
        return prefix + QStringLiteral("      ＤＯＳ互換・各種汎用ＴＯＯＬ－") + fw(n - 79);
    if (n >= 91 && n <= 92)
        return prefix + QStringLiteral("      アニメーション・動画　－") + fw(n - 90) + u'－';
    if (n >= 93 && n <= 94)
        return prefix + QStringLiteral("      ＰＣＭ・サンプリングＤＡＴＡ－") + fw(n - 92);
    // Numbers with a title of their own, in the gaps between the ranges. 69 and 70 carry SAM and
    // VEN where the others have F and the number.
    switch (n) {
    case 50:
        return QStringLiteral("Msg1=0050: F50      ＤＴＭ Magazine 専用投稿ボード");
    case 56:
        return QStringLiteral("Msg1=0056: F56      みんなで作ろう　いろんな曲を");
    case 57:
        return QStringLiteral("Msg1=0057: F57      打ち込み用部品集「あると便利！」");
    case 58:
        return QStringLiteral("Msg1=0058: F58      Ｚ-ＭＵＳＩＣ 専用のコーナー");
    case 59:
        return QStringLiteral("Msg1=0059: F59      ＦＭ音源関係データライブラリ");
    case 60:
        return QStringLiteral("Msg1=0060: F60      ミュージック・シナプス曲集");
    case 69:
        return QStringLiteral("Msg1=0069: SAM      WIN95:ｼｪｱｳｴｱｰ.ｻﾝﾌﾟﾙ版.TEST版.etc");
    case 70:
        return QStringLiteral("Msg1=0070: VEN      WIN95:ﾄﾞﾗｲﾊﾞｰ.DLL.VerUP差分.etc");
    case 82:
        return QStringLiteral("Msg1=0082: F82      Ｘ６８０００・ＴＯＯＬ");
    case 83:
        return QStringLiteral("Msg1=0083: F83      Ｘ６８０００・音楽関連");
    case 84:
        return QStringLiteral("Msg1=0084: F84      Ｍａｃｉｎｔｏｓｈ");
    case 85:
        return QStringLiteral("Msg1=0085: F85      テキストデータ");
    case 86:
        return QStringLiteral("Msg1=0086: F86      ＴＥＳＴ版・暫定版・評価版");
    case 87:
        return QStringLiteral("Msg1=0087: F87      危険物・掘り出し物・骨董品");
    case 88:
        return QStringLiteral("Msg1=0088: F88      その他の機種");
    case 89:
        return QStringLiteral("Msg1=0089: F89      ＯＳ／２（Warp含）関係専用");
    default:
        return QString(); // 90, 95 and above, and numbers below 1
    }
}

long long yuiLibraryFromName(const QString& fileName) {
    // An empty name has no second character; qMin then starts at 0 and an empty text is read.
    return roundedValue(QStringView(fileName).mid(qMin<qsizetype>(1, fileName.size())),
                        std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

bool isYuiDataLine(QStringView line) {
    // Besides filtering, this makes the fixed positions valid: line[3] below and line[39] in the
    // conversion.
    if (line.size() <= 41)
        return false;
    if (!(NumericValue(line.left(3)) > 0))
        return false;
    if (line[3] != u':')
        return false;
    const qsizetype slash = line.indexOf(u'/');
    // Leaves room for the two characters in front of the slash, so slash - 2 is never negative for
    // a data line.
    return slash >= 2; // the third character or later
}

QString convertYuiDataLine(const QString& in) {
    QString line = in;
    if (line.size() >= 40 && line[39] == u'Ｆ')
        line.insert(39, QStringLiteral("  "));
    // A slash at index 11 lies within the 21 characters kept as the front part. Turned into a dot,
    // it lets the next search find the slash of the date; if there is no other, the line goes back
    // uncut.
    if (line.indexOf(u'/') == 11)
        line[11] = u'.';
    // With this slash at index 30, characters 0 to 20 stay, five blanks follow, and the text from
    // index 28 lands at index 26, which is column 27. Characters 21 to 27 are dropped.
    const qsizetype slash = line.indexOf(u'/');
    if (slash < 0)
        return line;
    // The date begins two characters before the first "/".
    return left(line, 21) + QStringLiteral("     ") + line.mid(qMax<qsizetype>(0, slash - 2));
}

QByteArray ConvertYuiListing(const QByteArray& listing, long long library,
                             const std::function<void(int)>& progress) {
    QByteArray out;
    out.reserve(listing.size() + 256);
    appendLine(out, u"NetName=ゆいNET");
    appendLine(out, QStringLiteral("Command=") + QString::number(library));
    // Empty for a library without a title, such as 90; the header line is then left out instead of
    // being written blank.
    const QString msg1 = yuiMsg1Line(library);
    if (!msg1.isEmpty())
        appendLine(out, msg1);
    const qint64 total = listing.size();
    qint64 done = 0;
    // No percentage of 0 or more equals -1, so the first one is reported even when it is 0; later
    // calls are made only when the number changes.
    int shown = -1;
    files::forEachLine(listing, [&](const char* b, const char* e) {
        const QString line = cp932::decode(std::string_view(b, size_t(e - b)));
        qint64 bytes = e - b;
        if (isYuiDataLine(line)) {
            const qsizetype slash = line.indexOf(u'/');
            // The two cases in which convertYuiDataLine edits the text before cutting it. This
            // condition must stay in step with that method, or the direct path below would write a
            // different entry.
            const bool moved = (line.size() >= 40 && line[39] == u'Ｆ') || slash == 11;
            if (moved) {
                bytes = appendLine(out, convertYuiDataLine(line));
            } else {
                // The usual line: its pieces go out as they stand, without a new text.
                const qsizetype before = out.size();
                const QStringView v(line);
                cp932::encodeAppend(v.left(21), out);
                out += "     ";
                cp932::encodeAppend(v.mid(slash - 2), out);
                bytes = out.size() - before;
                out += "\r\n";
            }
        }
        done += bytes;
        const int percent = percentOf(done, total);
        if (progress && percent != shown) {
            shown = percent;
            progress(percent);
        }
    });
    return out;
}

int ConvertYuiListings(Program& p, const QStringList& paths, TextEncoding encoding) {
    const auto convertOne = [&p, encoding](const QString& path, const QString& out,
                                           EncodingNotes& notes) {
        const QString name = files::fileNamePart(path);
        long long library = yuiLibraryFromName(name);
        // Text that gives 0 or less brings the box back. Cancel or an empty answer leaves before
        // the gauge is begun, so there is none to end on that path.
        while (library <= 0) {
            const std::optional<QString> answer = p.platform.inputBox(
                path + QStringLiteral("\nライブラリ番号が解りません。\n入力してください。"),
                QString(), QString());
            if (!answer || answer->isEmpty())
                return 0; // nothing is written for this listing
            library = roundedValue(*answer, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max());
        }

        BeginGauge(p);
        Result<QByteArray> bytes = files::readAll(path);
        // Holds the message of a failed read or write; empty means success. Either way EndGauge
        // runs before the failure is shown.
        QString pending = bytes ? QString() : bytes.message();
        if (bytes) {
            // The bytes are moved out here, so from this point on only text holds the listing.
            const Cp932Text text = toCp932(std::move(*bytes), encoding);
            notes.add(path, text);
            const QByteArray converted = ConvertYuiListing(
                text.bytes, library, [&p](int percent) { UpdateGauge(p, percent); });
            const QString target = out + freeNumberedName(out, name);
            if (const Result<> written = files::writeAtomically(target, converted); !written)
                pending = written.message();
        }
        EndGauge(p);
        if (pending.isEmpty())
            return 1;
        p.showWriteFailure(pending);
        return 0;
    };
    return RunConversion(p, paths, DatYui, QStringLiteral("個のファイルを変更しました。"),
                         convertOne);
}

void YuiConvertCommand(Program& p) {
    ClearStatusHint(p);
    const std::optional<QStringList> paths =
        ChooseConversionInputs(p, QStringLiteral("ゆいNETの999番のﾌｧｲﾙ"), 1, 107);
    if (paths)
        ConvertYuiListings(p, *paths);
}

} // namespace kestrin
