#pragma once

#include <QString>
#include <QStringList>

namespace kestrin {

struct Program;

// The output-folder chooser frmDir: a folder list, the path label over it and a list of the
// mounted volumes. It opens where the last browse ended (Program::browseFolder; the process's
// current folder the first time) and never changes the process's current folder.
class DirDialog {
public:
    explicit DirDialog(Program& p);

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
    void onOk();
    void onCancel(); // also Esc and the close box

    // The subfolders of the current folder, sorted, without hidden ones.
    QStringList subfolders() const;

    QString caption = QStringLiteral("出力先ﾃﾞｨﾚｸﾄﾘ");
    QString path;       // the folder list's current folder; Label1(1) shows it
    QStringList drives; // the mounted, ready volume roots
    int drive = -1;     // the selected volume
    QString result;     // the chosen folder; empty when cancelled
    bool closed = false;

    static constexpr int kDesignWidth = 3855;
    static constexpr int kDesignHeight = 3150;
    static constexpr int kListExtraHeight = 120; // the folder list is drawn this much taller

private:
    int driveOf(const QString& folder) const;

    Program& p_;
};

// Shows frmDir modally through the frame; the chosen folder, empty when cancelled.
QString ChooseOutputFolder(Program& p);

} // namespace kestrin
