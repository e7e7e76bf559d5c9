/*
 * Keeps recent entries newest first, moving a repeated one to the front, and notifies the frame.
 */
#include "app/RecentFiles.h"

#include "app/Program.h"

namespace kestrin {

void AddRecentFile(Program& p, const QString& text) {
    auto& r = p.settings.recent;
    int found = -1;
    // Place 4 needs no comparison: the full shift overwrites a match there anyway.
    for (int k = 0; k < 4; ++k)
        if (r[size_t(k)] == text) {
            found = k;
            break;
        }
    if (found == 0)
        return RebuildRecentMenu(p);
    // A match at 2 is overwritten as places 0 and 1 move down; 3 and 4 stay.
    int last = found > 0 ? found : 4; // the place that is overwritten
    for (int k = last; k > 0; --k)
        r[size_t(k)] = r[size_t(k - 1)];
    r[0] = text;
    RebuildRecentMenu(p);
}

QString recentDisplayText(const Program& p, const QString& entry) {
    QString d;
    int nuls = 0;
    for (QChar c : entry) {
        if (c == QChar(0)) {
            d += nuls == 0 ? QStringLiteral(" \"") : QStringLiteral("\" \"");
            ++nuls;
        } else {
            d += c;
        }
    }
    // Closes the last quote: a, NUL, b, NUL, c becomes a "b" "c".
    if (nuls > 0)
        d += u'"';
    if (d.startsWith(p.programFolder))
        d = d.mid(p.programFolder.size());
    return d;
}

void RebuildRecentMenu(Program& p) { p.frame().recentFilesChanged(); }

} // namespace kestrin
