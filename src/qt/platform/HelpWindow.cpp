// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/HelpWindow.h"

#include "qt/platform/ScreenPlacement.h"

#include "platform/Files.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextStream>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// Shows the program's HTML help pages in one window, with a contents list and a keyword index
// beside the page. showHelpWindow() is the way in: it builds the window or moves the open one to a
// new owner, then turns the command into a page or an index search. List entries, keywords and
// links within the help all end in openPage(), which loads only files that exist in the help
// folder. The window deletes itself on closing, and this guarded pointer then turns null, so the
// next request builds a new one.
QPointer<HelpWindow> theWindow;

// The lines of a UTF-8 text file of the help folder, without empty ones and comments.
QStringList indexLines(const QString& name) {
    // A file that can't be opened gives no lines, so the window still opens, with that list empty.
    QFile f(helpFolder() + name);
    QStringList lines;
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    const QString all = QString::fromUtf8(f.readAll());
    for (const QString& l : all.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // The # counts only in the first column, while a line of nothing but spaces is dropped as
        // empty.
        if (l.trimmed().isEmpty() || l.startsWith(u'#'))
            continue;
        lines << l;
    }
    return lines;
}

} // namespace

// The result ends in a slash, and callers append a bare file name to it.
QString helpFolder() {
    return files::installDataFolder() + QStringLiteral("help/");
}

QString contextPage(int context) {
    return QStringLiteral("context-") + QString::number(context) + QStringLiteral(".html");
}

HelpWindow* HelpWindow::instance() {
    return theWindow;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Kestrin ヘルプ"));
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing deletes the window, so a pointer taken from instance() must not be kept across a
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 560);

    auto* top = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* contentsButton = new QPushButton(QStringLiteral("目次(&C)"), this);
    auto* indexButton = new QPushButton(QStringLiteral("キーワード(&K)"), this);
    auto* backButton = new QPushButton(QStringLiteral("戻る(&B)"), this);
    auto* forwardButton = new QPushButton(QStringLiteral("進む(&F)"), this);
    auto* helpButton = new QPushButton(QStringLiteral("ヘルプの使い方(&H)"), this);
    for (QPushButton* b : {contentsButton, indexButton, backButton, forwardButton, helpButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    top->addLayout(buttons);

    auto* split = new QSplitter(this);
    tabs_ = new QTabWidget(split);
    contents_ = new QListWidget(tabs_);
    tabs_->addTab(contents_, QStringLiteral("目次"));

    auto* indexPage = new QWidget(tabs_);
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* prompt = new QLabel(QStringLiteral("調べる言葉を入力してください(&W):"), indexPage);
    search_ = new QLineEdit(indexPage);
    prompt->setBuddy(search_);
    keywords_ = new QListWidget(indexPage);
    auto* showButton = new QPushButton(QStringLiteral("表示(&D)"), indexPage);
    showButton->setAutoDefault(false);
    indexLayout->addWidget(prompt);
    indexLayout->addWidget(search_);
    indexLayout->addWidget(keywords_, 1);
    indexLayout->addWidget(showButton);
    tabs_->addTab(indexPage, QStringLiteral("キーワード"));

    browser_ = new QTextBrowser(split);
    // The browser only reports a click and loads nothing itself; linkClicked() decides where the
    // link goes.
    browser_->setOpenLinks(false);
    browser_->setSearchPaths({helpFolder()});
    split->addWidget(tabs_);
    split->addWidget(browser_);
    // Extra width goes to the page, while the lists keep theirs.
    split->setStretchFactor(1, 1);
    split->setSizes({270, 490});
    top->addWidget(split, 1);

    connect(contentsButton, &QPushButton::clicked, this, &HelpWindow::showContents);
    // Reopens the index on the text already in the box, so an earlier search is not lost.
    connect(indexButton, &QPushButton::clicked, this, [this] { showIndex(search_->text()); });
    connect(backButton, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forwardButton, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, backButton, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardButton, &QPushButton::setEnabled);
    // The browser reports only changes in its history, so the state before the first page is set
    // by hand.
    backButton->setEnabled(false);
    forwardButton->setEnabled(false);
    connect(helpButton, &QPushButton::clicked, this,
            [this] { openPage(QStringLiteral("helponhelp.html")); });
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::linkClicked);
    // Bound to activation, not to selection: openPage() moves the selection in this list itself
    // and must not be called again by that.
    connect(contents_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openPage(item->data(Qt::UserRole).toString()); });
    connect(search_, &QLineEdit::textChanged, this, &HelpWindow::searchChanged);
    connect(search_, &QLineEdit::returnPressed, this, &HelpWindow::openKeyword);
    connect(keywords_, &QListWidget::itemActivated, this, &HelpWindow::openKeyword);
    connect(showButton, &QPushButton::clicked, this, &HelpWindow::openKeyword);
    // Fills contents_ and keywords_, so it has to follow their creation.
    loadIndexes();
}

