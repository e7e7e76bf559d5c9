// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/NetAddDialogView.h"

#include "prefs/NetAddDialog.h"
#include "qt/widgets/InsertModeLineEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace kestrin {

// Shows one page of the logic's data at a time. Boxes 0 and 1 take the name and title as free
// text; those from 2 on are number boxes, two to a row, found through startBox() and numberBox().
// Edits go to the logic as they happen, so a change of page has nothing left to collect.
NetAddDialogView::NetAddDialogView(Program& p, NetAddDialog& dialog, QWidget* parent)
    : LogicDialogView(p, dialog, NetAddDialog::kDesignWidth, NetAddDialog::kDesignHeight,
                      NetAddDialog::kHelpContext, parent) {
    setWindowTitle(QStringLiteral("使用ネットの追加"));
    frame_ = new QGroupBox(this);
    static const char16_t* const labels[4] = {u"ネット名：", u"タイトル：", u"スタート位置",
                                              u"文字数"};
    for (int i = 0; i < 4; ++i)
        label_[i] = new QLabel(QString::fromUtf16(labels[i]), frame_);
    for (int i = 0; i < NetAddDialog::kBoxes; ++i)
        text_[i] = new InsertModeLineEdit(p_, frame_);
    for (int r = 0; r < NetAddDialog::kRows; ++r)
        check_[r] = new QCheckBox(NetAddDialog::rowCaption(r), frame_);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    // Pages count from 1, so the bar's value is the page number itself.
    scroll_->setRange(1, NetAddDialog::kPages);
    scroll_->setPageStep(1);
    // Set before valueChanged is connected, so the starting position does not call showPage().
    scroll_->setValue(d_.page);
    ok_ = new QPushButton(QStringLiteral("OK(&Y)"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&N)"), this);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    // Qt makes a dialog's push buttons auto-default, so Cancel would become the default on getting
    // the focus. With this off, OK stays the default button.
    cancel_->setAutoDefault(false);

    // Design rectangles in twips; inside the frame from its own corner.
    place(frame_, 120, 60, 6615, 3660);
    place(label_[0], 240, 330, 1080, 240);
    place(text_[0], 1320, 270, 2520, 330);
    place(label_[1], 240, 750, 1080, 240);
    place(text_[1], 1320, 690, 5055, 330);
    place(label_[2], 2640, 1080, 1320, 240);
    place(label_[3], 4080, 1080, 1080, 240);
    for (int r = 0; r < NetAddDialog::kRows; ++r) {
        // Rows are 360 twips apart: 1320, 1680, 2040 and so on.
        const int top = 1320 + r * 360;
        place(check_[r], 240, top, 2280, 300);
        place(text_[NetAddDialog::startBox(r)], 2640, top, 1080, 330);
        place(text_[NetAddDialog::numberBox(r)], 4080, top, 1080, 330);
    }
    place(scroll_, 120, 3780, 6615, 255);
    place(ok_, 4260, 4080, 1140, 330);
    place(cancel_, 5595, 4080, 1140, 330);
    // A tight limit would cut a paste before the filter sees it: with a limit of 3, "a12b3" would
    // arrive as "a12" and lose its last digit.
    for (int i = 2; i < NetAddDialog::kBoxes; ++i)
        text_[i]->setMaxLength(32767); // pasted text is filtered, see below
    for (int i = 0; i < NetAddDialog::kBoxes; ++i) {
        // textChanged also fires for setText(), which is why the handler needs both the filling_
        // test and the early return below.
        connect(text_[i], &QLineEdit::textChanged, this, [this, i](const QString& t) {
            // While refresh() fills the boxes, the text comes from the logic and must not be
            // reported back as an edit.
            if (filling_)
                return;
            if (i >= 2) {
                // Whatever reaches a number box other than by typing keeps its digits only.
                const QString digits = NetAddDialog::filterNumberText(t);
                if (digits != t) {
                    // setText() emits textChanged at once, so a nested call stores the filtered
                    // text. For "1a2" that call gets "12" and passes it on; returning here keeps
                    // the outer call from then storing "1a2". This ends only because filtering
                    // filtered text leaves it unchanged.
                    text_[i]->setText(digits);
                    return;
                }
            }
            d_.onTextChanged(i, t);
        });
    }
    // A box only enables its row: the page is not filled again under the caret.
    for (int r = 0; r < NetAddDialog::kRows; ++r)
        connect(check_[r], &QCheckBox::clicked, this, [this, r](bool on) {
            // clicked comes from the user only, so setChecked() in refresh() does not lead here.
            // The logic has to be told first, as rowEnabled is read right after.
            d_.onCheckClicked(r, on);
            text_[NetAddDialog::startBox(r)]->setEnabled(d_.rowEnabled[size_t(r)]);
            text_[NetAddDialog::numberBox(r)]->setEnabled(d_.rowEnabled[size_t(r)]);
        });
    // Unlike the row's check box, a new page needs every box filled again, so this goes through
    // handle().
    handle(scroll_, &QScrollBar::valueChanged, [this](int v) { d_.showPage(v); });
    connect(ok_, &QPushButton::clicked, this, &NetAddDialogView::accept);
    connect(cancel_, &QPushButton::clicked, this, &NetAddDialogView::reject);

    refresh();
    finishLayout();
}

// Fills the page from the logic. filling_ has to be set before the first setText() and cleared
// after the last, or filling would count as typing.
void NetAddDialogView::refresh() {
    filling_ = true;
    frame_->setTitle(d_.frameCaption);
    for (int i = 0; i < NetAddDialog::kBoxes; ++i) {
        text_[i]->setText(d_.texts[size_t(i)]);
        // setText() leaves the cursor at the end; moving it to 0 shows the beginning of a text
        // longer than its box.
        text_[i]->setCursorPosition(0);
    }
    for (int r = 0; r < NetAddDialog::kRows; ++r) {
        check_[r]->setChecked(d_.checked[size_t(r)]);
        text_[NetAddDialog::startBox(r)]->setEnabled(d_.rowEnabled[size_t(r)]);
        text_[NetAddDialog::numberBox(r)]->setEnabled(d_.rowEnabled[size_t(r)]);
    }
    filling_ = false;
}

// Compares addresses only, so any watched object can be asked about. Counting starts at 2, which
// leaves out the name and title boxes.
bool NetAddDialogView::isNumberBox(QObject* o) const {
    for (int i = 2; i < NetAddDialog::kBoxes; ++i)
        if (o == text_[i])
            return true;
    return false;
}

// Refuses unsuitable keys before a number box gets them; returning true ends the event there. Text
// that arrives in other ways, such as by pasting, is left to the textChanged handler.
bool NetAddDialogView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isNumberBox(watched)) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString typed = k->text();
        // Ctrl and Alt combinations pass, so shortcuts such as Ctrl+V still work in a number box.
        const bool control = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // Arrow keys have no text and Backspace gives an unprintable character, so both get
        // through and editing still works. The logic judges the rest by the character and the
        // box's present length.
        if (!control && !typed.isEmpty() && typed[0].isPrint() &&
            !NetAddDialog::acceptsNumberKey(typed[0],
                                            static_cast<QLineEdit*>(watched)->text().size()))
            return true; // refused, as typed
    }
    return ProgramDialog::eventFilter(watched, event);
}

// OK only asks the logic to finish. Unless it reports accepted(), the base is not called and the
// dialog stays open with its entries.
void NetAddDialogView::accept() {
    d_.onOk();
    if (d_.accepted())
        ProgramDialog::accept();
}

} // namespace kestrin
