// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/BatchSession.h"

#include "catalogue/CatalogueWindow.h"
#include "catalogue/LibraryInfoDialog.h"
#include "cli/BatchVerb.h"
#include "cli/Utf8Writer.h"
#include "frame/MenuEnabling.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

namespace kestrin::cli {

// Answers the program's questions, input boxes and save dialogs on behalf of a script, and finds
// and prints its windows. The constructor installs the callbacks that do the answering from queued
// replies and keys, whose last one repeats. countRepeat counts those repeats within a line, and
// past the limit stop() records the reason, silences the platform and tells the frame, so that the
// running command can come to its end. beginLine has to come before a line's work, as it resets
// that count.
BatchSession::BatchSession(std::FILE* out, const char* command)
    : platform(out), p(platform, &frame), out_(out) {
    platform.loadSettings(p);
    p.refuseSavesWithRecoveryCopy = true;
    // Nobody can choose the net of a data file that names none: the file is skipped, and
    // said so, as "show" says it.
    frame.onLibraryInfoDialog = [this, command](LibraryInfoDialog& d) {
        if (stopped())
            return;
        const QByteArray b =
            toOutputUtf8(QStringLiteral("kestrin-cli ") + QString::fromUtf8(command) +
                         QStringLiteral(": ") + p.forms[d.form()].path +
                         QStringLiteral(": skipped: it names no known net (a "
                                        "NetName= line)\n"));
        writeError(std::string_view(b.constData(), size_t(b.size())));
    };
    // These callbacks hold this, so the session must stay at one address while the platform can
    // call them.
    platform.onQuestion = [this](const MessageBox& box) { return answerQuestion(box); };
    platform.onInput = [this](const QString&, const QString&) { return answerInput(); };
    platform.onSave = [this](const FileDialogRequest& r) { return answerSave(r); };
}

void BatchSession::beginLine(int number) {
    line_ = number;
    repeats_ = 0;
    // A save path that its line did not use must not name a file saved by a later line. Replies
    // and keys are kept on purpose.
    savePath_.reset();
}

void BatchSession::setReplies(std::vector<Reply> replies) {
    replies_ = std::move(replies);
    nextReply_ = 0;
}

void BatchSession::setKeys(std::vector<std::optional<QString>> keys) {
    keys_ = std::move(keys);
    nextKey_ = 0;
}

bool BatchSession::countRepeat() {
    // With a limit of 100, the hundredth repeat is still answered and the next one stops the
    // script. Questions and input boxes share the count.
    if (++repeats_ > kRepeatLimit && guardRepeats)
        stop(QStringLiteral("the same question keeps coming"));
    return stopped();
}

void BatchSession::stop(const QString& reason) {
    // The first reason stands. A non-empty reason is also what marks the session as stopped, so
    // stop() must not be given an empty one.
    if (stopped())
        return;
    stopReason_ = reason;
    platform.silent = true;
    frame.scriptStopped = true;
}

Answer BatchSession::answerQuestion(const MessageBox& box) {
    // With no replies set the answer is No, and it counts as a repeat as well.
    Reply r = Reply::No;
    if (nextReply_ < replies_.size()) {
        r = replies_[nextReply_++];
    } else {
        if (!replies_.empty())
            r = replies_.back();
        if (countRepeat())
            return CliPlatform::unanswered(box.buttons);
    }
    // The reply is fitted to the buttons there are: No becomes Cancel in an OkCancel box, and
    // Cancel becomes No in a YesNo box.
    switch (box.buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return r == Reply::Yes ? Answer::Ok : Answer::Cancel;
    case Buttons::YesNo:
        return r == Reply::Yes ? Answer::Yes : Answer::No;
    case Buttons::YesNoCancel:
        break;
    }
    return r == Reply::Yes ? Answer::Yes : r == Reply::No ? Answer::No : Answer::Cancel;
}

std::optional<QString> BatchSession::answerInput() {
    if (nextKey_ < keys_.size())
        return keys_[nextKey_++];
    if (countRepeat())
        return std::nullopt;
    // Keys "a" and "b" answer a, b, b and so on; with no keys set, the box is declined.
    return keys_.empty() ? std::nullopt : keys_.back();
}

FileDialogResult BatchSession::answerSave(const FileDialogRequest& request) {
    if (savePath_) {
        FileDialogResult r{FileDialogResult::Outcome::Chosen, *savePath_};
        // The path serves one dialog: a second save in the same line falls through to the usual
        // choice.
        savePath_.reset();
        return r;
    }
    // A result that has no file yet is not named here (save-as names it): the dialog is
    // cancelled, as a user would cancel it.
    if (!FormTable::validForm(p.CurrentForm) || !p.forms[p.CurrentForm].isData())
        return {};
    const QString name = request.fileName.isEmpty() ? QStringLiteral("_") : request.fileName;
    return {FileDialogResult::Outcome::Chosen,
            freeTarget(QDir::currentPath(), files::safeFileName(name))};
}

QString BatchSession::absolutePath(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString BatchSession::freeTarget(const QString& folder, const QString& name) {
    const QString dir = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!files::nameTaken(dir + name))
        return dir + name;
    // The number takes the place of all that follows the first dot: a taken "a.b.c" becomes "a.1",
    // then "a.2", and a taken "lib" becomes "lib.1".
    const qsizetype dot = name.indexOf(u'.');
    const QString stem = dot >= 0 ? name.left(dot + 1) : name + u'.';
    for (int n = 1;; ++n) {
        const QString candidate = dir + stem + QString::number(n);
        if (!files::nameTaken(candidate))
            return candidate;
    }
}

std::vector<int> BatchSession::openWindows() const {
    std::vector<int> forms;
    for (int f = 1; f <= FormTable::kMaxData; ++f)
        if (p.forms[f].inUse())
            forms.push_back(f);
    // Counting up from the lowest slot is the order window() uses for result:K, so the two must
    // change together.
    for (int f = -FormTable::kMaxResults; f <= -1; ++f)
        if (p.forms[f].inUse())
            forms.push_back(f);
    return forms;
}

int BatchSession::window(const QString& word) const {
    static const QString resultPrefix = QStringLiteral("result:");
    if (word.startsWith(resultPrefix)) {
        bool ok = false;
        const int k = word.mid(resultPrefix.size()).toInt(&ok);
        if (!ok || k < 1)
            throw BatchError{u'"' + word +
                             QStringLiteral("\" is no window: result:K counts from 1")};
        int seen = 0;
        // K counts open windows, not slots: with -25 and -23 in use, result:2 is -23. Closing the
        // first makes -23 result:1.
        for (int f = -FormTable::kMaxResults; f <= -1; ++f)
            if (p.forms[f].inUse() && ++seen == k)
                return f;
        throw BatchError{QStringLiteral("no result window ") + QString::number(k) +
                         QStringLiteral(" is open")};
    }
    if (word.isEmpty())
        throw BatchError{QStringLiteral("an empty word names no window")};
    const QString path = absolutePath(word);
    // Saved files are tried first, so a path that matches one wins over an unsaved file of the
    // same name.
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        const FormSlot& s = p.forms[f];
        if (s.inUse() && !s.path.isEmpty() && !s.path.startsWith(u'*') &&
            files::samePath(s.path, path))
            return f;
    }
    // A new file that was never saved goes by the name it was given (its path, behind the
    // "*" that marks it as not saved yet).
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        const FormSlot& s = p.forms[f];
        if (s.inUse() && s.path.startsWith(u'*') &&
            QStringView(s.path).mid(1).compare(word, Qt::CaseInsensitive) == 0)
            return f;
    }
    throw BatchError{u'"' + word + QStringLiteral("\" is not open")};
}

bool BatchSession::itemEnabled(std::string_view item) {
    // Earlier commands may have changed what is enabled, so the state is worked out again before
    // it is read.
    UpdateMenuState(p);
    return MenuItemEnabled(p, item);
}

void BatchSession::printWindow(int form) {
    const FormSlot& s = p.forms[form];
    // Everything but the mark column comes from the file and may hold anything.
    platform.printShown(QStringView(), s.caption);
    for (int line = 0; line < 3; ++line)
        platform.printShown(QStringView(), CatalogueHeaderLine(p, form, line));
    // Entries are numbered from 1, so the last one is entryCount() itself.
    for (int i = 1; i <= s.entryCount(); ++i) {
        const MarkState m = p.forms.shownMark(form, i);
        const QStringView column = m == MarkState::ExistingMark ? u"* "
                                   : m == MarkState::NewMark    ? u"+ "
                                                                : u"  ";
        platform.printShown(column, s.entryView(i));
    }
}

} // namespace kestrin::cli
