// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kestrin {

// The sixteen sound events, in event order.
enum SoundEvent {
    ProgStart = 0,
    ProgEnd,
    PrintStop,
    PrintEnd,
    SearchStop,
    SearchEnd,
    FileInjustice,
    Over,
    DatAdd,
    DatAddMsg,
    DownList,
    MarkChange,
    DatYui,
    DatPack,
    HedMake,
    MacChange,
};

struct SoundEventInfo {
    const char16_t* name;    // shown in the sound dialog
    const char* key;         // settings key in section "Sounds"
    const char* defaultFile; // "not" for silence
};

const SoundEventInfo& soundEventInfo(int event);

} // namespace kestrin
