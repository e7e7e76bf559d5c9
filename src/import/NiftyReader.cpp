// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportText.h"
#include "import/LogReaders.h"
#include "import/LogSource.h"
#include "import/Merge.h"
#include "platform/Files.h"
#include "program/Program.h"

#include <algorithm>
#include <array>

namespace kestrin {

using namespace logtext;

namespace {

constexpr int kLibraryLines = 30;

bool isTitleLine(QStringView l) {
    return !l.isEmpty() && l.front() == u'＜' && l.contains(u'＞');
}

// The number typed after a prompt: from the second character of a line that begins with
// "＞", else after the first ASCII ">"; nullopt when the line has neither.
std::optional<int> typedNumber(QStringView l) {
    if (l.startsWith(u'＞'))
        return wholeNumber(l.mid(1));
    const qsizetype gt = l.indexOf(u'>');
    if (gt >= 0)
        return wholeNumber(l.mid(gt + 1));
    return std::nullopt;
}

// The lines that leave a forum, with their lengths known when compiled: the check runs on
// every line of the log.
constexpr QStringView kLeaveLines[] = {
    u"ファイルファインダー    FILEFIND",
    u"FGAL File Finder    FGALFF",
    u"Windows File Finder    WINFF",
    u"Graphics File Finder    GRAPHFF",
    u"IBM File Finder    IBMFF",
    u"NEC/EPSON File Finder    NECFF",
    u"Macintosh File Finder    MACFF",
    u"SHARP File Finder    SHARPFF",
    u"FUJITSU File Finder    FJFF",
    u"電子メール（1:受信　2:送信　3:送信簿　0:その他　E:終了）",
};
constexpr QStringView kLibraryListHeading = u"番号　総数　登録済　最新　　ライブラリ名";
constexpr QStringView kLibraryMenu = u"データライブラリ";
constexpr QStringView kLibraryHeading = u"－ LIB";
constexpr QStringView kSetCommand = u"＞SET";

// Whether a line begins with "＞SET" in any case: ASCII letters are compared as they
// are, anything else is upper-cased as the full comparison does.
bool isSetCommand(QStringView l) {
    if (l.isEmpty() || l.front() != u'＞')
        return false;
    const QStringView head = cols(l, 1, 4);
    bool ascii = true;
    for (qsizetype i = 1; i < head.size() && ascii; ++i)
        ascii = head[i].unicode() < 0x80;
    if (!ascii)
        return upper(head) == kSetCommand;
    auto up = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') ? char16_t(u - 32) : u;
    };
    return head.size() == 4 && up(head[1]) == u'S' && up(head[2]) == u'E' && up(head[3]) == u'T';
}

bool startsWithLibraryHeading(QStringView l) {
    return l.size() >= kLibraryHeading.size() && l.front() == kLibraryHeading.front() &&
           l.first(kLibraryHeading.size()) == kLibraryHeading;
}

constexpr qsizetype kLongestLeaveLine = [] {
    qsizetype n = 0;
    for (QStringView l : kLeaveLines)
        n = std::max(n, l.size());
    return n;
}();

// A line whose characters 1-4 read as a number other than 0 begins, blanks aside, with a
// digit, a sign, a point, a tab or a line feed: no line that leaves a forum does.
constexpr bool beginsLikeANumber(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'\t' ||
           c == u'\n' || c == u' ' || c == QChar(0x3000);
}
static_assert([] {
    for (QStringView l : kLeaveLines)
        if (l.isEmpty() || beginsLikeANumber(l.front()))
            return false;
    return true;
}());

bool leavesForum(QStringView trimmedLine) {
    if (trimmedLine.size() > kLongestLeaveLine)
        return false;
    for (QStringView l : kLeaveLines)
        if (trimmedLine == l)
            return true;
    return false;
}

// leadingNumber is the value of the line's characters 1-4.
bool hasEntryShape(QStringView l, double leadingNumber) {
    return leadingNumber > 0 && blanksAt(l, 5, 2) && at(l, 15) == u' ' && at(l, 24) == u' ' &&
           at(l, 32) == u' ' && at(l, 37) == u' ' && at(l, 39) == u' ';
}

class NiftyReader {
public:
    NiftyReader(Program& p, ImportContext& ctx) : p_(p), ctx_(ctx) {}

