// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace kestrin {

struct Program;
struct MessageBox;

// Data files are Shift-JIS on disk. One whose bytes show another encoding (a file saved by
// another editor) asks whether to open it converted. Yes: bytes become their CP932 text and
// true comes back, so that the window counts as changed and a save writes Shift-JIS. No, the
// default: bytes stay as read, every byte kept. A Shift-JIS file asks nothing.
bool OfferConvertedOpen(Program& p, const QString& path, QByteArray& bytes);

// OfferConvertedOpen answered without a user, for a command that only reads: gives the
// question it asks (empty for a Shift-JIS file, which asks nothing); with convert, the bytes
// become their CP932 text as a Yes makes them.
QString answerConvertedOpen(const QString& path, QByteArray& bytes, bool convert);

// Whether a message box is that question (a front end without a user answers it itself).
bool isConvertedOpenQuestion(const MessageBox& box);

} // namespace kestrin
