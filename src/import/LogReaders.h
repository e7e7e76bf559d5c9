// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kestrin {

struct Program;
struct ImportContext;
class LogSource;

// The four log readers. Each reads its log from the first line to the end, follows the net's
// menus to the library listings, merges every entry line into the library's data file and
// drives the status bar gauge. LogNif and friends read the file named by the context; the
// Read*Log forms read a log already in memory.
void LogNif(Program& p, ImportContext& ctx); // NIFTY-Serve
void LogPcv(Program& p, ImportContext& ctx); // PC-VAN
void LogYui(Program& p, ImportContext& ctx); // ゆいNET
void LogTky(Program& p, ImportContext& ctx); // 東京BBS

void ReadNiftyLog(Program& p, ImportContext& ctx, LogSource& log);
void ReadPcVanLog(Program& p, ImportContext& ctx, LogSource& log);
void ReadYuiNetLog(Program& p, ImportContext& ctx, LogSource& log);
void ReadTokyoBbsLog(Program& p, ImportContext& ctx, LogSource& log);

// The file name proposed for a new PC-VAN library: the command path's first word (at most
// eight characters), ".", and up to three characters of the rest of the path without its
// last component, "/" removed. ABC/5/2 gives ABC.5, ABC/5/3/2 ABC.53.
QString pcVanSuggestedName(const QString& commandPath);

} // namespace kestrin
