// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Files.h"
#include "program/DialogLogic.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kestrin {

struct Program;

// The output-folder chooser frmDir: a folder list, the path label over it and a list of the
// mounted volumes. It opens where the last browse ended (Program::browseFolder; the process's
// current folder the first time) and never changes the process's current folder.
class DirDialog : public DialogLogic {
public:
    explicit DirDialog(Program& p);

    // The drive list: "/" first, always (a container or a chroot may show no root in its
    // mount table), then the other roots, sorted, each once.
    static QStringList driveList(const QStringList& mountedRoots);
    // Whether a folder is hidden or inside a hidden one (a name beginning with ".").
    static bool insideHiddenFolder(const QString& folder);

    // Where load() takes the mounted roots from; tests give their own.
    std::function<QStringList()> mountedRoots = &files::mountedVolumeRoots;

    void load();
    // The folder list moved to a folder: the label follows, and the next browse starts there.
    void onDirChanged(const QString& folder);
    // The drive list chose a volume (index into drives): the folder list goes to its root.
    // A root that cannot be read is reported and the drive list goes back to the volume of
    // the folder list.
    void onDriveChanged(int index);
    // Enter in the folder list with a highlighted folder: opens it when it is not the current
    // one, otherwise acts as OK.
    void onEnter(const QString& highlighted);
    // OK: the folder the path label shows, whatever the list highlights.
    void onOk() override;
    void onCancel() override; // also Esc and the close box
    // The box "隠しﾃﾞｨﾚｸﾄﾘを表示(&H)"; it has no effect while the open folder is inside a
    // hidden one, where hidden folders always show.
    void onShowHidden(bool on);

    // The subfolders of the current folder, sorted; hidden ones only while they show.
    QStringList subfolders() const;
    // Whether folders whose names begin with "." show in the list, and whether the box that
    // shows them can be changed.
    bool hiddenShown() const { return showHidden || insideHiddenFolder(path); }
    bool hiddenBoxEnabled() const { return !insideHiddenFolder(path); }

    QString caption = QStringLiteral("出力先ﾃﾞｨﾚｸﾄﾘ");
    QString path;            // the folder list's current folder; Label1(1) shows it
    QStringList drives;      // the mounted, ready volume roots
    int drive = -1;          // the selected volume
    QString result;          // the chosen folder; empty when cancelled
    bool showHidden = false; // the box; load() ticks it when the chooser opens in a hidden folder

    static constexpr int kDesignWidth = 3855;
    static constexpr int kDesignHeight = 3150;
    static constexpr int kListExtraHeight = 120; // the folder list is drawn this much taller

private:
    int driveOf(const QString& folder) const;

    Program& p_;
};

// Shows frmDir modally through the frame; the chosen folder, nullopt when cancelled.
std::optional<QString> ChooseOutputFolder(Program& p);

} // namespace kestrin
