// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/DialogLogic.h"

#include <QString>
#include <QStringList>

namespace kestrin {

class PrintSurface;
struct Program;

// The logic of the printing progress form frmPrint: one copy after another of the window
// being printed, one line per step, with the form's own gauge and the stop question. The
// form prints the window that was CurrentForm when it opened. Its view runs onTick() from a
// timer and shows caption(), the gauge and the Stop button; the batch front end runs it to
// the end in one go.
class PrintJob : public DialogLogic {
public:
    // What the view does after a step.
    enum class Tick {
        Continue, // another step may follow at once
        Pause,    // a question was answered: give the user's events a turn first
        Closed,   // the form closes
    };

    PrintJob(Program& p, PrintSurface& surface, int copies);

    // The form loads: the first copy, the printing font to the printer. False, after a plain
    // message with the failure's text, when loading failed; the form then closes at once.
    bool load();

    // One timer step: the stop question when a stop was requested, then the next line of the
    // current copy (the header block before the first entry), or the end of the copy.
    Tick onTick();

    // The Stop button, or Esc anywhere in the form: the next step asks.
    void requestStop() { stopRequest_ = true; }

    // Steps until the form closes.
    void runToEnd();

    int form() const { return form_; }
    bool stopRequested() const { return stopRequest_; }
    int line() const { return line_; }
    int copy() const { return copy_; }
    int copies() const { return copies_; }
    // True once the last copy has been printed through (not stopped, not failed).
    bool completed() const { return completed_; }

    // "印刷中 - (k部目/全n部)".
    QString caption() const;
    // The gauge: the percentage its blue box fills, and the text of its two labels.
    int percent() const { return percent_; }
    QString gaugeText() const { return gaugeText_; }

    // The header block of a copy, in order: net and file name, Msg1 and Msg2 when not empty,
    // the column header the window shows.
    static QStringList headerLines(const Program& p, int form);

private:
    void fail(const QString& error);
    void close();
    QString printHeader();

    Program& p_;
    PrintSurface& surface_;
    const int form_;
    int line_ = 0;
    int copy_ = 1;
    int copies_ = 1;
    bool stopRequest_ = false;
    bool completed_ = false;
    int percent_ = 0;
    QString gaugeText_ = QStringLiteral("0%");
};

} // namespace kestrin
