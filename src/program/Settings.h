// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FontSetting.h"
#include "program/OptionFlags.h"
#include "program/WindowState.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kestrin {

// Every preference in memory. InitTables fills the defaults, LoadSettings the stored values;
// in between runs the store holds them.
struct Settings {
    static constexpr int kLayoutEntries = 61;
    static constexpr int kRecent = 5;
    static constexpr int kSoundEvents = 16;

    // Position (twips)
    int MainTop = 0;
    int MainLeft = 0;
    int MainWidth = 9600;
    int MainHeight = 6000;
    int MainWindowState = 0; // a WindowState, by its stored number
    int SelectTop = 0;
    int SelectLeft = 0;
    int SelectWindowState = 0; // WindowState::Normal or WindowState::Minimised

    // Settings-menu toggles
    bool toolbarVisible = true;
    bool statusBarVisible = true;
    bool soundOn = true;

    std::array<int16_t, kLayoutEntries> ToolbarLayout{};
    OptionFlags options;

    FontSetting ChildFont;
    FontSetting PrintFont;
    int toolbarFontSize = 9; // the platform's default interface font size, in points

    // Folders. Folders that must end in "/" do.
    QString LastDirectory; // "DatDir"
    QString LogDir;
    QString MacroDir; // the download-list folder
    QString HedDir;
    QString HedName;
    QString helpFile;

    std::array<QString, kRecent> recent; // an empty text ends the list
    std::array<QString, kSoundEvents> soundFiles;

    // Sets every value to its built-in default (the part of InitTables that concerns
    // settings). programFolder ends in "/".
    void setDefaults(const QString& programFolder, int defaultFontSize);

    static const char* defaultToolbarLayout();
};

} // namespace kestrin
