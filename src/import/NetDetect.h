// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace kestrin {

class LogSource;

// The net a communication log was captured on, by its banner lines: 1 NIFTY-Serve, 2 PC-VAN,
// 3 People, 4 ゆいNET, 5 東京BBS; 0 when no line is a banner (or the file cannot be read).
// Each line is compared with blanks (ASCII and ideographic spaces) removed at both ends; the
// first line that is a banner decides.
int DetectNet(const QString& path);
// The same over a log's lines, read by a copy of the source from where it stands.
int detectNetInLog(LogSource log);
// The same over a Shift-JIS log's bytes.
int detectNetInLog(const QByteArray& bytes);

// The net whose banner the line (already trimmed) is, 0 for none.
int bannerNet(const QString& trimmedLine);

} // namespace kestrin
