// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/SoundEvents.h"

#include <QString>

namespace kestrin {

struct Program;

// The bundled sound folder, where relative sound names are found: the install data
// folder's sounds/ (holding media/chord.wav and media/tada.wav). Ends in "/".
QString bundledSoundFolder();

// False for a path that climbs out of its folders (a ".." part): such a sound is silence.
bool soundPathPlayable(const QString& path);

// The file to play for a stored sound name: "not" gives empty; a name not starting with "/"
// is relative to the bundled sound folder. A name holding a ".." part gives empty too.
QString soundFilePath(const QString& stored);

// Plays the event's file when sounds are on and the event has one. True when a sound starts:
// false when sounds are off, the event is silent, or the file or the sound device is missing.
bool PlaySoundEvent(Program& p, int event);

// Limit notice kinds.
enum LimitKind { DataWindowLimit = 5, EntryLimit = 6, ResultWindowLimit = 7 };

// Plays "Over" and shows the limit's message with the stop icon.
void ShowLimitNotice(Program& p, LimitKind kind);

} // namespace kestrin