    void line(const QString& l) {
        const double leadingNumber = numeric(cols(l, 1, 4));
        const bool title = isTitleLine(l);
        // 1. Forum title.
        if (title) {
            titleLine_ = l;
            menuChoice_ = 0;
            setLibrary(0);
            forgetLibraryLines();
            keyValid_ = false;
        }
        // 2. Forum menu choice right after the title.
        if (previous_.title && l.size() == 4) {
            if (std::optional<int> n = typedNumber(l)) {
                menuChoice_ = *n;
                setLibrary(0);
            }
        }
        // 3. The library list.
        if (previous_.libraryList) {
            if (leadingNumber > 0) {
                const int n = wholeNumber(cols(l, 1, 4));
                if (n >= 1 && n <= kLibraryLines)
                    libraryLines_[size_t(n)] = l;
            } else if (std::optional<int> n = typedNumber(l)) {
                menuChoice_ = 4;
                setLibrary(*n);
            }
        }
        // 4. The data library menu.
        if (previous_.libraryMenu)
            menuChoice_ = 4;
        // 5. A library heading.
        if (startsWithLibraryHeading(l) && l.endsWith(u'－')) {
            menuChoice_ = 4;
            const int n = wholeNumber(cols(l, 6, 4));
            setLibrary(n);
            if (n >= 1 && n <= kLibraryLines)
                libraryLines_[size_t(n)] = l;
        }
        // 6. Leaving the forum.
        if (leadingNumber == 0 && leavesForum(trimmed(l))) {
            titleLine_.clear();
            menuChoice_ = 0;
            setLibrary(0);
            forgetLibraryLines();
        }
        // 7. The significant line the next line is read against: only what the steps above
        // ask of it is kept.
        if (!(leadingNumber != 0 || (!l.isEmpty() && l.front() == u'*') || isSetCommand(l)))
            previous_ = {title, l == kLibraryListHeading, cols(l, 1, 8) == kLibraryMenu};
        // 8. An entry line.
        if (!titleLine_.isEmpty() && menuChoice_ == 4 && libraryNumber_ > 0 && l.size() > 40) {
            if (hasEntryShape(l, leadingNumber))
                entry(l);
            else
                cursor_.reset();
        }
    }

private:
    void setLibrary(int n) {
        if (n != libraryNumber_)
            keyValid_ = false;
        libraryNumber_ = n;
    }
    void forgetLibraryLines() {
        for (QString& s : libraryLines_)
            s.clear();
    }
    QString goWord() const { return upper(trimmed(right(titleLine_, 8))); }

    void entry(const QString& l) {
        if (!keyValid_) {
            key_ = goWord() + u'/' + QString::number(libraryNumber_);
            keyValid_ = true;
        }
        // Only a PC-VAN key is ever changed by the choice, so the kept key is passed as it is.
        const int target = ChooseTarget(p_, ctx_, NetTable::NiftyServe, key_, &cursor_, describe_);
        if (target == 0) {
            setLibrary(0);
            return;
        }
        if (!cursor_.aligned) {
            FormSlot& s = p_.forms[target];
            s.Msg1 = titleLine_;
            s.Msg2 = libraryLines();
        }
        MergeListingLine(p_, ctx_, target, l, cursor_);
    }
    QString libraryLines() const {
        return libraryNumber_ >= 1 && libraryNumber_ <= kLibraryLines
                   ? libraryLines_[size_t(libraryNumber_)]
                   : QString();
    }

    NewLibrary describeLibrary() const {
        QString name = goWord() + u'.' +
                       (libraryNumber_ < 10 && libraryNumber_ >= 0
                            ? QStringLiteral("0") + QString::number(libraryNumber_)
                            : QString::number(libraryNumber_));
        return NewLibrary{titleLine_, libraryLines(), files::safeFileName(name)};
    }

    Program& p_;
    ImportContext& ctx_;
    // Built once: the target is chosen for every entry line.
    const DescribeLibrary describe_ = [this](const QString&) { return describeLibrary(); };
    QString titleLine_;
    // What the last significant line was.
    struct PreviousLine {
        bool title = false;
        bool libraryList = false; // the heading of the library list
        bool libraryMenu = false; // the data library menu
    } previous_;
    int menuChoice_ = 0;
    int libraryNumber_ = 0;
    std::array<QString, kLibraryLines + 1> libraryLines_;
    MergeCursor cursor_;
    QString key_;
    bool keyValid_ = false;
};

} // namespace

void ReadNiftyLog(Program& p, ImportContext& ctx, LogSource& log) {
    ReadProgress progress(p, log.size());
    NiftyReader reader(p, ctx);
    QString line;
    int64_t bytes = 0;
    while (log.next(line, &bytes)) {
        reader.line(line);
        progress.add(bytes);
    }
    progress.end();
}

} // namespace kestrin
