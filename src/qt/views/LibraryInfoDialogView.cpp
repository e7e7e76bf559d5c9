// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/LibraryInfoDialogView.h"

#include "catalogue/LibraryInfoDialog.h"
#include "program/Program.h"
#include "qt/widgets/InsertModeLineEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace kestrin {

LibraryInfoDialogView::LibraryInfoDialogView(Program& p, LibraryInfoDialog& dialog, QWidget* parent)
    : LogicDialogView(p, dialog, LibraryInfoDialog::kDesignWidth, LibraryInfoDialog::kDesignHeight,
                      LibraryInfoDialog::kHelpContext, parent) {
    setWindowTitle(d_.caption);

    static const char16_t* const labels[4] = {u"ネット名：", u"コマンド：",
                                              u"メッセージ１(フォーラム名など)：",
                                              u"メッセージ２(ライブラリ名など)："};
    for (int i = 0; i < 4; ++i)
        label_[i] = new QLabel(QString::fromUtf16(labels[i]), this);
    combo_ = new QComboBox(this); // a drop-down list: no typing
    combo_->setEditable(false);
    for (int i = 0; i < 3; ++i)
        text_[i] = new InsertModeLineEdit(p_, this);
    ok_ = new QPushButton(QStringLiteral("OK(&Y)"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&N)"), this);
    addNet_ = new QPushButton(QStringLiteral("ﾈｯﾄの追加(&A)"), this);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);

    // Design rectangles in twips: labels on the left, the net and the command in the first
    // two rows beside the buttons, the two messages in wide boxes below.
    place(label_[0], 120, 150, 1080, 240);
    place(combo_, 1200, 90, 2880, 330);
    place(label_[1], 120, 570, 1080, 240);
    place(text_[0], 1200, 510, 2880, 330);
    place(label_[2], 120, 990, 3000, 240);
    place(text_[1], 3120, 930, 3600, 330);
    place(label_[3], 120, 1410, 3000, 240);
    place(text_[2], 3120, 1350, 3600, 330);
    place(ok_, 4320, 90, 1140, 375);
    place(cancel_, 5580, 90, 1140, 375);
    place(addNet_, 4320, 510, 2400, 375);

    // The design widths suit the original font; a wider font must not cut a label off: the
    // label takes the room it needs and its box gives it up, keeping its right edge.
    QWidget* const boxes[4] = {combo_, text_[0], text_[1], text_[2]};
    for (int i = 0; i < 4; ++i) {
        const int need = label_[i]->fontMetrics().horizontalAdvance(label_[i]->text()) + 2;
        if (label_[i]->width() >= need)
            continue;
        label_[i]->resize(need, label_[i]->height());
        const QRect box = boxes[i]->geometry();
        const int left = std::max(box.left(), label_[i]->geometry().right() + 3);
        boxes[i]->setGeometry(left, box.top(), std::max(box.right() - left + 1, 1), box.height());
    }

    refresh();
    text_[0]->setEnabled(d_.commandEnabled);
    text_[0]->setText(d_.command);
    text_[1]->setText(d_.msg1);
    text_[2]->setText(d_.msg2);
    // A long text is read from its beginning.
    for (InsertModeLineEdit* t : text_)
        t->setCursorPosition(0);
    addNet_->setEnabled(d_.addNetEnabled);

    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!filling_)
            d_.selectedNet = i;
    });
    connect(text_[0], &QLineEdit::textChanged, this, [this](const QString& t) { d_.command = t; });
    connect(text_[1], &QLineEdit::textChanged, this, [this](const QString& t) { d_.msg1 = t; });
    connect(text_[2], &QLineEdit::textChanged, this, [this](const QString& t) { d_.msg2 = t; });
    connect(ok_, &QPushButton::clicked, this, &LibraryInfoDialogView::accept);
    connect(cancel_, &QPushButton::clicked, this, &LibraryInfoDialogView::reject);
    handle(addNet_, &QPushButton::clicked, [this] { d_.onAddNet(); });

    finishLayout();
}

void LibraryInfoDialogView::refresh() {
    filling_ = true;
    combo_->clear();
    combo_->addItems(d_.netNames);
    combo_->setCurrentIndex(d_.selectedNet);
    filling_ = false;
}

} // namespace kestrin
