// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/MarkDialogView.h"

#include "marks/MarkDialog.h"
#include "program/FormTable.h"
#include "program/Program.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace kestrin {

namespace {

// A colour number &H00BBGGRR& as the toolkit's colour.
QColor fromColourNumber(int64_t c) {
    // Red is in the lowest byte, the reverse of the usual RRGGBB order: 0x0000FF gives (255, 0,
    // 0), red, and 0xFF0000 gives (0, 0, 255), blue. Bits above the lowest 24 are ignored.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

// Builds the widgets, measures the captions, lays everything out from that width, connects the
// clicks and finally fills in the state with refresh(). The choices themselves live in the logic
// d_; the view keeps only the widgets. The design width given to the base is replaced further
// down, once the captions are measured.
MarkDialogView::MarkDialogView(Program& p, MarkDialog& dialog, QWidget* parent)
    : LogicDialogView(p, dialog, MarkDialog::kDesignWidth, MarkDialog::kDesignHeight,
                      MarkDialog::kHelpContext, parent) {
    setWindowTitle(QStringLiteral("マーク変更"));
    frames_[0] = new QGroupBox(QStringLiteral("変更前(&U)"), this);
    frames_[1] = new QGroupBox(QStringLiteral("変更後(&D)"), this);
    frames_[2] = new QGroupBox(QStringLiteral("変更先(&M)"), this);

    // The groups supply the ids: a button's id is its index, and that is the number the handlers
    // pass to the logic.
    auto* fromGroup = new QButtonGroup(this);
    auto* toGroup = new QButtonGroup(this);
    auto* scopeGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        from_[size_t(i)] = new QRadioButton(frames_[0]);
        to_[size_t(i)] = new QRadioButton(frames_[1]);
        fromGroup->addButton(from_[size_t(i)], i);
        toGroup->addButton(to_[size_t(i)], i);
        // Each mark's options show in that mark's colour.
        const int64_t colour = d_.markColours[size_t(i)];
        // A negative number means no colour of its own; the options then keep the palette's.
        if (colour >= 0) {
            for (QRadioButton* b : {from_[size_t(i)], to_[size_t(i)]}) {
                // A disabled option keeps the greyed text that says it cannot be chosen.
                QPalette pal = b->palette();
                // Both groups are set so that the colour stays when the window loses the focus.
                for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
                    // Which of the two text roles draws the caption depends on the style, so both
                    // get the colour.
                    pal.setColor(g, QPalette::WindowText, fromColourNumber(colour));
                    pal.setColor(g, QPalette::ButtonText, fromColourNumber(colour));
                }
                b->setPalette(pal);
            }
        }
    }
    scope_[0] = new QRadioButton(QStringLiteral("全ﾌｫｰﾑ(&A)"), frames_[2]);
    scope_[1] = new QRadioButton(QStringLiteral("このﾌｫｰﾑ(&T)"), frames_[2]);

    // The options are as wide as their captions with the largest count they can show (every
    // data window full), at the dialog's font; the design gave them 1860 twips.
    int option = 1860;
    for (int i = 0; i < 3; ++i) {
        // The "from" buttons serve for measuring. The text set here is temporary; refresh()
        // replaces it with the real caption.
        QRadioButton* probe = from_[size_t(i)];
        probe->setText(MarkDialog::optionCaption(i, FormTable::kMostEntries));
        // The size hint is in pixels and is turned into twips with 4 pixels to spare. The maximum
        // only grows, so the width never falls below 1860.
        option = std::max(option, designTwipsFor(probe->sizeHint().width() + 4));
    }
    for (QRadioButton* b : scope_)
        option = std::max(option, designTwipsFor(b->sizeHint().width() + 4));
    // 180 is the options' left offset of 120 plus 60 at the right. With the smallest option of
    // 1860, frame is 2040, right is 2220, the buttons start at 2520 and the dialog becomes 4455
    // wide.
    const int frame = option + 180;
    const int right = 120 + frame + 60; // the "to" frame, OK and Cancel under it
    place(frames_[0], 120, 60, frame, 1380);
    place(frames_[1], right, 60, frame, 1380);
    place(frames_[2], 120, 1500, frame, 1260);
    for (int i = 0; i < 3; ++i) {
        // Offsets are within the frame: the rows start at 300, 630 and 960, and the last ends at
        // 1260 of the frame's 1380.
        place(from_[size_t(i)], 120, 300 + i * 330, option, 300);
        place(to_[size_t(i)], 120, 300 + i * 330, option, 300);
    }
    for (int i = 0; i < 2; ++i) {
        place(scope_[size_t(i)], 120, 330 + i * 390, option, 300);
        scopeGroup->addButton(scope_[size_t(i)], i);
    }
    ok_ = new QPushButton(QStringLiteral("OK(&Y)"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&N)"), this);
    place(ok_, right + 300, 1740, 1440, 375);
    place(cancel_, right + 300, 2250, 1440, 375);
    // Only the width follows the captions; the rows have fixed heights, so the design height
    // stands.
    setDesignSize(right + frame + 195, MarkDialog::kDesignHeight);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);

    // idClicked comes from the user's clicks and not from setChecked(), so refresh() can set the
    // buttons without calling the logic again.
    handle(fromGroup, &QButtonGroup::idClicked, [this](int i) { d_.onFrom(i); });
    handle(toGroup, &QButtonGroup::idClicked, [this](int i) { d_.onTo(i); });
    handle(scopeGroup, &QButtonGroup::idClicked, [this](int i) { d_.onScope(i); });
    connect(ok_, &QPushButton::clicked, this, &MarkDialogView::accept);
    connect(cancel_, &QPushButton::clicked, this, &MarkDialogView::reject);

    refresh();
    finishLayout();
}

// Copies the logic's state into the widgets and changes nothing in the logic, so it can be
// repeated at will.
void MarkDialogView::refresh() {
    for (int i = 0; i < 3; ++i) {
        from_[size_t(i)]->setText(d_.fromCaptions[size_t(i)]);
        // In an exclusive group, unchecking the checked button has no effect; it is released when
        // another is checked. Going from 0 to 2, the call for button 0 is ignored and the call for
        // button 2 clears it.
        from_[size_t(i)]->setChecked(d_.from == i);
        to_[size_t(i)]->setText(d_.toCaptions[size_t(i)]);
        to_[size_t(i)]->setEnabled(d_.toEnabled[size_t(i)]);
        to_[size_t(i)]->setChecked(d_.to == i);
    }
    scope_[1]->setEnabled(d_.thisFormEnabled);
    // scope is used as an index without a check and must be 0 or 1.
    scope_[size_t(d_.scope)]->setChecked(true);
}

// Reached by the OK button. The logic decides first, and the dialog closes only if it has ended;
// otherwise it stays open with the choices as they are.
void MarkDialogView::accept() {
    d_.onOk();
    if (d_.ended())
        ProgramDialog::accept();
}

} // namespace kestrin
