// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/RecentFiles.h"

#include "frame/Toolbar.h"
#include "program/Program.h"

namespace kestrin {

// Paths keep their case, so a request is the same recent entry only when it is the same
// text.
void AddRecentFile(Program& p, const QString& text) {
    auto& r = p.settings.recent;
    int found = -1;
    for (int k = 0; k < 4; ++k)
        if (r[size_t(k)] == text) {
            found = k;
            break;
        }
    if (found != 0) {
        int last = found > 0 ? found : 4; // the place that is overwritten
        for (int k = last; k > 0; --k)
            r[size_t(k)] = r[size_t(k - 1)];
        r[0] = text;
    }
    RebuildRecentMenu(p);
}

QString RecentDisplayText(const Program& p, const QString& entry) {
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
    if (nuls > 0)
        d += u'"';
    // A file in the program's own folder is listed by its name alone. The folder counts only
    // as a whole folder: followed by "/", or by the blank before the quoted names of a
    // multiple selection made in that folder.
    QString folder = p.programFolder;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (!folder.isEmpty() && d.startsWith(folder) && d.size() > folder.size()) {
        const QChar after = d[folder.size()];
        if (after == u'/' || (after == u' ' && nuls > 0 && entry.size() > folder.size() &&
                              entry[folder.size()] == QChar(0)))
            d = d.mid(folder.size() + 1);
    }
    return d;
}

void RebuildRecentMenu(Program& p) {
    MenuState& m = p.menu;
    m.recentSeparatorShown = false;
    for (int k = 1; k <= 5; ++k) {
        m.recentShown[size_t(k - 1)] = false;
        m.recentCaptions[size_t(k - 1)].clear();
        m.buttonNames[size_t(8 + k)] = emptyRecentButtonName(k);
    }
    if (!p.settings.recent[0].isEmpty()) {
        m.recentSeparatorShown = true;
        for (int k = 1; k <= 5 && !p.settings.recent[size_t(k - 1)].isEmpty(); ++k) {
            m.recentShown[size_t(k - 1)] = true;
            // Captions and names are shown as captions with access keys are: only the "&"
            // before the number is one, an "&" of the path is doubled so that it shows.
            QString shown = RecentDisplayText(p, p.settings.recent[size_t(k - 1)]);
            shown.replace(u'&', QStringLiteral("&&"));
            const QString caption = u'&' + QString::number(k) + u' ' + shown;
            m.recentCaptions[size_t(k - 1)] = caption;
            m.buttonNames[size_t(8 + k)] = caption;
        }
    }
    for (int k = 9; k <= 13; ++k)
        m.buttonHints[size_t(k)] =
            u'「' + m.buttonNames[size_t(k)] + QStringLiteral("」を開きます。");
    p.frame().recentFilesChanged();
    // Buttons 9 to 13 are greyed or not by their new names.
    p.frame().menuStateChanged();
}

} // namespace kestrin
