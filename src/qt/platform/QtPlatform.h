// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/IniSettingsStore.h"
#include "platform/Platform.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QSoundEffect;
class QTranslator;
class QWidget;

namespace kestrin {

class SingleInstanceLock;

// The platform layer on the Qt desktop: Qt's message, input and file dialogs, the INI
// settings store, the clipboard, QSoundEffect, the help window, the override cursor, a
// per-user lock file and QTimer.
class QtPlatform : public Platform {
public:
    // configDir empty: the user's configuration folder.
    explicit QtPlatform(QString configDir = QString());
    ~QtPlatform() override;

    // The window that dialogs are centred over (the main window).
    void setParentWidget(QWidget* parent) { parent_ = parent; }

    Answer messageBox(const MessageBox& box) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    FileDialogResult openFileDialog(const FileDialogRequest& request) override;
    FileDialogResult saveFileDialog(const FileDialogRequest& request) override;
    SettingsStore& settings() override { return store_; }
    void setClipboardText(const QString& text) override;
    bool playSound(const QString& path) override;
    void playSoundSync(const QString& path) override;
    Result<> showHelp(HelpCommand command, int context, const QString& keyword) override;
    void beginWait() override;
    void endWait() override;
    InstanceLock acquireSingleInstance() override;
    void releaseSingleInstance() override;
    int screenWidthTwips() override;
    int screenHeightTwips() override;
    std::unique_ptr<Timer> createTimer(int intervalMs, bool singleShot,
                                       std::function<void()> callback) override;
    bool modalOpen() override;
    PrintDialogResult printDialog(const PrintDialogRequest& request) override;
    DialogResult printerSetupDialog(int helpContext) override;
    Result<std::unique_ptr<PrintSurface>> openPrinter() override;
    FontDialogResult fontDialog(const FontDialogRequest& request) override;

    // The program's own printer, made on first use: the system's default printer, or a PDF
    // file when there is none. The dialogs change only this one, never the system's default.
    QPrinter& printer();

    // Waits (in a local event loop, at most maxMs) until the sound that is playing ends; the
    // program's end sound is heard before the program quits.
    void waitForSound(int maxMs);

    // The lock file that keeps a second copy out (SingleInstanceLock::defaultPath).
    static QString lockFilePath();

    // "desc|pattern|desc|pattern" as Qt name filters ("desc (pattern)"); "*.*" becomes "*".
    static QStringList nameFilters(const QString& filter);

    // Installs the toolkit's own Japanese texts (file dialogs, window menus, the menus of
    // text fields), whatever the desktop's language: the program speaks Japanese
    // throughout. The translator belongs to the application; nullptr when the toolkit's
    // translations are not installed.
    static QTranslator* installToolkitTranslations();

    int waitDepth() const { return waitDepth_; }

private:
    FileDialogResult runFileDialog(const FileDialogRequest& request, bool save);
    bool canPlay(const QString& path) const;

    IniSettingsStore store_;
    QPointer<QWidget> parent_;
    std::unique_ptr<SingleInstanceLock> lock_;
    QSoundEffect* sound_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    int waitDepth_ = 0;
    QSize fileDialogSize_; // the size of the last file dialog, for the next one of the run
};

} // namespace kestrin
