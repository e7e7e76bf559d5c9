// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace kestrin::cli {

// Each subcommand takes the arguments after its name and returns the exit status.
int runShow(const QStringList& args);
int runImport(const QStringList& args);
int runBatch(const QStringList& args);
int runConvertYui(const QStringList& args);
int runConvertPack(const QStringList& args);
int runSearch(const QStringList& args);

} // namespace kestrin::cli
