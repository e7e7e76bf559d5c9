// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kestrin::files {

struct SampleCopies {
    QStringList paths; // every copy there is now, in name order
    QString error;     // the first copy that could not be made, named; empty when none
};

// The user's own copies of the bundled sample catalogues (the *.dat files of the folder
// bundled) in the folder given, made on first use, so that saving one never meets a file of
// the installation. A name that is taken there (a file, a folder, a link, dangling or not) is
// the user's and is never written over. Each copy appears whole or not at all.
SampleCopies userSampleCopies(const QString& bundled, const QString& folder);

} // namespace kestrin::files