void HelpWindow::loadIndexes() {
    // contents.txt: "title<TAB>page", in reading order.
    for (const QString& line : indexLines(QStringLiteral("contents.txt"))) {
        const QStringList parts = line.split(u'\t');
        // A line without a tab is skipped, and fields after the second are ignored.
        if (parts.size() < 2)
            continue;
        auto* item = new QListWidgetItem(parts[0], contents_);
        item->setData(Qt::UserRole, parts[1].trimmed());
    }
    for (const QString& line : indexLines(QStringLiteral("keywords.txt"))) {
        const QStringList parts = line.split(u'\t');
        if (parts.size() < 2)
            continue;
        keywordPages_.emplace_back(parts[0], parts[1].trimmed());
    }
    // The order is case-sensitive, so "Zoom" comes before "align"; lines with the same keyword
    // keep their order in the file. The search takes the first match in this order.
    std::stable_sort(keywordPages_.begin(), keywordPages_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [keyword, page] : keywordPages_) {
        auto* item = new QListWidgetItem(keyword, keywords_);
        item->setData(Qt::UserRole, page);
    }
}

bool HelpWindow::openPage(const QString& page) {
    const QString path = helpFolder() + page;
    // Tested before loading, so a missing page leaves the shown one and the history alone. An
    // empty name fails too, since the path is then the folder itself.
    if (!QFileInfo(path).isFile())
        return false;
    browser_->setSource(QUrl::fromLocalFile(path));
    // Marks the page in the contents however it was reached. A page listed twice marks its last
    // row; one not listed leaves the selection as it was.
    for (int i = 0; i < contents_->count(); ++i)
        if (contents_->item(i)->data(Qt::UserRole).toString() == page)
            contents_->setCurrentRow(i);
    return true;
}

// Empty until a first page has loaded, which showHelpWindow() uses to tell a blank window.
QString HelpWindow::currentPage() const {
    return QFileInfo(browser_->source().toLocalFile()).fileName();
}

void HelpWindow::showContents() {
    tabs_->setCurrentIndex(0);
    openPage(QStringLiteral("index.html"));
    contents_->setFocus();
}

void HelpWindow::showIndex(const QString& keyword) {
    tabs_->setCurrentIndex(1);
    search_->setText(keyword);
    // setText() sends textChanged only when the text differs, so the same keyword asked for twice
    // needs this direct call.
    searchChanged(keyword);
    search_->setFocus();
    search_->selectAll();
}

// The index follows the typing: the first keyword that begins with the typed text, or
// failing that the first one that holds it, becomes the selection.
void HelpWindow::searchChanged(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        // Row -1 means no selection, for an empty list.
        keywords_->setCurrentRow(keywords_->count() > 0 ? 0 : -1);
        return;
    }
    int found = -1;
    // With "Auto page" and "Page" in the list, "pa" selects "Page", because beginnings are tried
    // over the whole list first; "to" begins neither and falls to the second loop, which selects
    // "Auto page".
    for (int i = 0; i < keywords_->count() && found < 0; ++i)
        if (keywords_->item(i)->text().startsWith(t, Qt::CaseInsensitive))
            found = i;
    for (int i = 0; i < keywords_->count() && found < 0; ++i)
        if (keywords_->item(i)->text().contains(t, Qt::CaseInsensitive))
            found = i;
    // Without a match the selection stays, so Enter still opens the keyword selected before.
    if (found >= 0) {
        keywords_->setCurrentRow(found);
        keywords_->scrollToItem(keywords_->item(found), QAbstractItemView::PositionAtTop);
    }
}

