// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/DirDialogView.h"

#include "marks/DirDialog.h"
#include "program/Program.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace kestrin {

DirDialogView::DirDialogView(Program& p, DirDialog& dialog, QWidget* parent)
    : LogicDialogView(p, dialog, DirDialog::kDesignWidth, DirDialog::kDesignHeight, 0, parent) {
    setWindowTitle(d_.caption);
    auto* dirLabel = new QLabel(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ(&D):"), this);
    path_ = new QLabel(this);
    tree_ = new QTreeView(this);
    auto* driveLabel = new QLabel(QStringLiteral("ﾄﾞﾗｲﾌﾞ(&V):"), this);
    drives_ = new QComboBox(this);
    ok_ = new QPushButton(QStringLiteral("OK(&Y)"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&N)"), this);
    dirLabel->setBuddy(tree_);
    driveLabel->setBuddy(drives_);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    hidden_ = new QCheckBox(QStringLiteral("隠しﾃﾞｨﾚｸﾄﾘを表示(&H)"), this);

    layOut(dirLabel, driveLabel);
    setUpFolderList();
    path_->setTextFormat(Qt::PlainText);
    drives_->addItems(d_.drives);
    connectControls();
    refresh();
    finishLayout();
}

void DirDialogView::layOut(QLabel* dirLabel, QLabel* driveLabel) {
    // The folder list shows a name of 30 characters (at the dialog's font, as wide as digits,
    // four levels in, with its icon, beside the scroll bar) and ten rows; the design gave it
    // 2280 x 1500 twips. Deeper or longer names scroll sideways instead of being cut.
    const QFontMetrics fm(tree_->font());
    const int scrollBar = tree_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree_);
    const int iconSize = tree_->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree_);
    const int nameWidth = fm.horizontalAdvance(QString(30, u'0')) + 4 * tree_->indentation() +
                          iconSize + 8 + 2 * tree_->frameWidth() + scrollBar;
    const int rowHeight = std::max(fm.height(), iconSize) + 4;
    const int width =
        std::max({2280, designTwipsFor(nameWidth), designTwipsFor(hidden_->sizeHint().width())});
    const int listHeight = std::max(1380 + DirDialog::kListExtraHeight,
                                    designTwipsFor(10 * rowHeight + 2 * tree_->frameWidth()));
    const int below = 600 + listHeight; // what stands under the folder list
    place(dirLabel, 120, 60, width, 240);
    place(path_, 120, 330, width, 240);
    place(tree_, 120, 600, width, listHeight);
    place(hidden_, 120, below + 60, width, 270);
    place(driveLabel, 120, below + 420, width, 240);
    place(drives_, 120, below + 690, width, 300);
    const int buttons = 120 + width + 120;
    place(ok_, buttons, 60, 1140, 375);
    place(cancel_, buttons, 540, 1140, 375);
    setDesignSize(buttons + 1140 + 105 + ProgramDialog::kFrameWidthTwips,
                  below + 690 + 300 + 150 + ProgramDialog::kFrameHeightTwips);
}

void DirDialogView::setUpFolderList() {
    model_ = new QFileSystemModel(this);
    model_->setFilter(filter());
    model_->setRootPath(QStringLiteral("/"));
    tree_->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c)
        tree_->hideColumn(c);
    tree_->header()->hide();
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree_->setUniformRowHeights(true);
    tree_->installEventFilter(this);
}

void DirDialogView::connectControls() {
    // The model reads folders in the background: the open folder is shown once its parents
    // have been read, unless the user has highlighted another folder meanwhile.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
        if (userMoved_)
            return;
        if (d_.path == folder || d_.path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/'))
            selectPath();
    });
    // Rows the model adds or sorts later move the open folder: it is brought back into view,
    // once per burst of changes, until the user moves the highlight.
    auto rescroll = [this] {
        if (userMoved_ || scrollPending_)
            return;
        scrollPending_ = true;
        QTimer::singleShot(0, this, [this] {
            scrollPending_ = false;
            const QModelIndex i = model_->index(d_.path);
            if (!userMoved_ && i.isValid() && tree_->currentIndex() == i)
                scrollToFolder(i);
        });
    };
    connect(model_, &QAbstractItemModel::rowsInserted, this, rescroll);
    connect(model_, &QAbstractItemModel::layoutChanged, this, rescroll);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!selecting_)
            userMoved_ = true;
    });
    handle(tree_, &QTreeView::doubleClicked,
           [this](const QModelIndex& i) { d_.onDirChanged(model_->filePath(i)); });
    handle(drives_, &QComboBox::currentIndexChanged, [this](int i) { d_.onDriveChanged(i); });
    handle(hidden_, &QCheckBox::toggled, [this](bool on) {
        d_.onShowHidden(on);
        model_->setFilter(filter());
    });
    connect(ok_, &QPushButton::clicked, this, &DirDialogView::accept);
    connect(cancel_, &QPushButton::clicked, this, &DirDialogView::reject);
}

QDir::Filters DirDialogView::filter() const {
    const QDir::Filters f = QDir::AllDirs | QDir::NoDotAndDotDot;
    return d_.hiddenShown() ? f | QDir::Hidden : f;
}

void DirDialogView::refresh() {
    filling_ = true;
    path_->setText(d_.path);
    drives_->setCurrentIndex(d_.drive);
    hidden_->setChecked(d_.hiddenShown());
    hidden_->setEnabled(d_.hiddenBoxEnabled());
    if (model_->filter() != filter())
        model_->setFilter(filter());
    filling_ = false;
    selectPath();
}

void DirDialogView::selectPath() {
    const QModelIndex i = model_->index(d_.path);
    if (!i.isValid())
        return;
    selecting_ = true;
    for (QModelIndex up = i.parent(); up.isValid(); up = up.parent())
        tree_->expand(up);
    tree_->expand(i);
    tree_->setCurrentIndex(i);
    scrollToFolder(i);
    selecting_ = false;
    userMoved_ = false;
}

void DirDialogView::scrollToFolder(const QModelIndex& i) {
    tree_->scrollTo(i, QAbstractItemView::PositionAtCenter);
    // Sideways only as far as the folder's name needs: its parents' names stay readable
    // whenever the name fits from the left edge.
    QScrollBar* h = tree_->horizontalScrollBar();
    const int start = tree_->visualRect(i).left() + h->value();
    const int name = tree_->fontMetrics().horizontalAdvance(model_->fileName(i)) +
                     tree_->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree_) + 16;
    const int width = tree_->viewport()->width();
    h->setValue(start + name <= width ? 0 : std::max(0, start - tree_->indentation()));
}

QString DirDialogView::highlighted() const {
    // Until the user moves the highlight it is the open folder, also while the tree is
    // still being read and shows some other row.
    const QModelIndex i = tree_->currentIndex();
    return userMoved_ && i.isValid() ? model_->filePath(i) : d_.path;
}

bool DirDialogView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            d_.onEnter(highlighted());
            if (d_.ended())
                ProgramDialog::accept();
            else
                refresh();
            return true;
        }
    }
    return ProgramDialog::eventFilter(watched, event);
}

} // namespace kestrin
