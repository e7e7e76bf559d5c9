// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Toolbar.h"

#include "frame/MenuEnabling.h"
#include "frame/StatusBar.h"
#include "program/Program.h"

namespace kestrin {

namespace {

// Turns the stored layout into button places, and mouse events into sunken buttons, hints and
// commands to run, without drawing anything itself. A press sinks the button and sets a flag
// shared by the whole toolbar; release reports a command only while that flag is set. Both go
// through canAct, so a disabled button does not react. Hovering writes hint and tip into
// p_.status, and leaving the frame goes through release to end a press.
bool validButton(int button) {
    return button >= 0 && button < kToolbarButtons;
}

} // namespace

std::array<ButtonPlace, kToolbarButtons> LayOutToolbar(const ToolbarLayoutEntries& layout) {
    std::array<ButtonPlace, kToolbarButtons> places{};
    // A button, a gap and another button give frames at 120 and 120 + 375 + 30 = 525. Entries that
    // are neither gap, end marker nor valid button take no room.
    int x = 120;
    for (int16_t entry : layout) {
        if (entry == kLayoutEnd)
            break;
        if (entry == kLayoutGap) {
            x += 30;
        } else if (entry >= 0 && entry < kToolbarButtons) {
            ButtonPlace& b = places[size_t(entry)];
            b.frameLeft = x;
            b.frameTop = kButtonTop;
            b.faceLeft = x + 30;
            b.faceTop = kButtonTop + 30;
            x += kButtonFrameSize;
        }
    }
    return places;
}

Toolbar::Toolbar(Program& p) : p_(p) {
    layOut();
}

void Toolbar::layOut() {
    places_ = LayOutToolbar(p_.settings.ToolbarLayout);
}

bool Toolbar::canAct(int button) const {
    // The range test comes first, so ButtonEnabled is not asked about a number outside the
    // toolbar.
    return validButton(button) && p_.menu.topMenusEnabled && ButtonEnabled(p_, button);
}

void Toolbar::press(int button, MouseButton mouse) {
    if (mouse != MouseButton::Left || !canAct(button))
        return;
    pressed_ = true;
    ButtonPlace& b = places_[size_t(button)];
    b.sunken = true;
    // Measured from the frame rather than the current face, so a repeated press does not shift the
    // face further.
    b.faceLeft = b.frameLeft + 45;
    b.faceTop = b.frameTop + 45;
}

bool Toolbar::release(int button, MouseButton mouse, int x, int y) {
    if (mouse != MouseButton::Left || !canAct(button))
        return false;
    raise(button);
    if (!pressed_)
        return false;
    pressed_ = false;
    ClearStatusHint(p_);
    // Both edges count as inside: 375 still runs the command, 376 does not. The press is over in
    // either case.
    return x >= 0 && x <= kButtonFrameSize && y >= 0 && y <= kButtonFrameSize;
}

void Toolbar::hover(int button, MouseButton held, int x, int y) {
    if (!validButton(button))
        return;
    if (!p_.menu.topMenusEnabled) {
        ClearStatusHint(p_);
        return;
    }
    if (x < 0 || x > kButtonFrameSize || y < 0 || y > kButtonFrameSize) {
        // A drag out of a pressed button lets it go without running the command.
        release(button, held, x, y);
        return;
    }
    const QString& hint = p_.menu.buttonHints[size_t(button)];
    // An empty hint does not take this exit, since an equal empty field may just mean the hint was
    // cleared while the tip still has to be set.
    if (p_.status.hint == hint && !hint.isEmpty())
        return;
    StatusBar& s = p_.status;
    if (!p_.settings.options.BotanVis) {
        const ButtonPlace& b = places_[size_t(button)];
        s.tipText = withoutMnemonic(p_.menu.buttonNames[size_t(button)]);
        const int tipWidth = measure_ ? measure_(s.tipText) : 0;
        s.tipLeftTwips = b.frameLeft + kButtonFrameSize + 30;
        const int flipped = b.frameLeft - tipWidth - 30;
        // With frameLeft 4000, a tip 900 wide and an inner width of 5000, the right-hand place
        // ends at 4405 + 900 = 5305, past 4940, so the tip moves left to 4000 - 900 - 30 = 3070.
        // It stays on the right if the flipped place would not be above 0.
        if (s.tipLeftTwips + tipWidth > innerWidth_ - 60 && flipped > 0)
            s.tipLeftTwips = flipped;
        s.tipVisible = true;
    } else {
        s.tipVisible = false;
    }
    s.hint = hint;
    p_.frame().statusChanged();
}

void Toolbar::raise(int button) {
    if (!validButton(button))
        return;
    ButtonPlace& b = places_[size_t(button)];
    b.sunken = false;
    b.faceLeft = b.frameLeft + 30;
    b.faceTop = b.frameTop + 30;
}

} // namespace kestrin
