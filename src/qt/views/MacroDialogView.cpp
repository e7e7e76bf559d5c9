// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/MacroDialogView.h"

#include "marks/MacroDialog.h"
#include "program/FormTable.h"
#include "program/Program.h"
#include "qt/widgets/InsertModeLineEdit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>

namespace kestrin {

// Sizes the dialog from its own text and then keeps the controls and the logic object d_ in step.
// The constructor measures captions and file names at the current font, derives the frames from
// those widths and connects the signals before the first refresh(). Edits travel from the controls
// to d_ through the handlers; refresh() carries the state of d_ back, with filling_ set meanwhile.
// OK goes through accept(), which leaves the decision to close to the logic.
MacroDialogView::MacroDialogView(Program& p, MacroDialog& dialog, QWidget* parent)
    : LogicDialogView(p, dialog, MacroDialog::kDesignWidth, MacroDialog::kDesignHeight,
                      MacroDialog::kHelpContext, parent) {
    setWindowTitle(d_.caption);
    auto* nets = new QGroupBox(QStringLiteral("作成するﾈｯﾄ(&N)"), this);
    auto* names = new QGroupBox(QStringLiteral("ﾌｧｲﾙ(&F)"), this);
    auto* folder = new QGroupBox(QStringLiteral("出力先ﾃﾞｨﾚｸﾄﾘ(&D)"), this);
    for (int i = 0; i < MacroDialog::kNets; ++i) {
        check_[size_t(i)] = new QCheckBox(nets);
        file_[size_t(i)] = new InsertModeLineEdit(p_, names);
    }
    dir_ = new InsertModeLineEdit(p_, folder);
    ok_ = new QPushButton(QStringLiteral("OK(&Y)"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&N)"), this);
    browse_ = new QPushButton(QStringLiteral("参照(&S)"), this);

    // The check boxes are as wide as their captions with the largest figure they can show
    // (every data window full of new marks), the file-name boxes as wide as their names, at
    // the dialog's font; the design gave them 2340 and 1530 twips.
    int box = 2340;
    // The probe is the real check box, so the longest caption stays on it after measuring;
    // refresh() at the end of the constructor puts the right one back. Nets are numbered from 1 in
    // p.nets, hence i + 1.
    for (int i = 0; i < MacroDialog::kNets; ++i) {
        QCheckBox* probe = check_[size_t(i)];
        probe->setText(d_.checkCaptions[size_t(i)]);
        box = std::max(box, designTwipsFor(probe->sizeHint().width() + 4));
        probe->setText(MacroDialog::checkCaption(p.nets.name(i + 1), FormTable::kMostEntries));
        box = std::max(box, designTwipsFor(probe->sizeHint().width() + 4));
    }
    int name = 1530;
    {
        QLineEdit* probe = file_[0];
        const QFontMetrics fm(probe->font());
        // What a box takes besides its text: its frame and margins, and room for the caret.
        const int chrome = probe->sizeHint().width() - 17 * fm.horizontalAdvance(u'x') + 2;
        // QLineEdit hints a width of 17 "x" plus its surroundings, so chrome holds the
        // surroundings alone and is added to each name's own width.
        for (const QString& text : d_.fileNames)
            name = std::max(name, designTwipsFor(fm.horizontalAdvance(text) + chrome));
    }
    // With the least widths, box 2340 and name 1530, netsWidth is 2460, namesLeft 2640, namesWidth
    // 1680 and right 4320.
    const int netsWidth = box + 120;
    const int namesLeft = 120 + netsWidth + 60;
    const int namesWidth = name + 150;
    const int right = namesLeft + namesWidth; // the frames' right edge
    place(nets, 120, 60, netsWidth, 1860);
    place(names, namesLeft, 60, namesWidth, 1860);
    place(folder, 120, 1980, right - 120, 780);
    for (int i = 0; i < MacroDialog::kNets; ++i) {
        // Coordinates count from the group box, the parent. Row i = 4 starts at 270 + 1260 = 1530
        // and ends at 1830, within the frame's 1860.
        place(check_[size_t(i)], 120, 270 + i * 315, box, 300);
        place(file_[size_t(i)], 90, 255 + i * 315, name, 300);
    }
    place(dir_, 120, 300, right - 360, 330);
    place(ok_, right + 90, 150, 1080, 375);
    place(cancel_, right + 90, 630, 1080, 375);
    place(browse_, right + 90, 2265, 1080, 375);
    // Replaces the width given to the base class, as the buttons move with the right edge: 4320
    // gives 5655.
    setDesignSize(right + 90 + 1080 + 165, MacroDialog::kDesignHeight);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);

    for (int i = 0; i < MacroDialog::kNets; ++i) {
        handle(check_[size_t(i)], &QCheckBox::toggled, [this, i](bool on) { d_.onCheck(i, on); });
        handle(file_[size_t(i)], &QLineEdit::textChanged,
               [this, i](const QString& t) { d_.onFileName(i, t); });
    }
    handle(dir_, &QLineEdit::textChanged, [this](const QString& t) { d_.onDir(t); });
    connect(ok_, &QPushButton::clicked, this, &MacroDialogView::accept);
    connect(cancel_, &QPushButton::clicked, this, &MacroDialogView::reject);
    handle(browse_, &QPushButton::clicked, [this] { d_.onBrowse(); });

    refresh();
    // Setting the text left the caret at the end; from position 0 a long name shows its beginning.
    for (InsertModeLineEdit* t : file_)
        t->setCursorPosition(0);
    dir_->setCursorPosition(0);
    finishLayout();
}

void MacroDialogView::refresh() {
    filling_ = true;
    for (int i = 0; i < MacroDialog::kNets; ++i) {
        const size_t k = size_t(i);
        check_[k]->setText(d_.checkCaptions[k]);
        check_[k]->setChecked(d_.checked[k]);
        check_[k]->setEnabled(d_.checkEnabled[k]);
        // Setting even an equal text would move the caret to the end and clear the undo history.
        if (file_[k]->text() != d_.fileNames[k])
            file_[k]->setText(d_.fileNames[k]);
        file_[k]->setEnabled(d_.fileEnabled[k]);
    }
    if (dir_->text() != d_.dir)
        dir_->setText(d_.dir);
    ok_->setEnabled(d_.okEnabled);
    filling_ = false;
}

void MacroDialogView::accept() {
    d_.onOk();
    refresh(); // the folder may have been shortened
    // If the logic has not ended, the dialog stays open with the refreshed values.
    if (d_.ended())
        ProgramDialog::accept();
}

} // namespace kestrin
