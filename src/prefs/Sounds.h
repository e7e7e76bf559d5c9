#pragma once

#include <QString>

namespace kestrin {

struct Program;

// The sixteen sound events, in event order.
enum SoundEvent {
    ProgStart = 0, ProgEnd, PrintStop, PrintEnd, SearchStop, SearchEnd, FileInjustice, Over,
    DatAdd, DatAddMsg, DownList, MarkChange, DatYui, DatPack, HedMake, MacChange,
};

struct SoundEventInfo {
    const char16_t* name;        // shown in the sound dialog
    const char* key;             // settings key in section "Sounds"
    const char* defaultFile;     // "not" for silence
};

const SoundEventInfo& soundEventInfo(int event);

// The file to play for a stored sound name: "not" gives empty; a name not starting with "/"
// is relative to the install data folder's sounds/.
QString soundFilePath(const QString& stored);

// Plays the event's file when sounds are on and the event has one.
void PlaySoundEvent(Program& p, int event);

// Limit notice kinds.
enum LimitKind { DataWindowLimit = 5, EntryLimit = 6, ResultWindowLimit = 7 };

// Plays "Over" and shows the limit's message with the stop icon.
void ShowLimitNotice(Program& p, LimitKind kind);

} // namespace kestrin
