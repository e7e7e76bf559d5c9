// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Settings.h"

#include "program/SoundEvents.h"
#include "text/Text.h"

#include <QStringList>

namespace kestrin {

// Resets a settings store to its built-in values, reading the toolbar layout from a
// comma-separated text.
const char* Settings::defaultToolbarLayout() {
    return "14,98,0,1,2,3,4,5,98,6,98,9,10,11,12,13,98,15,98,16,17,18,19,20,21,98,28,29,98,38,99";
}

// The assignment of a fresh Settings must come first: it clears the fields not named below, such
// as the recent files, and would wipe out anything set before it.
void Settings::setDefaults(const QString& programFolder, int defaultFontSize) {
    *this = Settings();
    toolbarFontSize = defaultFontSize;
    ChildFont = FontSetting{QStringLiteral("ＭＳ ゴシック"), defaultFontSize};
    PrintFont = FontSetting{QStringLiteral("System"), 8};
    const QStringList pieces = QString::fromLatin1(defaultToolbarLayout()).split(u',');
    // The text has 31 entries, so slots 31 to 60 stay 0, which is also a button number; the 99 in
    // slot 30 marks the end.
    for (int i = 0; i < pieces.size() && i < kLayoutEntries; ++i)
        ToolbarLayout[size_t(i)] = toInt16(pieces[i]);
    helpFile = programFolder + QStringLiteral("KQ32.HLP");
    MacroDir = programFolder + QStringLiteral("DOWNDATA");
    HedDir = programFolder + QStringLiteral("TEMP");
    HedName = QStringLiteral("DOC");
    for (int e = 0; e < kSoundEvents; ++e)
        soundFiles[size_t(e)] = QString::fromLatin1(soundEventInfo(e).defaultFile);
}

} // namespace kestrin
