// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/QtPlatform.h"

#include "pdf/PdfFileSurface.h"
#include "platform/FileSelection.h"
#include "platform/Files.h"
#include "qt/platform/FontChoiceDialog.h"
#include "qt/platform/HelpWindow.h"
#include "qt/platform/ModalPointer.h"
#include "qt/platform/PrintToFileCheck.h"
#include "qt/platform/PrinterSurface.h"
#include "qt/platform/ScreenPlacement.h"

#include "platform/SingleInstanceLock.h"
#include "program/Messages.h"

#include <QApplication>
#include <QAudioDevice>
#include <QClipboard>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>

#include <memory>

#include <unistd.h>

namespace kestrin {

namespace {

const QString kProgramName = QStringLiteral("Kestrin");

// Holds its QTimer by value, so destroying the object stops the timer and no callback comes
// afterwards.
class QtTimer : public Timer {
public:
    QtTimer(int intervalMs, bool singleShot, std::function<void()> callback)
        : callback_(std::move(callback)) {
        timer_.setInterval(intervalMs);
        timer_.setSingleShot(singleShot);
        // The lambda keeps this, which holds good because the sender is a member: the connection
        // goes when timer_ does, and a QTimer member means the object can't be copied or moved
        // away from the captured address.
        QObject::connect(&timer_, &QTimer::timeout, [this] { callback_(); });
    }
    void start() override { timer_.start(); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> callback_;
};

// There is no default label, so a compiler that checks enum switches can report an Icon value
// added later; at run time such a value falls through to NoIcon.
QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// F1 in one of the toolkit's printing dialogs shows the dialog's help context; onShow runs
// once the dialog has set its controls up to be shown.
// The PDF file proposed for a print job: in the folder shown (else the current folder when
// it lies in the home, else the home), named after the job without its extension.
QString proposedPdfFile(const QString& shown, const QString& documentName) {
    QString folder = shown;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const QString home = QDir::homePath();
        const QString current = QDir::currentPath();
        folder = current == home || current.startsWith(home + u'/') ? current : home;
    }
    if (!folder.endsWith(u'/'))
        folder += u'/';
    static const QRegularExpression extension(QStringLiteral("^(.*)\\.\\S+$"));
    const QRegularExpressionMatch m = extension.match(documentName);
    QString name = m.hasMatch() ? m.captured(1) : documentName;
    name = files::safeFileName(name.isEmpty() ? QStringLiteral("print") : name);
    return folder + name + QStringLiteral(".pdf");
}

// F1 in one of the toolkit's printing dialogs shows the dialog's help context; onShow runs
// once the dialog has set its controls up to be shown.
class HelpKey : public QObject {
public:
    // Takes effect only once installed on the dialog with installEventFilter. A key press that the
    // focused control does not use travels up through its parents, so F1 reaches the dialog and
    // this filter from the controls inside. The platform has to outlive the filter, which keeps a
    // reference.
    HelpKey(QtPlatform& platform, int context, std::function<void()> onShow = {})
        : platform_(platform), context_(context), onShow_(std::move(onShow)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Runs at each Show event, so onShow_ must bear being called more than once. The event is
        // not swallowed here: it goes on to the base filter and then to the dialog.
        if (e->type() == QEvent::Show && onShow_)
            onShow_();
        // Only plain F1 counts; Shift+F1 and the like pass through. The type is tested first, as
        // the cast to QKeyEvent is valid only for key events.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 &&
            static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
            showHelpOrSay(platform_, HelpCommand::Context, context_);
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QtPlatform& platform_;
    int context_;
    std::function<void()> onShow_;
};

} // namespace

QtPlatform::QtPlatform(QString configDir) : store_(std::move(configDir)) {
    ModalPointer::install();
}

// endWait lowers waitDepth_ at each turn, so the loop ends: a depth of 2 takes two cursors off the
// stack. The sound is deleted directly, since deleteLater would depend on an event loop running
// again.
QtPlatform::~QtPlatform() {
    while (waitDepth_ > 0)
        endWait();
    delete sound_;
}

// Returns the answer of the button pressed, or a fallback when the box closes without one. parent_
// is a QPointer and turns null when the main window is destroyed, so a box asked for after that
// stands alone.
Answer QtPlatform::messageBox(const MessageBox& box) {
    // With no window of ours on the screen (a second start, or start-up before the main
    // window shows) the box stands on its own and comes to the front: other programs'
    // windows, dialogs of a copy already running among them, must not hide it.
    QWidget* owner = parent_ && parent_->isVisible() ? parent_.data() : nullptr;
    QMessageBox m(owner);
    if (!owner) {
        m.setWindowFlag(Qt::WindowStaysOnTopHint);
        // A zero timer fires only once exec() below runs its event loop, when the box is already
        // on the screen; raising it here directly would come too early. With &m as context the
        // call is dropped if the box goes first.
        QTimer::singleShot(0, &m, [&m] {
            m.raise();
            m.activateWindow();
        });
    }
    m.setWindowTitle(box.title.isEmpty() ? kProgramName : box.title);
    m.setText(box.text);
    // Without this Qt guesses the format, and a message holding something like "<b>" could be
    // shown as rich text with the tag missing.
    m.setTextFormat(Qt::PlainText);
    m.setIcon(qtIcon(box.icon));

    struct Choice {
        QString text;
        QMessageBox::ButtonRole role;
        Answer answer;
    };
    // Choices and buttons share their indices, which is how the button clicked leads back to its
    // answer. Cancel has to stay last in its lists, because the escape button is taken from the
    // back.
    std::vector<Choice> choices;
    switch (box.buttons) {
    case Buttons::Ok:
        choices = {{QStringLiteral("OK"), QMessageBox::AcceptRole, Answer::Ok}};
        break;
    case Buttons::OkCancel:
        choices = {{QStringLiteral("OK"), QMessageBox::AcceptRole, Answer::Ok},
                   {QStringLiteral("キャンセル"), QMessageBox::RejectRole, Answer::Cancel}};
        break;
    case Buttons::YesNo:
        choices = {{QStringLiteral("はい(&Y)"), QMessageBox::YesRole, Answer::Yes},
                   {QStringLiteral("いいえ(&N)"), QMessageBox::NoRole, Answer::No}};
        break;
    case Buttons::YesNoCancel:
        choices = {{QStringLiteral("はい(&Y)"), QMessageBox::YesRole, Answer::Yes},
                   {QStringLiteral("いいえ(&N)"), QMessageBox::NoRole, Answer::No},
                   {QStringLiteral("キャンセル"), QMessageBox::RejectRole, Answer::Cancel}};
        break;
    }
    std::vector<QPushButton*> buttons;
    for (const Choice& c : choices)
        buttons.push_back(m.addButton(c.text, c.role));
    // defaultButton counts from 1 and is forced into range: in a Yes/No box 2 gives index 1 (No),
    // 0 gives index 0 (Yes) and 5 gives index 1 again.
    const size_t def = size_t(std::clamp(box.defaultButton, 1, int(buttons.size())) - 1);
    m.setDefaultButton(buttons[def]);
    // Esc answers Cancel where there is one, OK in a box with OK alone; a Yes/No question
    // has to be answered.
    if (box.buttons == Buttons::Ok)
        m.setEscapeButton(buttons[0]);
    else if (box.buttons == Buttons::OkCancel || box.buttons == Buttons::YesNoCancel)
        m.setEscapeButton(buttons.back());
    m.exec();
    // The result of exec() is of no use for buttons added with a text of our own, so the button
    // itself is asked for. It matches none of ours if the box was closed another way.
    QAbstractButton* clicked = m.clickedButton();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (clicked == buttons[i])
            return choices[i].answer;
    // Closed by the window manager: the safest answer the box offers.
    switch (box.buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
        return Answer::No;
    }
    return Answer::Cancel;
}

// No value means the user cancelled; an accepted but empty field gives an empty string, so callers
// can tell the two apart.
std::optional<QString> QtPlatform::inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) {
    QInputDialog d(parent_);
    d.setWindowTitle(title.isEmpty() ? kProgramName : title);
    d.setLabelText(prompt);
    d.setTextValue(defaultText);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("キャンセル"));
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.textValue();
}

