// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/ToolbarButtons.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace kestrin {

struct Program;

// Sizes and places of a button, in twips.
constexpr int kButtonFrameSize = 375; // raised and sunken frames
constexpr int kButtonFaceSize = 300;  // face and greyed face
constexpr int kButtonTop = 45;
constexpr int kButtonHiddenTop = 1000; // below the visible height of the toolbar
constexpr int kToolbarHeight = kButtonFrameSize + 120;

// Where one button's images stand. Frames and faces keep the same left/top pairs as the
// program's picture boxes: the face rests 30 twips right and down of the frame's corner
// and moves a further 15 while the button is held down.
struct ButtonPlace {
    int frameLeft = 0;
    int frameTop = kButtonHiddenTop;
    int faceLeft = 30;
    int faceTop = kButtonHiddenTop + 30;
    bool sunken = false; // the sunken frame is shown in place of the raised one
    bool shown() const { return frameTop < kButtonHiddenTop; }
};

using ToolbarLayoutEntries = std::array<int16_t, 61>;

// The buttons' places: every button out of sight first, then x from 120 along the layout,
// 30 more for each gap, a frame's width for each button; a button listed twice ends at its
// last place; the walk stops at the first end marker or after entry 60.
std::array<ButtonPlace, kToolbarButtons> LayOutToolbar(const ToolbarLayoutEntries& layout);

// What the mouse did on a button, in the toolbar's view of it. Coordinates are relative to
// the button's frame, in twips; a point over the face is turned into frame coordinates by
// the caller (a face lies wholly inside its frame, so such a point is always inside).
enum class MouseButton { None, Left, Right, Middle };

// The toolbar's behaviour without widgets: layout, press, hover, release, tip placement.
// The view feeds it mouse events and draws ButtonPlace and Program::status.
class Toolbar {
public:
    explicit Toolbar(Program& p);

    // Lays the buttons out from the program's ToolbarLayout.
    void layOut();
    const ButtonPlace& place(int button) const { return places_[size_t(button)]; }
    bool pressedFlag() const { return pressed_; }

    // The toolbar's inner width (twips), used to keep the tip inside it, and the width the
    // tip takes for a text (twips), measured by the view with the tip's font.
    void setInnerWidth(int twips) { innerWidth_ = twips; }
    void setTipMeasure(std::function<int(const QString&)> measure) {
        measure_ = std::move(measure);
    }

    // Left button down on button k.
    void press(int button, MouseButton mouse);
    // Mouse button up on button k at (x, y). True when the button's command is to run; the
    // caller then runs it (ClearStatusHint has already been called).
    bool release(int button, MouseButton mouse, int x, int y);
    // The pointer moved over button k with the given mouse button held (None for none).
    void hover(int button, MouseButton held, int x, int y);

    // SetButtonEnabled's frame rule: a button whose state is set shows its raised frame.
    void raise(int button);

private:
    bool canAct(int button) const;

    Program& p_;
    std::array<ButtonPlace, kToolbarButtons> places_{};
    bool pressed_ = false;
    int innerWidth_ = 0;
    std::function<int(const QString&)> measure_;
};

} // namespace kestrin
