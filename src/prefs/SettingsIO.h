// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"

#include "program/NetTable.h"
#include "program/Settings.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kestrin {

struct Program;

// The two application names of the settings store: the program's own, and the one it
// shares with the maker's other tools (section "Quorlan Tool", key "MacroDir").
QString settingsAppName();       // "Kestrin"
QString sharedSettingsAppName(); // "Quorlan"

// The stored text, or the empty string when the key is absent.
QString ReadSetting(Program& p, const QString& application, const QString& section,
                    const QString& key);
void WriteSetting(Program& p, const QString& application, const QString& section,
                  const QString& key, const QString& value);

// Reads every stored preference into memory and applies it: window positions, the
// settings-menu toggles, recent files, sounds, option flags, fonts, folders, user nets and
// the toolbar layout. Call once at start-up after the built-in defaults are set and before
// the recent-file menu and the toolbar are laid out. A value that cannot be used leaves its
// own setting at the default; the keys after it are still read. "SecondStart", "Command"
// and the "EndFiles" keys are not read here.
void LoadSettings(Program& p);

// "Settei" / "SecondStart": non-zero allows several copies to run at once. Also kept in
// p.settings.options.SecondStart.
int ReadSecondStart(Program& p);

// Writes what the program keeps only in memory during a run: the window positions (unless
// "PosMemory" is on), the recent files, the three settings-menu toggles and the folders.
// Call at exit after every catalogue window has closed. Fails with the store's reason when
// the file could not be written.
Result<> SaveSettingsOnExit(Program& p);

// The writers of the settings dialogs' OK buttons. Each writes, from memory, only the keys
// of what the user changed and makes the file durable at once: another copy of the program
// that changed other settings meanwhile keeps them (the store lays our keys over the file as
// it now is). Each fails with the store's reason when the file could not be written.
// The display font (print false) or the printing font: seven keys of "Font".
Result<> WriteFontSettings(Program& p, bool print);
// The option flags named by their "Settei" keys ("SecondStart" ... "EndFileOpen"), as
// decimal text; a name that is no option flag is passed over.
Result<> WriteOptionFlags(Program& p, const QStringList& keys);
// "UseNet": the fourteen keys of every net whose definition differs from before (a net
// without a name has them emptied).
Result<> WriteNetDefinitions(Program& p, const NetTable& before);
// "Settei" / "ToolBar".
Result<> WriteToolbarLayout(Program& p);
// The keys of "Sounds" whose event's file differs from before, and "Settei" / "SoundVis"
// when the sound switch differs from soundWasOn.
Result<> WriteSoundSettings(Program& p, const std::array<QString, Settings::kSoundEvents>& before,
                            bool soundWasOn);

// The stored form of the toolbar layout: entry 0, then "," and each entry up to and
// including the first 99 among entries 1 to 60.
QString ToolbarLayoutText(const Program& p);

} // namespace kestrin
