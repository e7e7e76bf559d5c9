#pragma once

#include <QString>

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
int readSecondStart(Program& p);

// Writes what the program keeps only in memory during a run: the window positions (unless
// "PosMemory" is on), the recent files, the three settings-menu toggles and the folders.
// Call at exit after every catalogue window has closed. Returns an error text, empty on
// success.
QString SaveSettingsOnExit(Program& p);

// The writers of the settings dialogs' OK buttons; each writes its keys from memory.
// The display font (print false) or the printing font: seven keys of "Font", made durable at
// once. Returns an error text, empty on success.
QString WriteFontSettings(Program& p, bool print);
// The eleven option flags of "Settei", as decimal text.
void WriteOptionFlags(Program& p);
// "UseNet": all fourteen keys of every named net; an unnamed net whose stored name is not
// empty has its fourteen keys emptied.
void WriteNetDefinitions(Program& p);
// "Settei" / "ToolBar".
void WriteToolbarLayout(Program& p);
// The sixteen keys of "Sounds".
void WriteSoundSettings(Program& p);

// The stored form of the toolbar layout: entry 0, then "," and each entry up to and
// including the first 99 among entries 1 to 60.
QString toolbarLayoutText(const Program& p);

} // namespace kestrin