// Takes the parts two at a time: "Logs|*.log;*.txt|All|*.*" gives "Logs (*.log *.txt)" and "All
// (*)". A last description without a pattern is dropped, and an empty filter gives an empty list.
QStringList QtPlatform::nameFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        // "*.*" is every file, also one without a dot (capture logs often have none).
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        }
        // Qt expects the patterns inside the brackets to be separated by spaces, not by
        // semicolons.
        out << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out;
}

QTranslator* QtPlatform::installToolkitTranslations() {
    // The unique_ptr deletes the translator when loading fails. After a successful install
    // release() gives it up, and the application, its QObject parent, deletes it. Each successful
    // call installs one more translator, so one call is enough.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator.release();
}

namespace {

// The toolkit's dialog takes a typed "*.DAT" for a file that does not exist. Where the
// caller can open a pattern, the typed pattern is the choice, in the folder shown. F1 shows
// the dialog's help page when it has one.
class PatternFileDialog : public QFileDialog {
public:
    PatternFileDialog(QWidget* parent, bool acceptPattern)
        : QFileDialog(parent), acceptPattern_(acceptPattern) {}
    const QString& pattern() const { return pattern_; }
    std::function<void()> onHelp;

    void accept() override {
        if (acceptPattern_) {
            const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            const QString typed = edit ? edit->text().trimmed() : QString();
            // The name comes back as typed, whether it is a pattern or a file that holds "*" or
            // "?" (which the dialog itself would take for a filter): the opening tells the two
            // apart.
            if ((typed.contains(u'*') || typed.contains(u'?')) && !typed.contains(u'"')) {
                pattern_ = typed.startsWith(u'/')
                               ? typed
                               : QDir(directory().absolutePath()).filePath(typed);
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

protected:
    // F1 pressed anywhere in the dialog, whichever control has the focus.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && onHelp) {
            const auto* key = static_cast<QKeyEvent*>(e);
            // The window test leaves out controls of separate windows, such as the drop-down list
            // of a combo box. Without a help page onHelp is empty and F1 goes on as any other key.
            const auto* w = qobject_cast<QWidget*>(watched);
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && w &&
                w->window() == this) {
                onHelp();
                return true;
            }
        }
        return QFileDialog::eventFilter(watched, e);
    }
    // The filter is set on the children at showing time, when runFileDialog has already added the
    // Help button. Showing again does no harm, as Qt keeps one entry for a filter installed twice.
    // Widgets created later are not covered.
    void showEvent(QShowEvent* e) override {
        for (QWidget* child : findChildren<QWidget*>())
            child->installEventFilter(this);
        QFileDialog::showEvent(e);
    }

private:
    bool acceptPattern_;
    QString pattern_;
};

// A size at which the detail view shows its name, size, type and date columns side by side,
// estimated from the font before the folder is read.
QSize columnsSize(const QFileDialog& d) {
    const QFontMetrics fm(d.font());
    QSize size = d.sizeHint();
    // Names get the room of 26 wide letters, as the toolkit gives them at first.
    int columns = fm.horizontalAdvance(QString(26, u'w'));
    // A day, month and hour of two digits each make this a wide sample of the local short date.
    const QString date = QLocale::system().toString(
        QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
    for (const QString& sample :
         {QStringLiteral("999 bytes"), QStringLiteral("plain text document"), date})
        columns += fm.horizontalAdvance(sample) + 24;
    int sidebar = 0;
    if (const auto* side = d.findChild<QWidget*>(QStringLiteral("sidebar")))
        sidebar = side->sizeHint().width();
    // The 60 is room on top of the sidebar and columns. If a "w" is 10 pixels wide, the samples
    // take 60, 120 and 110 and the sidebar 120, the columns need 260 + 84 + 144 + 134 = 622 and
    // the width is at least 802.
    size.setWidth(std::max(size.width(), sidebar + columns + 60));
    size.setHeight(std::max(size.height(), fm.height() * 24));
    return size;
}

// Whenever the listing changes (a folder read, the details of its files coming in), the
// size, type and date columns take the width of their texts and the names the rest; where
// the dialog is too narrow for all of them the names give way, down to a least width.
void fitColumnsToListing(QFileDialog& d) {
    // Both are parts of the toolkit's own dialog; if either is missing, the columns are left as
    // the toolkit sets them.
    auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = d.findChild<QFileSystemModel*>();
    if (!tree || !model)
        return;
    // Each signal starts the timer anew, so a burst of changes leads to one pass, 30 ms after the
    // last of them. The timer is a child of the dialog and goes with it, and so do the connections
    // made to it below.
    auto* settle = new QTimer(&d);
    settle->setSingleShot(true);
    settle->setInterval(30);
    QObject::connect(settle, &QTimer::timeout, &d, [tree] {
        QHeaderView* header = tree->header();
        int others = 0;
        for (int column = 1; column <= 3; ++column) {
            tree->resizeColumnToContents(column);
            others += header->sectionSize(column);
        }
        const int narrowest = tree->fontMetrics().horizontalAdvance(QString(12, u'w'));
        // With a viewport of 600 pixels and 300 for the others, the names get 300. In a viewport
        // of 350 only 50 would be left, so a least width of, say, 120 applies and the columns run
        // past the edge. The others must be sized first, as their widths are subtracted here.
        header->resizeSection(0, std::max(narrowest, tree->viewport()->width() - others));
    });
    const auto later = [settle] { settle->start(); };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, settle, later);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, settle, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, settle, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, settle, later);
}

} // namespace

