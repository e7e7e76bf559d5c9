// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportText.h"
#include "import/LogReaders.h"
#include "import/LogSource.h"
#include "import/Merge.h"
#include "platform/Files.h"
#include "program/Program.h"

#include <array>

namespace kestrin {

using namespace logtext;

namespace {

// Reads a Tokyo BBS log and merges each listing line into the form of the board it belongs to. A
// board screen sets the ID and one or two title lines, taken from a short history of the lines
// before it. The ID then serves as the key for every listing line until the log returns to the top
// screen or prompt, or no target is chosen. An empty ID means that no board is open.
bool isRuleLine(QStringView l) {
    const QStringView t = trimmed(l);
    return t.startsWith(QStringView(u"-----")) || t.startsWith(QStringView(u"=====")) ||
           t.startsWith(QStringView(u"|----")) || t.startsWith(QStringView(u"|===="));
}

// Fits a line with a field such as 94-05-01 in columns 8 to 15 and one such as 12:30 from column
// 17.
bool hasEntryShape(QStringView l) {
    return blanksAt(l, 6, 2) && at(l, 10) == u'-' && at(l, 13) == u'-' && at(l, 16) == u' ' &&
           at(l, 25) == u' ' && at(l, 19) == u':' && blanksAt(l, 34, 2);
}

} // namespace

void ReadTokyoBbsLog(Program& p, ImportContext& ctx, LogSource& log) {
    ReadProgress progress(p, log.size());
    QString boardId, title1, title2;
    std::array<QString, 5> recent; // recent[0] is the line read last (R1)
    QString line;
    int64_t bytes = 0;
    while (log.next(line, &bytes)) {
        const QStringView l(line);
        // 1. The board screen: its ID after "@", its title in the box a few lines above.
        if (l.contains(QStringView(u"Direct-Jump")) && l.contains(u'@')) {
            // At most eight characters after the "@" count. If they are all blank the ID is empty,
            // and listing lines are skipped.
            boardId = trimmed(l.mid(l.indexOf(u'@') + 1, 8)).toString();
            title1 = recent[2];
            title2.clear();
            // The current line is not in recent yet, so recent[2] is the third line above it. If
            // that is the lower rule of the box, a rule at recent[4] means a single title line
            // between them; otherwise the box holds two, the upper one in recent[4].
            if (isRuleLine(recent[2])) {
                if (isRuleLine(recent[4])) {
                    title1 = recent[3];
                } else {
                    title1 = recent[4];
                    title2 = recent[3];
                }
            }
        }
        // 2. Back at the top or at the prompt.
        if (l == QStringView(u"―――― TOKYO  BBS ――――") || l == QStringView(u"TOK:\\>"))
            boardId.clear();
        // 3.
        for (size_t i = recent.size() - 1; i > 0; --i)
            recent[i] = std::move(recent[i - 1]);
        // A copy, not a move: l still points into line, and step 4 uses both.
        recent[0] = line;
        // 4. A listing line.
        if (!boardId.isEmpty() && trimmed(l).size() >= 18 && hasEntryShape(l)) {
            QString key = boardId;
            const int target =
                ChooseTarget(p, ctx, NetTable::TokyoBbs, key, nullptr, [&](const QString& k) {
                    return NewLibrary{title1, title2,
                                      files::safeFileName(k + QStringLiteral(".DAT"))};
                });
            if (target == 0) {
                // Closes the board, so its remaining lines do not ask for a target again.
                boardId.clear();
            } else {
                FormSlot& s = p.forms[target];
                s.Msg1 = title1;
                s.Msg2 = title2;
                MergeSingleLine(p, ctx, target, line);
            }
        }
        progress.add(bytes);
    }
    progress.end();
}

} // namespace kestrin
