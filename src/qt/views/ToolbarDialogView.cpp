// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/ToolbarDialogView.h"

#include "prefs/ToolbarDialog.h"
#include "program/Program.h"
#include "program/ToolbarButtons.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace kestrin {

namespace {

int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

} // namespace

int ToolbarDialogView::listWidthTwips(const Program& p) const {
    constexpr int kDesignListWidth = 2100;
    const QFontMetrics fm(list1_->font());
    int text = fm.horizontalAdvance(ToolbarDialog::separatorText());
    for (const QString& name : p.menu.buttonNames)
        text = std::max(text, fm.horizontalAdvance(withoutMnemonic(name)));
    // The frame, the item's margins and the vertical scroll bar take the rest.
    const int scrollBar = list1_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list1_);
    const int needed = text + 2 * list1_->frameWidth() + 12 + scrollBar;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int most = screen ? screen->availableGeometry().width() / 3 : needed;
    return std::max(kDesignListWidth, designTwipsFor(std::min(needed, most)));
}

ToolbarDialogView::ToolbarDialogView(Program& p, ToolbarDialog& dialog, QWidget* parent)
    : LogicDialogView(p, dialog, ToolbarDialog::kDesignWidth, ToolbarDialog::kDesignHeight,
                      ToolbarDialog::kHelpContext, parent) {
    setWindowTitle(QStringLiteral("ツールバーの設定"));
    label1_ = new QLabel(QStringLiteral("表示するボタン(&A):"), this);
    label2_ = new QLabel(QStringLiteral("表示しないボタン(&B):"), this);
    list1_ = new QListWidget(this);
    list2_ = new QListWidget(this);
    label1_->setBuddy(list1_);
    label2_->setBuddy(list2_);
    static const char* const captions[5] = {"→(&R)", "←(&L)", "ｾﾊﾟﾚｰﾄ(&S)", "↑(&U)", "↓(&D)"};
    for (int i = 0; i < 5; ++i) {
        edit_[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        edit_[i]->setAutoDefault(false);
    }
    ok_ = new QPushButton(QStringLiteral("OK(&Y)"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&N)"), this);
    cancel_->setAutoDefault(false);
    ok_->setDefault(true);

    // Each list is as wide as the longest button name needs at the dialog's font (the design
    // gave 2100 twips), up to a third of the screen; a longer name scrolls sideways.
    const int listWidth = listWidthTwips(p);
    for (QListWidget* l : {list1_, list2_})
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int middle = 120 + listWidth + 120; // the editing buttons between the lists
    const int right = middle + 1095 + 120;    // List2 and OK under it
    // Design rectangles in twips; each list has 150 twips more than the design's 1560.
    place(label1_, 120, 120, listWidth, 240);
    place(list1_, 120, 360, listWidth, 1710);
    place(edit_[0], middle, 480, 1095, 375);
    place(edit_[1], middle, 960, 1095, 375);
    place(edit_[2], middle, 1440, 1095, 375);
    place(label2_, right, 120, listWidth, 240);
    place(list2_, right, 360, listWidth, 1710);
    place(edit_[3], 120, 2130, 1000, 330);
    place(edit_[4], 1220, 2130, 1000, 330);
    place(ok_, right + listWidth - 2100, 2130, 1000, 330);
    place(cancel_, right + listWidth - 1000, 2130, 1000, 330);
    setDesignSize(right + listWidth + 240, ToolbarDialog::kDesignHeight);
    // The labels take the width their text needs.
    for (QLabel* l : {label1_, label2_})
        l->resize(l->sizeHint().width(), l->height());

    refresh();
    // Only a highlighted row is a selection: tabbing into a list, or its access key, gives
    // it a current row without highlighting it, and that row counts as none.
    connect(list1_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!filling_)
            d_.list1Selected = selectedRow(list1_);
    });
    connect(list2_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!filling_)
            d_.list2Selected = selectedRow(list2_);
    });
    handle(list1_, &QListWidget::itemDoubleClicked, [this] { d_.onHide(); });
    handle(list2_, &QListWidget::itemDoubleClicked, [this] { d_.onShow(); });
    handle(edit_[0], &QPushButton::clicked, [this] { d_.onHide(); });
    handle(edit_[1], &QPushButton::clicked, [this] { d_.onShow(); });
    handle(edit_[2], &QPushButton::clicked, [this] { d_.onSeparator(); });
    handle(edit_[3], &QPushButton::clicked, [this] { d_.onUp(); });
    handle(edit_[4], &QPushButton::clicked, [this] { d_.onDown(); });
    connect(ok_, &QPushButton::clicked, this, &ToolbarDialogView::accept);
    connect(cancel_, &QPushButton::clicked, this, &ToolbarDialogView::reject);
    finishLayout();
}

void ToolbarDialogView::refresh() {
    filling_ = true;
    // A recent-file button's name carries its access key ("&1 a.dat"); the list shows it as
    // the toolbar's tip does.
    auto shown = [](QStringList items) {
        for (QString& item : items)
            item = withoutMnemonic(item);
        return items;
    };
    auto fill = [](QListWidget* list, const QStringList& items, int selected) {
        bool same = list->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i)
            same = list->item(i)->text() == items[i];
        if (!same) {
            list->clear();
            list->addItems(items);
        }
        list->setCurrentRow(selected);
        if (selected < 0)
            list->clearSelection();
    };
    fill(list1_, shown(d_.list1), d_.list1Selected);
    fill(list2_, shown(d_.list2), d_.list2Selected);
    ok_->setEnabled(d_.okEnabled);
    filling_ = false;
}

bool ToolbarDialogView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == list1_ || watched == list2_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            handle([this, watched] { watched == list1_ ? d_.onHide() : d_.onShow(); });
            return true; // consumed: Enter in a list does not press OK
        }
    }
    return ProgramDialog::eventFilter(watched, event);
}

void ToolbarDialogView::accept() {
    if (!d_.okEnabled)
        return;
    d_.onOk();
    ProgramDialog::accept();
}

} // namespace kestrin