FileDialogResult QtPlatform::runFileDialog(const FileDialogRequest& request, bool save) {
    PatternFileDialog d(parent_, !save && request.acceptPattern);
    // The Qt dialog is needed because this code looks up its inner widgets by name: the name
    // field, the sidebar, the tree and the button box. A native dialog has none of them.
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    // The descriptions already name their patterns.
    d.setOption(QFileDialog::HideNameFilterDetails, true);
    d.setWindowTitle(!request.title.isEmpty() ? request.title
                     : save                   ? QStringLiteral("名前を付けて保存")
                                              : QStringLiteral("ファイルを開く"));
    const QStringList filters = nameFilters(request.filter);
    if (!filters.isEmpty()) {
        d.setNameFilters(filters);
        // filterIndex counts from 1: of three filters, 2 selects filters[1], 0 the first and 9 the
        // last.
        const int index = std::clamp(request.filterIndex, 1, int(filters.size())) - 1;
        d.selectNameFilter(filters[index]);
    }
    // A folder that no longer exists is passed over, and the dialog starts where the toolkit puts
    // it.
    if (!request.initialDir.isEmpty() && QFileInfo(request.initialDir).isDir())
        d.setDirectory(request.initialDir);
    if (!request.defaultExtension.isEmpty())
        d.setDefaultSuffix(request.defaultExtension);
    if (save) {
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        // The Qt option is worded the other way round, hence the negation.
        d.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    } else {
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!request.fileName.isEmpty())
        d.selectFile(request.fileName);
    // A context of 0 means there is no help page: no Help button is added and onHelp stays empty.
    // Otherwise the button and F1 both run the same onHelp.
    if (request.helpContext != 0) {
        const int context = request.helpContext;
        d.onHelp = [this, context] { showHelpOrSay(*this, HelpCommand::Context, context); };
        if (auto* box = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
            box->addButton(QDialogButtonBox::Help);
            QObject::connect(box, &QDialogButtonBox::helpRequested, &d, [&d] { d.onHelp(); });
        }
    }
    // The size the user last gave a file dialog holds for the run; the first one is wide
    // enough for its columns.
    d.resize(boundedToScreen(&d, fileDialogSize_.isValid() ? fileDialogSize_ : columnsSize(d)));
    fitColumnsToListing(d);
    const int outcome = d.exec();
    // Read before the outcome is looked at, so a size given to a dialog that is then cancelled is
    // kept too.
    fileDialogSize_ = d.size();
    if (outcome != QDialog::Accepted)
        return {FileDialogResult::Outcome::Cancelled, {}};
    // Has to come before selectedFiles(), because a pattern was accepted without the toolkit
    // taking it as a selection.
    if (!d.pattern().isEmpty())
        return {FileDialogResult::Outcome::Chosen, d.pattern()};
    const QStringList chosen = d.selectedFiles();
    // Chosen therefore always carries at least one name, and front() below has something to
    // return.
    if (chosen.isEmpty())
        return {FileDialogResult::Outcome::Cancelled, {}};
    return {FileDialogResult::Outcome::Chosen, save ? chosen.front() : FileSelection::join(chosen)};
}

