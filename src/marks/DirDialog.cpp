// SPDX-License-Identifier: GPL-3.0-or-later
#include "marks/DirDialog.h"

#include "program/Messages.h"
#include "program/Program.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kestrin {

// Keeps the state behind the folder chooser, where path is the current folder and the other values
// follow it. load() must run first, as it fills the drive list that driveOf() searches. Later
// moves go through onDirChanged(), which updates path, the remembered browse folder and the
// selected drive together. result is filled only by onOk(), and ChooseOutputFolder() runs the
// whole cycle.
DirDialog::DirDialog(Program& p) : p_(p) {}

void DirDialog::load() {
    WaitCursor wait(p_.platform);
    reopen();
    result.clear();
    drives = driveList(mountedRoots ? mountedRoots() : QStringList());
    QString start = p_.browseFolder;
    // The remembered folder may have been removed since the last browse.
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::currentPath();
    path = QDir::cleanPath(QFileInfo(start).absoluteFilePath());
    drive = driveOf(path);
    showHidden = insideHiddenFolder(path);
}

QStringList DirDialog::driveList(const QStringList& mountedRoots) {
    QStringList others;
    for (const QString& root : mountedRoots) {
        // Dropping the trailing slash makes "/mnt/a/" and "/mnt/a" one entry. A lone "/" keeps its
        // slash and is then skipped, because it is put first below.
        const QString r = root.size() > 1 && root.endsWith(u'/') ? root.chopped(1) : root;
        if (r.startsWith(u'/') && r != u"/" && !others.contains(r))
            others << r;
    }
    others.sort();
    return QStringList{QStringLiteral("/")} + others;
}

bool DirDialog::insideHiddenFolder(const QString& folder) {
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    return std::any_of(parts.cbegin(), parts.cend(), [](const QString& part) {
        return part.startsWith(u'.') && part != u"." && part != u"..";
    });
}

void DirDialog::onShowHidden(bool on) {
    showHidden = on;
}

int DirDialog::driveOf(const QString& folder) const {
    // The volume whose root is the longest prefix of the folder.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives.size(); ++i) {
        const QString& root = drives[i];
        // The added slash stops a match in the middle of a name: with "/", "/mnt" and "/mnt/a" in
        // the list, "/mnt/ab" belongs to "/mnt".
        const bool inside = root == u"/" || folder == root || folder.startsWith(root + u'/');
        if (inside && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

void DirDialog::onDirChanged(const QString& folder) {
    if (folder.isEmpty())
        return;
    path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Stored at every move, so the next browse starts here even if this one is cancelled.
    p_.browseFolder = path;
    drive = driveOf(path);
}

void DirDialog::onDriveChanged(int index) {
    if (index < 0 || index >= drives.size())
        return;
    const QString root = drives[index];
    const QFileInfo fi(root);
    if (!fi.isDir() || !fi.isReadable() || !QDir(root).isReadable()) {
        say(p_.platform,
            QStringLiteral("「") + root + QStringLiteral("」\nこのドライブは読み込めません。"));
        // path has not changed, so this selects the volume of the folder still open.
        drive = driveOf(path);
        return;
    }
    drive = index;
    onDirChanged(root);
}

void DirDialog::onEnter(const QString& highlighted) {
    const QString h =
        highlighted.isEmpty() ? path : QDir::cleanPath(QFileInfo(highlighted).absoluteFilePath());
    // Both sides are absolute and cleaned, so another spelling of the open folder, such as one
    // with a trailing slash, counts as OK.
    if (h != path)
        onDirChanged(h);
    else
        onOk();
}

QStringList DirDialog::subfolders() const {
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    // Asks hiddenShown() rather than the box alone, since inside a hidden folder the box does not
    // decide.
    if (hiddenShown())
        filters |= QDir::Hidden;
    return QDir(path).entryList(filters, QDir::Name);
}

void DirDialog::onOk() {
    result = path;
    end(Ending::Accepted);
}

void DirDialog::onCancel() {
    result.clear();
    end(Ending::Cancelled);
}

std::optional<QString> ChooseOutputFolder(Program& p) {
    DirDialog d(p);
    d.load();
    p.frame().runDialog(d);
    if (!d.accepted() || d.result.isEmpty())
        return std::nullopt;
    return d.result;
}

} // namespace kestrin
