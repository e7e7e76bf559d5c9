// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/SearchDialogView.h"

#include "qt/widgets/InsertModeLineEdit.h"
#include "search/SearchDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kestrin {

SearchDialogView::SearchDialogView(Program& p, SearchDialog& dialog, QWidget* parent)
    : ProgramDialog(p, dialog.width, dialog.height, SearchDialog::kHelpContext, parent),
      d_(dialog) {
    setWindowTitle(d_.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // Entry 0 is empty so that n is both the frame's number and its index; frame_[0] stays null.
    static const char16_t* const captions[5] = {nullptr, u"検索文字列(&L)", u"日付(&H)",
                                                u"サイズ(&S)", u"検索条件(&C)"};
    for (int n = 1; n <= 4; ++n)
        frame_[size_t(n)] = new QGroupBox(QString::fromUtf16(captions[n]), this);
    frame_[3]->setTitle(d_.frame3Caption);

    // Design rectangles in twips. Frame1 holds the five search boxes one under another;
    // Frame2 and Frame3 hold the one box of the date and number kinds, where Frame1 would be.
    place(frame_[1], 120, 60, 2760, 2100);
    // The last box ends at 270 + 360 * 4 + 315 = 2025 twips, just inside the frame's height of
    // 2100.
    for (int i = 0; i < 5; ++i) {
        text1_[size_t(i)] = new InsertModeLineEdit(p_, frame_[1]);
        text1_[size_t(i)]->setText(d_.text1[size_t(i)]);
        place(text1_[size_t(i)], 120, 270 + 360 * i, 2520, 315);
    }
    place(frame_[2], 240, 120, 2880, 840);
    text3_ = new InsertModeLineEdit(p_, frame_[2]);
    text3_->setText(d_.text3);
    place(text3_, 240, 330, 2400, 315);
    place(frame_[3], 240, 120, 2880, 840);
    text2_ = new InsertModeLineEdit(p_, frame_[3]);
    text2_->setText(d_.text2);
    place(text2_, 240, 330, 1800, 315);
    label1_ = new QLabel(d_.label1, frame_[3]);
    place(label1_, 2160, 375, 600, 240);

    place(frame_[4], d_.frame4Left, d_.frame4Top, 1320, 900);
    for (int i = 0; i < 2; ++i) {
        option_[size_t(i)] = new QRadioButton(d_.optionCaption[size_t(i)], frame_[4]);
        place(option_[size_t(i)], 150, 270 + 300 * i, 1080, 270);
    }
    // An option value other than 1 checks the first button, so one of the two is checked from the
    // start.
    option_[size_t(d_.option == 1 ? 1 : 0)]->setChecked(true);

    ok_ = new QPushButton(QStringLiteral("OK(&Y)"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&N)"), this);
    // The buttons' left edge also tells the layouts apart: at 3000 they stand at 1260 and 1740,
    // elsewhere at 1200 and 1680, 480 apart in both.
    const bool number = d_.buttonsLeft != 3000;
    place(ok_, d_.buttonsLeft, number ? 1200 : 1260, 1320, 375);
    place(cancel_, d_.buttonsLeft, number ? 1680 : 1740, 1320, 375);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);

    for (int n = 1; n <= 4; ++n)
        frame_[size_t(n)]->setVisible(d_.frameShown[size_t(n)]);

    connect(ok_, &QPushButton::clicked, this, &SearchDialogView::onOk);
    connect(cancel_, &QPushButton::clicked, this, &SearchDialogView::escapePressed);
    finishLayout();
    // The first box of the kind takes the keyboard.
    if (d_.frameShown[1])
        text1_[0]->setFocus();
    else if (d_.frameShown[2])
        text3_->setFocus();
    else
        text2_->setFocus();
}

// Reads the boxes of hidden frames as well. They exist for every kind and were filled from the
// same fields, so they hand back what they were given.
void SearchDialogView::copyOut() {
    for (int i = 0; i < 5; ++i)
        d_.text1[size_t(i)] = text1_[size_t(i)]->text();
    d_.text2 = text2_->text();
    d_.text3 = text3_->text();
    d_.option = option_[1]->isChecked() ? 1 : 0;
}

void SearchDialogView::onOk() {
    copyOut();
    d_.onOk();
    if (d_.accepted())
        accept();
}

void SearchDialogView::escapePressed() {
    d_.onCancel();
    reject();
}

} // namespace kestrin
