/*
 * Puts a MacroDialog on the screen and carries the user's edits to it. A widget signal calls the
 * dialog's handler, and refresh() then writes the dialog's state back to the widgets, so captions,
 * enabling and texts follow from the dialog alone. The filling_ flag marks those writes, so that
 * the signals they raise are not taken for edits. OK closes the box if the dialog has set closed;
 * Cancel closes it at once.
 */
#include "qt/MacroDialogView.h"

#include "marks/MacroDialog.h"
#include "program/Program.h"
#include "qt/InsertModeLineEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace kestrin {

MacroDialogView::MacroDialogView(Program& p, MacroDialog& dialog, QWidget* parent)
    : ProgramDialog(p, MacroDialog::kDesignWidth, MacroDialog::kDesignHeight,
                    MacroDialog::kHelpContext, parent),
      d_(dialog) {
    setWindowTitle(d_.caption);
    auto* nets = new QGroupBox(QStringLiteral("作成するﾈｯﾄ(&N)"), this);
    auto* names = new QGroupBox(QStringLiteral("ﾌｧｲﾙ(&F)"), this);
    auto* folder = new QGroupBox(QStringLiteral("出力先ﾃﾞｨﾚｸﾄﾘ(&D)"), this);
    place(nets, 120, 60, 2460, 1860);
    place(names, 2640, 60, 1680, 1860);
    place(folder, 120, 1980, 4200, 780);
    // Rows are 315 twips apart, and positions count from the group box that is the parent: check
    // box 2 stands at 270 + 2 * 315 = 900.
    for (int i = 0; i < MacroDialog::kNets; ++i) {
        check_[size_t(i)] = new QCheckBox(nets);
        file_[size_t(i)] = new InsertModeLineEdit(p_, names);
        place(check_[size_t(i)], 120, 270 + i * 315, 2340, 300);
        place(file_[size_t(i)], 90, 255 + i * 315, 1530, 300);
    }
    dir_ = new InsertModeLineEdit(p_, folder);
    place(dir_, 120, 300, 3960, 330);
    ok_ = new QPushButton(QStringLiteral("OK(&Y)"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&N)"), this);
    browse_ = new QPushButton(QStringLiteral("参照(&S)"), this);
    place(ok_, 4410, 150, 1080, 375);
    place(cancel_, 4410, 630, 1080, 375);
    place(browse_, 4410, 2265, 1080, 375);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);

    for (int i = 0; i < MacroDialog::kNets; ++i) {
        // The row number is captured by value, as the loop variable is gone by the time the signal
        // comes.
        connect(check_[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            if (filling_)
                return;
            d_.onCheck(i, on);
            refresh();
        });
        connect(file_[size_t(i)], &QLineEdit::textChanged, this, [this, i](const QString& t) {
            if (filling_)
                return;
            d_.onFileName(i, t);
            refresh();
        });
    }
    connect(dir_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (filling_)
            return;
        d_.onDir(t);
        refresh();
    });
    connect(ok_, &QPushButton::clicked, this, &MacroDialogView::accept);
    connect(cancel_, &QPushButton::clicked, this, &MacroDialogView::reject);
    connect(browse_, &QPushButton::clicked, this, [this] {
        d_.onBrowse();
        refresh();
    });

    refresh();
    // setText leaves the cursor at the end; at 0 a text longer than its field shows its beginning.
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
        // The text is set just when it differs, since setText moves the cursor to the end and
        // would disturb typing in the middle of a name.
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
    // The dialog may refuse the OK; closed is then false and the box stays open with the refreshed
    // values.
    if (d_.closed)
        ProgramDialog::accept();
}

void MacroDialogView::reject() {
    d_.onCancel();
    ProgramDialog::reject();
}

// The view lives for this call; what the user chose remains in the caller's dialog object.
void runMacroDialogView(Program& p, MacroDialog& dialog, QWidget* parent) {
    MacroDialogView view(p, dialog, parent);
    view.exec();
}

} // namespace kestrin
