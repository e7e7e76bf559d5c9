// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

namespace kestrin {

struct Program;
struct MessageBox;

// Data files are Shift-JIS on disk. One whose bytes show another encoding (a file saved by
// another editor) asks whether to open it converted. Yes: bytes become their CP932 text and
// true comes back, so that the window counts as changed and a save writes Shift-JIS. No, the
// default: bytes stay as read, every byte kept. A Shift-JIS file asks nothing.
bool OfferConvertedOpen(Program& p, const QString& path, QByteArray& bytes);

// The question OfferConvertedOpen asks about the bytes of the file at path; empty for a
// Shift-JIS file, which asks nothing.
QString convertedOpenQuestion(const QString& path, std::string_view bytes);

// Whether a message box is that question (a front end without a user answers it itself).
bool isConvertedOpenQuestion(const MessageBox& box);

} // namespace kestrin