FileDialogResult QtPlatform::openFileDialog(const FileDialogRequest& request) {
    return runFileDialog(request, false);
}

FileDialogResult QtPlatform::saveFileDialog(const FileDialogRequest& request) {
    return runFileDialog(request, true);
}

void QtPlatform::setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

bool QtPlatform::canPlay(const QString& path) const {
    return !path.isEmpty() && QFileInfo(path).isFile() && !QMediaDevices::audioOutputs().isEmpty();
}

// Stops the sound before it even if the new one can't be played, so an empty path just silences.
// True means playing was asked for; the file loads in the background, and an error shows only
// later in the sound's status.
bool QtPlatform::playSound(const QString& path) {
    if (sound_) {
        sound_->stop();
        // Deferred, since the sound may still be in the middle of delivering a signal. Clearing
        // sound_ keeps waitForSound and the destructor away from the old object.
        sound_->deleteLater();
        sound_ = nullptr;
    }
    if (!canPlay(path))
        return false;
    sound_ = new QSoundEffect;
    sound_->setSource(QUrl::fromLocalFile(path));
    sound_->play();
    return true;
}

// Waits at most 10 seconds; a longer sound plays on after the return. If nothing could be started,
// sound_ is null and there is no wait.
void QtPlatform::playSoundSync(const QString& path) {
    playSound(path);
    if (sound_)
        waitForSound(10000);
}