void HelpWindow::openKeyword() {
    QListWidgetItem* item = keywords_->currentItem();
    if (item)
        openPage(item->data(Qt::UserRole).toString());
}

void HelpWindow::linkClicked(const QUrl& url) {
    if (url.isLocalFile() || url.isRelative()) {
        // Only the file name counts: a link to "sub/print.html" looks for print.html directly in
        // the help folder.
        const QString name =
            QFileInfo(url.isLocalFile() ? url.toLocalFile() : url.path()).fileName();
        // The page must be loaded before the scroll, as the anchor is sought in the document
        // shown.
        if (!name.isEmpty() && openPage(name)) {
            if (url.hasFragment())
                browser_->scrollToAnchor(url.fragment());
            return;
        }
        if (url.hasFragment() && name.isEmpty()) {
            browser_->scrollToAnchor(url.fragment());
            return;
        }
    }
    // Web addresses, and names with no page in the help folder, go to the desktop's handler.
    QDesktopServices::openUrl(url);
}

// The check for index.html comes before anything is built or moved, so this failure leaves an open
// window untouched.
Result<> showHelpWindow(HelpCommand command, int context, const QString& keyword, QWidget* parent) {
    if (!QFileInfo(helpFolder() + QStringLiteral("index.html")).isFile())
        return Result<>::failure(QStringLiteral("ヘルプファイル ") + helpFolder() +
                                 QStringLiteral("index.html が見つかりません。"));
    // A window opened from a modal dialog must belong to that dialog, or the dialog would
    // keep it from taking any input.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = parent ? parent->window() : nullptr;
    if (!theWindow) {
        theWindow = new HelpWindow(owner);
        // It opens over the window it was asked from, all of it on the screen.
        const QWidget* over = owner ? owner : QApplication::activeWindow();
        HelpWindow* w = theWindow;
        // The size is settled first, because the centring below uses it.
        w->resize(boundedToScreen(w, w->size()));
        const QPoint centre =
            over ? over->frameGeometry().center() : usableScreenArea(QPoint()).center();
        placeOnScreen(w, centre - QPoint(w->width() / 2, w->height() / 2));
    } else if (theWindow->parentWidget() != owner) {
        // setParent() hides the window and would drop its window flag, so the flag is passed
        // again, the geometry put back, and show() is needed on each path below.
        const QRect where = theWindow->geometry();
        theWindow->setParent(owner, Qt::Window);
        theWindow->setGeometry(where);
    }
    HelpWindow* w = theWindow;
    switch (command) {
    case HelpCommand::Contents:
        w->showContents();
        break;
    case HelpCommand::Keyword:
        w->showIndex(keyword);
        // The index opens no page itself; a new window gets the contents page, one in use keeps
        // its page.
        if (w->currentPage().isEmpty())
            w->openPage(QStringLiteral("index.html"));
        break;
    case HelpCommand::HelpOnHelp:
        w->openPage(QStringLiteral("helponhelp.html"));
        break;
    case HelpCommand::Context:
        // An unknown topic still shows the window, on its present page or the contents, and the
        // failure is returned for the caller to report.
        if (!w->openPage(contextPage(context))) {
            if (w->currentPage().isEmpty())
                w->openPage(QStringLiteral("index.html"));
            w->show();
            return Result<>::failure(QStringLiteral("ヘルプのトピック ") +
                                     QString::number(context) +
                                     QStringLiteral(" が見つかりません。"));
        }
        break;
    }
    w->show();
    // show() does nothing for a window already visible behind others, so it is also raised and
    // activated.
    w->raise();
    w->activateWindow();
    return {};
}

} // namespace kestrin
