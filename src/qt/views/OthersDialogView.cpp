// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/OthersDialogView.h"

#include "prefs/OthersDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace kestrin {
namespace {

// Design rectangles in twips.
constexpr int kFrameLeft = 120;
constexpr int kFrameTop = 60;
constexpr int kBoxLeft = 120;     // inside the frame
constexpr int kFirstBoxTop = 270; // inside the frame
constexpr int kBoxHeight = 255;
constexpr int kButtonWidth = 1140;
constexpr int kButtonHeight = 375;

} // namespace

OthersDialogView::OthersDialogView(Program& p, OthersDialog& dialog, QWidget* parent)
    : LogicDialogView(p, dialog, OthersDialog::kDesignWidth, OthersDialog::kDesignHeight,
                      OthersDialog::kHelpContext, parent) {
    setWindowTitle(QStringLiteral("その他の設定"));
    frame_ = new QGroupBox(QStringLiteral("設定(&S)"), this);
    ok_ = new QPushButton(QStringLiteral("OK(&Y)"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&N)"), this);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);

    // Each box stands right under the one before; the longest caption decides how wide the
    // frame and the dialog are when the font needs more room than the design gave.
    int width = OthersDialog::kDesignWidth - ProgramDialog::kFrameWidthTwips - 2 * kFrameLeft;
    for (int i = 0; i < OthersDialog::kBoxes; ++i) {
        boxes_[i] = new QCheckBox(OthersDialog::boxCaption(i), frame_);
        boxes_[i]->setChecked(d_.checked[size_t(i)]);
        const double needPixels = boxes_[i]->sizeHint().width() + 8;
        width = std::max(width, int(needPixels * kTwipsPerPixel / scale()) + 2 * kBoxLeft);
    }
    // The boxes start below the frame's title and line, which may take more room at this
    // font than the design gave them.
    const int firstBoxTop = std::max(
        kFirstBoxTop, int(std::ceil(frame_->contentsMargins().top() * kTwipsPerPixel / scale())));
    const int frameHeight = firstBoxTop + OthersDialog::kBoxes * kBoxHeight + 120;
    const int okTop = kFrameTop + frameHeight + 60;
    place(frame_, kFrameLeft, kFrameTop, width, frameHeight);
    for (int i = 0; i < OthersDialog::kBoxes; ++i)
        place(boxes_[i], kBoxLeft, firstBoxTop + i * kBoxHeight, width - 2 * kBoxLeft, kBoxHeight);
    const int right = kFrameLeft + width;
    place(cancel_, right - kButtonWidth, okTop, kButtonWidth, kButtonHeight);
    place(ok_, right - 2 * kButtonWidth - 120, okTop, kButtonWidth, kButtonHeight);
    setDesignSize(right + kFrameLeft + ProgramDialog::kFrameWidthTwips,
                  okTop + kButtonHeight + 480);
    refresh();

    for (int i = 0; i < OthersDialog::kBoxes; ++i)
        handle(boxes_[i], &QCheckBox::clicked, [this, i](bool on) {
            d_.checked[size_t(i)] = on;
            d_.onBoxClicked(i);
        });
    connect(ok_, &QPushButton::clicked, this, &OthersDialogView::accept);
    connect(cancel_, &QPushButton::clicked, this, &OthersDialogView::reject);
    finishLayout();
}

void OthersDialogView::refresh() {
    ok_->setEnabled(d_.okEnabled); // the boxes show what the user clicked
}

void OthersDialogView::accept() {
    if (!d_.okEnabled)
        return;
    d_.onOk();
    ProgramDialog::accept();
}

} // namespace kestrin
