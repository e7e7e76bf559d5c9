#include "qt/DirDialogView.h"

#include "marks/DirDialog.h"
#include "program/Program.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace kestrin {

DirDialogView::DirDialogView(Program& p, DirDialog& dialog, QWidget* parent)
    : ProgramDialog(p, DirDialog::kDesignWidth, DirDialog::kDesignHeight, 0, parent), d_(dialog) {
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

    place(dirLabel, 120, 60, 2280, 240);
    place(path_, 120, 330, 2280, 240);
    place(tree_, 120, 600, 2280, 1380 + DirDialog::kListExtraHeight);
    place(driveLabel, 120, 2130, 2280, 240);
    place(drives_, 120, 2400, 2280, 300);
    place(ok_, 2520, 60, 1140, 375);
    place(cancel_, 2520, 540, 1140, 375);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QStringLiteral("/"));
    tree_->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c)
        tree_->hideColumn(c);
    tree_->header()->hide();
    // The folder column is as wide as its deepest open folder, with a scroll bar below when
    // that is wider than the box: an item indented past a fixed column's edge would take no
    // keyboard selection, and Down on it would lose the highlight.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->setUniformRowHeights(true);
    tree_->installEventFilter(this);
    path_->setTextFormat(Qt::PlainText);
    drives_->addItems(d_.drives);

    // The model reads folders in the background: the open folder is shown once its parents
    // have been read, unless the user has highlighted another folder meanwhile.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
        if (userMoved_)
            return;
        if (d_.path == folder || d_.path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/'))
            selectPath();
    });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!selecting_)
            userMoved_ = true;
    });
    connect(tree_, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) {
        d_.onDirChanged(model_->filePath(i));
        showPath();
    });
    connect(drives_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_)
            return;
        d_.onDriveChanged(i);
        showPath();
    });
    connect(ok_, &QPushButton::clicked, this, &DirDialogView::accept);
    connect(cancel_, &QPushButton::clicked, this, &DirDialogView::reject);

    showPath();
    finishLayout();
}

void DirDialogView::showPath() {
    filling_ = true;
    path_->setText(d_.path);
    drives_->setCurrentIndex(d_.drive);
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
    tree_->scrollTo(i, QAbstractItemView::PositionAtCenter);
    selecting_ = false;
    userMoved_ = false;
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
            if (d_.closed)
                ProgramDialog::accept();
            else
                showPath();
            return true;
        }
    }
    return ProgramDialog::eventFilter(watched, event);
}

void DirDialogView::accept() {
    // OK takes the folder the user highlighted, as a desktop folder chooser does.
    const QString h = highlighted();
    if (!h.isEmpty())
        d_.onDirChanged(h);
    d_.onOk();
    ProgramDialog::accept();
}

void DirDialogView::reject() {
    d_.onCancel();
    ProgramDialog::reject();
}

void runDirDialogView(Program& p, DirDialog& dialog, QWidget* parent) {
    DirDialogView view(p, dialog, parent);
    view.exec();
}

} // namespace kestrin
