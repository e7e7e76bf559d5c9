// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportText.h"
#include "import/LogReaders.h"
#include "import/LogSource.h"
#include "import/Merge.h"
#include "platform/Files.h"
#include "program/Program.h"
#include "text/Cp932.h"

#include <QLocale>

namespace kestrin {

using namespace logtext;

// Follows a PC-VAN log line by line, keeps track of the place the caller was in, and merges each
// listing entry into the form for that place. A title line gives the place, menu choices build a
// path such as JABC/5/2, and entry lines count only while both are set. The path without its last
// two characters is the key passed to ChooseTarget(), and pcVanSuggestedName() turns a path into a
// file name for a new library. The place, path and previous line carry over between lines, so the
// order of the steps in line() matters.
QString pcVanSuggestedName(const QString& commandPath) {
    const qsizetype slash = commandPath.indexOf(u'/');
    // Positions count from 1 here. q is where the extension's text starts: at the first slash, but
    // never past position 9, so the base name has at most eight characters.
    const qsizetype q = slash < 0 ? 9 : std::min<qsizetype>(slash + 1, 9);
    // From position q up to, not including, the last two characters.
    const qsizetype restLength = commandPath.size() - 2 - q + 1;
    // "JABC/5/2" has q = 5 and leaves "/5", which gives "JABC.5". In "ABCDEFGHIJ/5/2" q is 9, the
    // rest is "IJ/5", and the name becomes "ABCDEFGH.IJ5".
    QString rest = restLength > 0 ? mid(commandPath, q, restLength) : QString();
    rest.remove(u'/');
    return left(commandPath, q - 1) + u'.' + left(rest, 3);
}

namespace {

// A menu number as it reads: 5 gives "5", 2.5 gives "2.5" (never rounded, never an exponent).
QString plainDecimal(double v) {
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

// Accepts a line whose first "(" is closed by a ")" that is the last character. *word is set only
// on success, and it is a view into l, valid no longer than the line itself.
bool isPlaceTitle(QStringView l, QStringView* word) {
    const qsizetype open = l.indexOf(u'(');
    if (open < 0)
        return false;
    const qsizetype close = l.indexOf(u')', open + 1);
    if (close < 0 || close != l.size() - 1)
        return false;
    // An indented line, or one that starts with a number other than zero, is no title.
    if (l.startsWith(u' ') || NumericValue(l) != 0)
        return false;
    for (QChar c : l)
        if (QStringView(u"/@?+,;_^.").contains(c))
            return false;
    *word = l.mid(open + 1, close - open - 1);
    return true;
}

// Command words that leave the current place and path as they are, although their line reads like
// a title.
bool keepsPlace(QStringView w) {
    static const char16_t* const words[] = {u"MAIN", u"OSLDIR", u"MAIL", u"READ", u"TOROKU"};
    for (const char16_t* x : words)
        if (w == QStringView(x))
            return true;
    return false;
}

// The blanks and slashes tested here frame the fields that entry() cuts out at columns 21, 31, 42
// and 52, so the two must change together.
bool hasEntryShape(QStringView l) {
    return numeric(cols(l, 1, 4)) > 0 && at(l, 5) == u'.' && blanksAt(l, 18, 3) &&
           blanksAt(l, 29, 2) && at(l, 33) == u'/' && at(l, 36) == u'/' && blanksAt(l, 39, 3) &&
           blanksAt(l, 49, 3);
}

class PcVanReader {
public:
    PcVanReader(Program& p, ImportContext& ctx, LogSource& log)
        : p_(p), ctx_(ctx), log_(log), progress_(p, log.size()) {}

    void run() {
        QString l;
        while (log_.next(l))
            line(l);
        progress_.end();
    }

private:
    void line(const QString& l) {
        // 1. A place title: a SIG or board names its command word in parentheses.
        QStringView w;
        // The word must not read as a number, either from its start or from its third character:
        // "AB12" is refused because "12" follows the first two letters. The std::min keeps the cut
        // inside a word shorter than two.
        if (isPlaceTitle(l, &w) && !w.contains(u' ') && NumericValue(w) == 0 &&
            NumericValue(w.mid(std::min<qsizetype>(2, w.size()))) == 0 && !keepsPlace(w)) {
            placeLine_ = l;
            commandPath_.clear();
        }
        // 2. A menu choice typed at the prompt.
        if (l.startsWith(QStringView(u"番号またはコマンド")) && commandPath_.contains(u'/') &&
            l.contains(u'=')) {
            const QStringView t = QStringView(l).mid(l.indexOf(u'=') + 1);
            if (upper(t) == QStringView(u"E")) {
                // E goes up one step: "JABC/5/2" becomes "JABC/5", then "JABC". With no slash
                // left, step 2 ignores further choices until step 3 builds a new path.
                const qsizetype last = commandPath_.lastIndexOf(u'/');
                if (last > 0)
                    commandPath_.truncate(last);
            } else {
                const double v = NumericValue(t);
                if (v > 0 && v < 20)
                    commandPath_ += u'/' + plainDecimal(v);
            }
        }
        // 3. The OSL entered from the numbered menu.
        if (l == QStringView(u"ＯＳＬ") && !placeLine_.isEmpty()) {
            // lastLine_ still holds the last non-blank line before this one, because step 4
            // updates it only afterwards. If that line ended in "=5" and the title named (JABC),
            // the path starts afresh as "JABC/5".
            const qsizetype eq = lastLine_.indexOf(u'=');
            const double v =
                NumericValue(eq >= 0 ? QStringView(lastLine_).mid(eq + 1) : QStringView(lastLine_));
            if (v > 0) {
                const qsizetype open = placeLine_.indexOf(u'(');
                const qsizetype close = placeLine_.indexOf(u')', open + 1);
                const QString word =
                    close > open ? placeLine_.mid(open + 1, close - open - 1) : QString();
                commandPath_ = word + u'/' + plainDecimal(v);
            }
        }
        // 4.
        if (!trimmed(l).isEmpty())
            lastLine_ = l;
        // 5. An entry line.
        if (!placeLine_.isEmpty() && !commandPath_.isEmpty() && l.size() > 25) {
            // Only a line over 25 characters long breaks the run of entries; shorter ones, blank
            // lines included, leave the cursor as it is.
            if (!hasEntryShape(l)) {
                cursor_.reset();
            } else {
                entry(l);
                return;
            }
        }
        progress_.add(cp932::byteLength(l));
    }

    void entry(const QString& l) {
        QString s = l;
        QString prefix;
        if (!upper(l).contains(QStringView(u".DOC"))) {
            prefix = left(l, 17);
        } else {
            // A description file is listed first; the archive follows on the next line. A
            // description line at the very end of the log has no archive to take: it is left.
            if (!log_.next(s)) {
                progress_.add(cp932::byteLength(l));
                return;
            }
            // The number and its dot come from the description's line, the rest from the
            // archive's. Both branches give a prefix of 17 columns.
            prefix = left(l, 5) + mid(s, 6, 12);
        }
        // The wider gaps of the log shrink to one blank each, so in a full line the text from
        // column 52 lands in column 45.
        QString stored = prefix + u' ' + mid(s, 21, 8) + u' ' + mid(s, 31, 8) + u' ' +
                         mid(s, 42, 7) + u' ' + midToEnd(s, 52);
        // A parenthesised keyword line may follow before the next empty line.
        QString next;
        // Lines read here are used up and never reach line(). The search ends at the keyword line,
        // at an empty line or at the end of the log.
        while (log_.next(next)) {
            if (next.isEmpty())
                break;
            const QStringView t = trimmed(next);
            if (t.startsWith(u'(')) {
                stored += u' ' + t.toString();
                break;
            }
        }
        QString key = commandPathKey();
        bool answered = false;
        const int target = ChooseTarget(
            p_, ctx_, NetTable::PcVan, key, &cursor_,
            [this](const QString& k) {
                return NewLibrary{
                    placeLine_, k,
                    files::safeFileName(pcVanSuggestedName(k + QStringLiteral("/2")))};
            },
            &answered);
        // The "/2" is what commandPathKey() cuts off again, so the next entry line arrives at the
        // same key, in upper case.
        if (answered)
            commandPath_ = key + QStringLiteral("/2");
        // Without a path the following entry lines are passed over until the OSL is entered again
        // from the menu.
        if (target == 0) {
            commandPath_.clear();
        } else {
            if (!cursor_.aligned) {
                FormSlot& slot = p_.forms[target];
                slot.Msg1 = placeLine_;
                slot.Msg2 = key;
            }
            MergeListingLine(p_, ctx_, target, stored, cursor_);
        }
        progress_.add(cp932::byteLength(stored));
    }

    // Drops one slash and one digit from the end: "jabc/5/2" gives "JABC/5".
    QString commandPathKey() const { return upper(left(commandPath_, commandPath_.size() - 2)); }

    Program& p_;
    ImportContext& ctx_;
    LogSource& log_;
    ReadProgress progress_;
    QString placeLine_;
    QString commandPath_;
    QString lastLine_;
    MergeCursor cursor_;
};

} // namespace

void ReadPcVanLog(Program& p, ImportContext& ctx, LogSource& log) {
    PcVanReader(p, ctx, log).run();
}

} // namespace kestrin
