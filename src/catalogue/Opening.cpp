// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Opening.h"

#include "catalogue/CatalogueWindow.h"
#include "catalogue/ConvertedOpen.h"
#include "catalogue/DataFile.h"
#include "catalogue/LibraryInfoDialog.h"
#include "catalogue/Saving.h"
#include "frame/MenuEnabling.h"
#include "frame/RecentFiles.h"
#include "frame/Sounds.h"
#include "frame/StatusBar.h"
#include "platform/FileSelection.h"
#include "platform/Files.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Cp932.h"
#include "text/Text.h"

#include <QHash>

#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace kestrin {

QString dataFileFilter() {
    // The order matters: kAllFilesFilter counts these pairs from 1, so "*.*" must stay the sixth.
    return QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.TXT)|*.txt|ﾄﾞｷｭﾒﾝﾄﾌｧｲﾙ(*.DOC)|*.doc|ﾃﾞｰﾀﾌｧｲﾙ(*.DAT)|*.dat|"
                          "ﾛｸﾞﾌｧｲﾙ(*.LOG)|*.log|環境ﾌｧｲﾙ(*.INI)|*.ini|すべてのﾌｧｲﾙ (*.*)|*.*|"
                          "消去ﾌｧｲﾙ(KQ*.DAT)|kq*.dat");
}

OpeningRequest::OpeningRequest(Program& p) : p_(p) {
    p_.frame().beginOpening();
    if (!p_.temporarySweep) {
        sweep_ = std::make_unique<files::StaleTemporarySweep>();
        p_.temporarySweep = sweep_.get();
    }
}

OpeningRequest::~OpeningRequest() {
    if (sweep_)
        p_.temporarySweep = nullptr;
    p_.frame().endOpening();
}

std::optional<ChosenFiles> ChooseFiles(Program& p, const FileDialogRequest& request) {
    const FileDialogResult r = p.platform.openFileDialog(request);
    if (r.cancelled())
        return std::nullopt;
    if (!r.chosen()) {
        say(p.platform, r.text);
        return std::nullopt;
    }
    ChosenFiles chosen{.text = r.text, .folder = {}, .paths = {}};
    if (const std::optional<FileSelection> several = FileSelection::split(r.text)) {
        chosen.folder = several->folder;
        chosen.paths = several->paths;
    } else {
        chosen.folder = files::folderPart(r.text);
        chosen.paths << r.text;
    }
    if (chosen.paths.isEmpty())
        return std::nullopt;
    return chosen;
}

void OpenCommand(Program& p) {
    if (p.forms.OpenDataCount >= FormTable::kMaxData) {
        ShowLimitNotice(p, DataWindowLimit);
        return;
    }
    FileDialogRequest request;
    request.filter = dataFileFilter();
    request.filterIndex = kAllFilesFilter;
    request.initialDir = p.settings.LastDirectory;
    request.multiSelect = true;
    request.mustExist = true;
    request.acceptPattern = true;
    // OpenFiles remembers the folder, and the request itself among the recent files.
    if (const std::optional<ChosenFiles> chosen = ChooseFiles(p, request))
        OpenFiles(p, chosen->text);
}

namespace {

void openPath(Program& p, const QString& path) {
    if (files::exists(path)) {
        LoadDataFile(p, path);
        return;
    }
    PlaySoundEvent(p, SearchEnd);
    critical(p.platform, u'「' + path + QStringLiteral("」\nファイルが見つかりません。"));
}

} // namespace