void QtPlatform::waitForSound(int maxMs) {
    if (!sound_)
        return;
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QSoundEffect* s = sound_;
    // Tested before connecting, because a status that is already Error sends no further change to
    // end the loop.
    if (s->status() == QSoundEffect::Error)
        return;
    // It ends when playing stops after it began, or when the file cannot be played.
    QObject::connect(s, &QSoundEffect::playingChanged, &loop, [s, &loop] {
        // The signal also comes when playing begins; only the change to silence may end the wait.
        if (!s->isPlaying())
            loop.quit();
    });
    QObject::connect(s, &QSoundEffect::statusChanged, &loop, [s, &loop] {
        if (s->status() == QSoundEffect::Error)
            loop.quit();
    });
    bound.start(maxMs);
    // Timers and repaints go on during the wait, but keys and clicks are held back until a later
    // event loop takes them, so the user can't start anything in between.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

Result<> QtPlatform::showHelp(HelpCommand command, int context, const QString& keyword) {
    return showHelpWindow(command, context, keyword, parent_);
}

// Qt keeps override cursors on a stack, so waits can be nested: after two begins, the first end
// leaves depth 1 and the wait cursor still showing.
void QtPlatform::beginWait() {
    ++waitDepth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPlatform::endWait() {
    if (waitDepth_ <= 0)
        return; // an unmatched end never takes away a cursor someone else set
    --waitDepth_;
    QApplication::restoreOverrideCursor();
}

QString QtPlatform::lockFilePath() {
    return SingleInstanceLock::defaultPath();
}

InstanceLock QtPlatform::acquireSingleInstance() {
    // Made once and kept, so later calls and releaseSingleInstance work on the same lock object. A
    // release before the first acquire does nothing.
    if (!lock_)
        lock_ = std::make_unique<SingleInstanceLock>(lockFilePath());
    return lock_->acquire();
}

void QtPlatform::releaseSingleInstance() {
    if (lock_)
        lock_->release();
}

// A twip is 1/1440 inch, which at 96 pixels to the inch makes 15 to a pixel: a screen 1920 pixels
// wide gives 28800. The whole screen counts, panels included; with no screen at all 1024 by 768 is
// assumed.
int QtPlatform::screenWidthTwips() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() * 15 : 1024 * 15;
}

int QtPlatform::screenHeightTwips() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() * 15 : 768 * 15;
}

