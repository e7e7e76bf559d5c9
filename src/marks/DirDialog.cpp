#include "marks/DirDialog.h"

#include "program/Program.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace kestrin {

DirDialog::DirDialog(Program& p) : p_(p) {}

void DirDialog::load() {
    WaitCursor wait(p_.platform);
    closed = false;
    result.clear();
    drives.clear();
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !drives.contains(v.rootPath()))
            drives << v.rootPath();
    drives.sort();
    QString start = p_.browseFolder;
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::currentPath();
    path = QDir::cleanPath(QFileInfo(start).absoluteFilePath());
    drive = driveOf(path);
}

int DirDialog::driveOf(const QString& folder) const {
    // The volume whose root is the longest prefix of the folder.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives.size(); ++i) {
        const QString& root = drives[i];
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
    p_.browseFolder = path;
    drive = driveOf(path);
}

void DirDialog::onDriveChanged(int index) {
    if (index < 0 || index >= drives.size())
        return;
    const QString root = drives[index];
    const QFileInfo fi(root);
    if (!fi.isDir() || !fi.isReadable() || !QDir(root).isReadable()) {
        p_.platform.messageBox(
            {QStringLiteral("「") + root + QStringLiteral("」\nこのドライブは読み込めません。"),
             Icon::None,
             Buttons::Ok,
             1,
             {}});
        drive = driveOf(path);
        return;
    }
    drive = index;
    onDirChanged(root);
}

void DirDialog::onEnter(const QString& highlighted) {
    const QString h =
        highlighted.isEmpty() ? path : QDir::cleanPath(QFileInfo(highlighted).absoluteFilePath());
    if (h != path)
        onDirChanged(h);
    else
        onOk();
}

QStringList DirDialog::subfolders() const {
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

void DirDialog::onOk() {
    result = path;
    closed = true;
}

void DirDialog::onCancel() {
    result.clear();
    closed = true;
}

QString ChooseOutputFolder(Program& p) {
    DirDialog d(p);
    d.load();
    p.frame().runDirDialog(d);
    return d.closed ? d.result : QString();
}

} // namespace kestrin