void OpenFiles(Program& p, const QString& request, OpenedPath kind) {
    WaitCursor wait(p.platform);
    const OpeningRequest opening(p);
    QString pending;
    p.loadCount = 0;
    p.stopFlag = false;

    if (const std::optional<FileSelection> several = FileSelection::split(request)) {
        if (!several->folder.isEmpty())
            p.settings.LastDirectory = several->folder;
        for (const QString& path : several->paths) {
            if (p.stopFlag)
                break;
            openPath(p, path);
        }
    } else {
        const qsizetype slash = request.lastIndexOf(u'/');
        if (slash > 0)
            p.settings.LastDirectory = request.left(slash);
        else if (slash == 0)
            p.settings.LastDirectory = QStringLiteral("/");
        const QString name = files::fileNamePart(request);
        if (kind == OpenedPath::Typed && files::typedPattern(request)) {
            const QString folder = slash >= 0 ? files::folderPart(request) : QStringLiteral(".");
            if (!files::folderExists(folder)) {
                pending = u'「' + folder + QStringLiteral("」\n") +
                          QString::fromLocal8Bit(std::strerror(ENOENT));
            } else {
                const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
                for (const QString& match : files::matchingFiles(folder, name)) {
                    if (p.stopFlag)
                        break;
                    LoadDataFile(p, prefix + match);
                }
            }
        } else {
            openPath(p, request);
        }
    }

    if (p.loadCount > 0) {
        if (!p.closingFlag && !p.settings.options.OpenFileMemory)
            AddRecentFile(p, request);
        UpdateMenuState(p);
    }
    p.stopFlag = false;
    p.showPendingError(pending);
}

void LinkResultEntries(Program& p, int resultForm) {
    FormSlot& r = p.forms[resultForm];
    const int n = r.entryCount();
    // Done before the early return, so that an empty result drops its old links too.
    r.links.assign(size_t(n), SourceLink{});
    if (n == 0)
        return;

    // The result entries by their source text; entries with the same text share a chain.
    QHash<QStringView, int> head;
    // The keys are views into the slots' text, not copies, so no entry may change while head is in
    // use.
    head.reserve(n);
    std::vector<int> next(size_t(n) + 1, 0);
    // Entries count from 1, and 0 ends a chain. Going downwards puts the lowest number at the
    // head: if entries 2 and 5 share a text, head becomes 5, then 2, with next[2] = 5 and next[5]
    // = 0. A match at slot 3, entry 7 then sets links[1] and links[4] to {3, 7}.
    for (int i = n; i >= 1; --i) {
        const QStringView e = r.entryView(i);
        const QStringView key = e.mid(std::min<qsizetype>(FormTable::kResultPrefix, e.size()));
        int& h = head[key];
        next[size_t(i)] = h;
        h = i;
    }

    // One pass over the data files in slot and entry order; the first entry that matches a
    // key takes all the result entries of that key.
    for (int f = 1; f <= FormTable::kMaxData && !head.isEmpty(); ++f) {
        const FormSlot& s = p.forms[f];
        if (!s.inUse())
            continue;
        for (int j = 1; j <= s.entryCount(); ++j) {
            auto it = head.find(s.entryView(j));
            if (it == head.end())
                continue;
            for (int i = it.value(); i != 0; i = next[size_t(i)])
                r.links[size_t(i - 1)] = SourceLink{int16_t(f), int16_t(j)};
            // Without the key, a later entry with the same text finds nothing, so the first match
            // stands.
            head.erase(it);
            if (head.isEmpty())
                break;
        }
    }
}

namespace {

// What is asked before a file is read: a refused or questionable extension, a file that is
// open already, a save of it that was cut off. False when it is not to be opened.
bool mayOpen(Program& p, const QString& path) {
    const ExtensionCheck ext = classifyExtension(path);
    if (ext.kind == ExtensionCheck::Kind::Refused) {
        critical(p.platform, path + QStringLiteral("\n拡張子が「") + upper(ext.extension.mid(1)) +
                                 QStringLiteral("」のファイルは開けません。"));
        return false;
    }
    if (ext.kind == ExtensionCheck::Kind::Questionable) {
        const Answer a =
            ask(p.platform,
                path + u'\n' + ext.kindText + QStringLiteral("の可能性があります。開きますか？"),
                Answer::No);
        if (a != Answer::Yes)
            return false;
    }

    // Resolving both paths through their links for every open file adds up over fifty: a
    // file that is plainly another one (by device and inode) is passed over first.
    const std::optional<files::FileIdentity> identity = files::fileIdentity(path);
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        const FormSlot& s = p.forms[f];
        if (!s.inUse() || s.path.isEmpty() || s.path.startsWith(u'*'))
            continue;
        if (identity) {
            const std::optional<files::FileIdentity> other = files::fileIdentity(s.path);
            if (other && *other != *identity)
                continue;
        }
        if (!files::samePath(s.path, path))
            continue;
        const Answer a =
            ask(p.platform,
                u'「' + path + QStringLiteral("」は既に開かれています。\nもう一つ開きますか？"),
                Answer::No);
        if (a != Answer::Yes)
            return false;
        break;
    }
    return RecoverUnfinishedSave(p, path);
}

