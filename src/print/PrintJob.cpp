// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrintJob.h"

#include "catalogue/CatalogueWindow.h"
#include "frame/Sounds.h"
#include "platform/PrintSurface.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Text.h"

namespace kestrin {

namespace {

// The file name part of a caption: between its first "[" and the first "]" after it; empty
// when the caption has no such pair.
QString bracketed(const QString& caption) {
    const qsizetype open = caption.indexOf(u'[');
    if (open < 0)
        return QString();
    const qsizetype close = caption.indexOf(u']', open + 1);
    if (close < 0)
        return QString();
    return caption.mid(open + 1, close - open - 1);
}

} // namespace

PrintJob::PrintJob(Program& p, PrintSurface& surface, int copies)
    : p_(p), surface_(surface), form_(p.CurrentForm), copies_(std::max(1, copies)) {}

QStringList PrintJob::headerLines(const Program& p, int form) {
    const FormSlot& s = p.forms[form];
    QStringList lines;
    lines << QStringLiteral("ネット名：") + p.nets.name(s.net) + QStringLiteral("        ") +
                 QStringLiteral("ファイル名：") + bracketed(s.caption);
    if (!s.Msg1.isEmpty())
        lines << s.Msg1;
    if (!s.Msg2.isEmpty())
        lines << s.Msg2;
    // The column header as the window shows it: over a result window's command prefix too,
    // so that the printed columns stand under their captions.
    lines << CatalogueHeaderLine(p, form, 2);
    return lines;
}

QString PrintJob::caption() const {
    return QStringLiteral("印刷中 - (%1部目/全%2部)").arg(copy_).arg(copies_);
}

bool PrintJob::load() {
    WaitCursor wait(p_.platform);
    reopen();
    line_ = 0;
    copy_ = 1;
    stopRequest_ = false;
    if (!FormTable::validForm(form_) || !p_.forms[form_].inUse()) {
        end(Ending::Accepted);
        return false;
    }
    // The caption without the sign of unsaved changes.
    QString title = p_.forms[form_].caption;
    while (title.startsWith(u'*'))
        title.remove(0, 1);
    surface_.setTitle(title);
    const QString error = surface_.setFont(p_.settings.PrintFont);
    if (!error.isEmpty()) {
        // Without the font nothing could be printed, and a form whose timer never runs would
        // only wait for the user to stop it.
        surface_.abandon();
        end(Ending::Accepted);
        p_.showWriteFailure(error);
        return false;
    }
    return true;
}

PrintJob::Tick PrintJob::onTick() {
    if (ended())
        return Tick::Closed;
    if (stopRequest_) {
        PlaySoundEvent(p_, PrintStop);
        const Answer a = ask(p_.platform, QStringLiteral("印刷を中止してもよろしいですか？"),
                             Answer::Yes, Icon::Critical);
        if (a == Answer::Yes) {
            // What was printed stays in the ended document.
            QString error = surface_.endDocument();
            const QString finishError = surface_.finish();
            if (error.isEmpty())
                error = finishError;
            close();
            if (!error.isEmpty())
                p_.showWriteFailure(error);
            return Tick::Closed;
        }
        stopRequest_ = false;
        // The step goes on after the question; the user's events get their turn after it.
        const Tick after = onTick();
        return after == Tick::Continue ? Tick::Pause : after;
    }

    const FormSlot& s = p_.forms[form_];
    ++line_;
    if (line_ > s.entryCount()) {
        if (QString error = surface_.endDocument(); !error.isEmpty()) {
            fail(error);
            return Tick::Closed;
        }
        if (copies_ > copy_) {
            line_ = 0;
            ++copy_;
            return Tick::Continue;
        }
        if (QString error = surface_.finish(); !error.isEmpty()) {
            fail(error);
            return Tick::Closed;
        }
        completed_ = true;
        close();
        PlaySoundEvent(p_, PrintEnd);
        return Tick::Closed;
    }
    if (line_ == 1) {
        if (QString error = printHeader(); !error.isEmpty()) {
            fail(error);
            return Tick::Closed;
        }
    }
    if (QString error = surface_.printLine(s.entry(line_)); !error.isEmpty()) {
        fail(error);
        return Tick::Closed;
    }
    const int64_t n = s.entryCount();
    const int percent = percentOf(line_ + n * (copy_ - 1), n * copies_);
    const QString text = QString::number(percent) + u'%';
    if (text != gaugeText_) {
        percent_ = percent;
        gaugeText_ = text;
    }
    return Tick::Continue;
}

QString PrintJob::printHeader() {
    for (const QString& line : headerLines(p_, form_))
        if (QString error = surface_.printLine(line); !error.isEmpty())
            return error;
    return QString();
}

void PrintJob::fail(const QString& error) {
    surface_.abandon();
    close();
    p_.showWriteFailure(error);
}

void PrintJob::close() {
    end(Ending::Accepted);
    stopRequest_ = false;
}

void PrintJob::runToEnd() {
    while (onTick() != Tick::Closed) {
    }
}

} // namespace kestrin
