// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace kestrin {

// The net a communication log was captured on, by its banner lines: 1 NIFTY-Serve, 2 PC-VAN,
// 3 People, 4 ゆいNET, 5 東京BBS; 0 when no line is a banner (or the file cannot be read).
// Each line is compared with blanks (ASCII and ideographic spaces) removed at both ends; the
// first line that is a banner decides.
int DetectNet(const QString& path);
int detectNetInLog(const QByteArray& bytes);

// The net whose banner the line (already trimmed) is, 0 for none.
int bannerNet(const QString& trimmedLine);

} // namespace kestrin
