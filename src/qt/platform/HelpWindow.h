// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"
#include "platform/Result.h"

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QUrl;

namespace kestrin {

// Opens the program's help window (one per program) at the contents, the keyword index with
// the given keyword, the help on help, or a context number's page. A failure says what is
// missing (the help file, the topic).
Result<> showHelpWindow(HelpCommand command, int context, const QString& keyword,
                       QWidget* parent = nullptr);

// The help pages live in the install data folder's help/: index.html (the contents),
// helponhelp.html, context-N.html for each context number, further topic pages, and
// keywords.txt with one "keyword<TAB>page" per line.
QString helpFolder();
QString contextPage(int context);

// The help window: a contents list and a keyword index with a search box beside the page.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows a page of the help folder ("index.html"); false when it does not exist.
    bool openPage(const QString& page);
    // Shows the keyword index with the keyword in its search box.
    void showIndex(const QString& keyword);
    void showContents();

    QString currentPage() const;
    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchBox() const { return search_; }
    QListWidget* keywordList() const { return keywords_; }
    QListWidget* contentsList() const { return contents_; }

    // The window in use, if one is open.
    static HelpWindow* instance();

private:
    void loadIndexes();
    void searchChanged(const QString& text);
    void openKeyword();
    void linkClicked(const QUrl& url);

    QTabWidget* tabs_;
    QListWidget* contents_;
    QLineEdit* search_;
    QListWidget* keywords_;
    QTextBrowser* browser_;
    std::vector<std::pair<QString, QString>> keywordPages_; // keyword, page
};

} // namespace kestrin