std::unique_ptr<Timer> QtPlatform::createTimer(int intervalMs, bool singleShot,
                                               std::function<void()> callback) {
    return std::make_unique<QtTimer>(intervalMs, singleShot, std::move(callback));
}

// Open menus and drop-down lists count as well as modal dialogs.
bool QtPlatform::modalOpen() {
    return QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

QPrinter& QtPlatform::printer() {
    // The page layout is set only when the printer is made, so what the user picks in a dialog
    // later stays for the rest of the run.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Without any printer the output is a PDF file, laid out as a PDF printed from the
        // batch front end.
        if (printer_->outputFormat() == QPrinter::PdfFormat)
            printer_->setPageLayout(PdfFileSurface::defaultPageLayout());
    }
    return *printer_;
}

PrintDialogResult QtPlatform::printDialog(const PrintDialogRequest& request) {
    QPrinter& pr = printer();
    pr.setDocName(request.documentName);
    pr.setCopyCount(1);
    pr.setCollateCopies(true);
    pr.setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(&pr, parent_);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    // The whole window is printed: the page range the printing system would offer goes.
    HelpKey help(*this, request.helpContext, [&dialog, &request] {
        if (auto* range = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange")))
            range->hide();
        // The toolkit proposes a file named after the job under X11 only, elsewhere (Wayland)
        // its folder alone, which printing would then refuse as a folder: the same name on
        // every platform.
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
            const QString shown = file->text();
            if (shown.isEmpty() || QFileInfo(shown).isDir())
                file->setText(proposedPdfFile(shown, request.documentName));
        }
    });
    dialog.installEventFilter(&help);
    askBeforePrintingOverALink(dialog,
                               [this](const QString& path) { return agreeToReplace(*this, path); });
    PrintDialogResult result;
    if (dialog.exec() != QDialog::Accepted)
        return result;
    result.outcome = DialogOutcome::Chosen;
    result.copies = std::max(1, pr.copyCount());
    // The program prints the copies itself, one document each.
    pr.setCopyCount(1);
    return result;
}

// The dialog writes the accepted page setup straight into the shared printer, where the next
// openPrinter finds it.
DialogResult QtPlatform::printerSetupDialog(int helpContext) {
    QPageSetupDialog dialog(&printer(), parent_);
    dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
    HelpKey help(*this, helpContext);
    dialog.installEventFilter(&help);
    DialogResult result;
    if (dialog.exec() == QDialog::Accepted)
        result.outcome = DialogOutcome::Chosen;
    return result;
}

Result<std::unique_ptr<PrintSurface>> QtPlatform::openPrinter() {
    using Opened = Result<std::unique_ptr<PrintSurface>>;
    QPrinter& pr = printer();
    if (pr.outputFormat() == QPrinter::PdfFormat) {
        if (pr.outputFileName().isEmpty())
            return Opened::failure(QStringLiteral("出力するファイルの名前がありません。"));
        return std::make_unique<PdfFileSurface>(pr.outputFileName(), pr.pageLayout(),
                                                pr.resolution());
    }
    if (!pr.isValid())
        return Opened::failure(
            QStringLiteral("プリンタ「%1」が見つかりません。").arg(pr.printerName()));
    // Lines and page numbers stay where every printer prints them.
    pr.setPageLayout(PdfFileSurface::withMinimumMargins(pr.pageLayout()));
    return std::make_unique<PrinterSurface>(pr);
}

FontDialogResult QtPlatform::fontDialog(const FontDialogRequest& request) {
    FontChoiceDialog dialog(*this, request, parent_);
    FontDialogResult result;
    if (dialog.exec() != QDialog::Accepted)
        return result;
    result.outcome = DialogOutcome::Chosen;
    result.font = dialog.chosen();
    return result;
}

} // namespace kestrin