// A free slot of the kind, made current and reset; 0 (and the limit said, the request
// stopped) when the windows of that kind are all in use.
int takeSlot(Program& p, bool result) {
    int form = 0;
    if (result)
        form = p.forms.OpenResultCount >= FormTable::kMaxResults ? 0 : p.forms.freeResultSlot();
    else
        form = p.forms.OpenDataCount >= FormTable::kMaxData ? 0 : p.forms.freeDataSlot();
    if (form == 0) {
        ShowLimitNotice(p, result ? ResultWindowLimit : DataWindowLimit);
        p.stopFlag = true;
        return 0;
    }
    p.CurrentForm = form;
    p.forms.resetForLoad(form);
    return form;
}

// The loaded slot gets its net (asked for when the file names none), its caption and its
// window. False when the slot was let go.
bool placeWindow(Program& p, int form, const QString& path, bool converted) {
    FormSlot& slot = p.forms[form];
    slot.path = path;
    p.NetSetDone = false;
    const QString fileName = upper(files::fileNamePart(path));

    if (slot.net == 0) {
        slot.caption = QStringLiteral(" [") + fileName + u']';
        LibraryInfoDialog dialog(p);
        dialog.load();
        p.frame().runDialog(dialog);
        if (slot.net == 0) {
            p.forms.freeSlot(form);
            ++p.loadCount;
            return false;
        }
    }

    if (slot.isResult()) {
        ++p.forms.OpenResultCount;
        LinkResultEntries(p, form);
        slot.caption = p.nets.name(slot.net) + QStringLiteral(" [検索結果]");
        slot.columnCaption = p.nets[slot.net].columnCaption;
    } else {
        ++p.forms.OpenDataCount;
        NormaliseOrder(p.forms, form);
        slot.caption = p.nets.name(slot.net) + QStringLiteral(" [") + fileName + u']';
    }

    if (!CreateCatalogueWindowOrSay(p, form)) {
        CloseWindow(p, form);
        p.stopFlag = true;
        return false;
    }

    slot.topEntry = 1;
    slot.caretRow = 0;
    if (p.NetSetDone || converted)
        slot.changed = true;
    p.frame().catalogueChanged(form);
    return true;
}

} // namespace

void LoadDataFile(Program& p, const QString& path) {
    if (!mayOpen(p, path))
        return;

    // Memory that runs out while the file is read is said, and the file is not opened: the
    // slot it had taken is let go, and the request stops there as at a limit.
    int form = 0;
    bool converted = false;
    bool gauge = false;
    try {
        // The file is read once; a file that cannot be read takes no slot.
        Result<QByteArray> bytes = files::readAll(path);
        if (!bytes) {
            QString pending = bytes.message();
            p.showPendingError(pending);
            return;
        }
        if (const qsizetype line =
                overlongLine(std::string_view(bytes->constData(), size_t(bytes->size())))) {
            critical(p.platform, overlongLineText(path, line));
            return;
        }
        converted = OfferConvertedOpen(p, path, *bytes);
        form = takeSlot(p, isSearchResultMarker(cp932::decode(files::firstLineOf(*bytes))));
        if (form == 0)
            return;

        BeginGauge(p);
        gauge = true;
        const DataFileReadResult read = readDataFile(
            p.forms, p.nets, form, *bytes, [&p](int percent) { UpdateGauge(p, percent); });
        *bytes = QByteArray();
        if (read.entryLimitHit) {
            ShowLimitNotice(p, EntryLimit);
            p.forms[form].cutFrom = path;
        }
        EndGauge(p);
        gauge = false;
    } catch (const std::bad_alloc&) {
        if (gauge)
            EndGauge(p);
        if (form != 0)
            p.forms.freeSlot(form);
        p.stopFlag = true;
        critical(p.platform, outOfMemoryText(path));
        return;
    }

    if (placeWindow(p, form, path, converted))
        ++p.loadCount;
}

} // namespace kestrin
