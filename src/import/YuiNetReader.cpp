// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportText.h"
#include "import/LogReaders.h"
#include "import/LogSource.h"
#include "import/Merge.h"
#include "platform/Files.h"
#include "program/Program.h"

#include <QLocale>

namespace kestrin {

using namespace logtext;

namespace {

// Reads a YUI-NET log and merges each listing line into the form of the board whose title was seen
// last. The title line itself is the only state: it supplies the key, the suggested file name and
// the form's Msg1, and while it is empty listing lines are ignored. An entry has its colon in
// column 4 where a title has it in column 5, and a field such as 94/05/01 in columns 27 to 34.
bool hasEntryShape(QStringView l) {
    return numeric(cols(l, 1, 3)) > 0 && at(l, 4) == u':' && at(l, 21) == u'K' &&
           at(l, 26) == u' ' && at(l, 35) == u' ' && at(l, 29) == u'/' && at(l, 32) == u'/';
}

} // namespace

void ReadYuiNetLog(Program& p, ImportContext& ctx, LogSource& log) {
    ReadProgress progress(p, log.size());
    QString boardLine;
    QString line;
    int64_t bytes = 0;
    while (log.next(line, &bytes)) {
        const QStringView l(line);
        // 1. A board title: "0050: F50 ..."; a numbered board without an F code is no file
        // board.
        if (cols(l, 5, 2) == QStringView(u": ") && numeric(cols(l, 1, 4)) > 0) {
            // The code after the F must be above zero too, so "0050: F00" closes the board just as
            // a title without an F does. Lines that are no numbered title leave the board open.
            if (at(l, 7) == u'F' && numeric(cols(l, 8, 2)) > 0)
                boardLine = line;
            else
                boardLine.clear();
        }
        // 2. Leaving the board.
        if (l.startsWith(QStringView(u"MAIN (")) || l.startsWith(QStringView(u"READ (")))
            boardLine.clear();
        // 3. A listing line.
        if (!boardLine.isEmpty() && l.size() > 43 && hasEntryShape(l)) {
            // The board number as it reads (0050 gives 50), never rounded.
            QString key = QString::number(numeric(cols(boardLine, 1, 4)), 'f',
                                          QLocale::FloatingPointShortest);
            // The key comes from the four digits at the start of the title, not from the F code:
            // "0050: F50" gives key 50 and suggests F50.DAT.
            const int target =
                ChooseTarget(p, ctx, NetTable::YuiNet, key, nullptr, [&](const QString& k) {
                    return NewLibrary{boardLine, QString(),
                                      files::safeFileName(u'F' + k + QStringLiteral(".DAT"))};
                });
            if (target == 0) {
                // The rest of this listing is skipped until another board title appears.
                boardLine.clear();
            } else {
                p.forms[target].Msg1 = boardLine;
                MergeSingleLine(p, ctx, target, line);
            }
        }
        progress.add(bytes);
    }
    progress.end();
}

} // namespace kestrin
