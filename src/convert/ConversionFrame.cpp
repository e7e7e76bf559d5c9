// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/ConversionFrame.h"

#include "catalogue/Opening.h"
#include "frame/Sounds.h"
#include "marks/DirDialog.h"
#include "platform/Files.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Encoding.h"

#include <QDir>
#include <QFileInfo>

namespace kestrin {

// A conversion passes the paths chosen here to RunConversion, which asks for the output folder,
// runs the caller's converter on each input and reports the total. The two naming helpers further
// down give converters their output names.
std::optional<QStringList> ChooseConversionInputs(Program& p, const QString& title, int filterIndex,
                                                  int helpContext) {
    FileDialogRequest request;
    request.title = title;
    request.filter = dataFileFilter();
    request.filterIndex = filterIndex;
    request.initialDir = p.settings.LastDirectory;
    request.multiSelect = true;
    request.mustExist = true;
    request.helpContext = helpContext;
    const std::optional<ChosenFiles> chosen = ChooseFiles(p, request);
    if (!chosen)
        return std::nullopt;
    // Reached only after a choice was made, so a cancelled dialog leaves the remembered folder as
    // it was.
    p.settings.LastDirectory = chosen->folder;
    return chosen->paths;
}

QString ChooseConversionOutput(Program& p, const QStringList& inputs) {
    const std::optional<QString> chosen = ChooseOutputFolder(p);
    if (!chosen)
        return QString();
    const QString& out = *chosen;
    for (const QString& in : inputs) {
        // Inputs may be relative, so each is made absolute before its folder is compared. One
        // match refuses the whole run, before any input is converted.
        if (files::samePath(files::folderPart(QFileInfo(in).absoluteFilePath()), out)) {
            ++p.failedWrites; // nothing is written
            critical(p.platform, QStringLiteral("同じディレクトリには作成できません。"));
            return QString();
        }
    }
    return out;
}

QString baseName(const QString& name) {
    // The first dot counts, not the last: "A.B.TXT" gives "A.". The result ends in a dot, so a
    // number or suffix can be appended directly.
    const qsizetype dot = name.indexOf(u'.');
    return dot >= 0 ? name.left(dot + 1) : name + u'.';
}

int RunConversion(Program& p, const QStringList& paths, int soundEvent, const QString& madeText,
                  const ConvertOneInput& convertOne) {
    QString out = ChooseConversionOutput(p, paths);
    if (out.isEmpty())
        return 0;
    // Converters join folder and name by plain concatenation; a root folder already ends in the
    // slash.
    if (!out.endsWith(u'/'))
        out += u'/';

    int count = 0;
    EncodingNotes notes;
    {
        // Scoped to this block, so the wait is over before the sound and the closing box.
        WaitCursor wait(p.platform);
        p.frame().repaintWindows(); // the chooser has just closed over them
        for (const QString& path : paths)
            count += convertOne(path, out, notes);
    }
    PlaySoundEvent(p, soundEvent);
    inform(p.platform, notes.appendTo(QString::number(count) + madeText));
    return count;
}

QString freeNumberedName(const QString& folder, const QString& name) {
    if (!files::nameTaken(folder + name))
        return name;
    const QString stem = baseName(name);
    // With "LOG.TXT" and "LOG.1" taken, this gives "LOG.2". Nothing is reserved: until the file
    // exists, a second call gives the same name.
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!files::nameTaken(folder + candidate))
            return candidate;
    }
}

} // namespace kestrin
