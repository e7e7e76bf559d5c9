// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kestrin {

// The per-user store of text values addressed by application, section and key. A key that
// was never written reads as the empty string.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString& application, const QString& section,
                         const QString& key) = 0;
    virtual void write(const QString& application, const QString& section, const QString& key,
                       const QString& value) = 0;
    // Makes values written by another running copy visible and ours durable.
    virtual void sync() = 0;
    // Why the last sync() could not make every value durable; empty when it could.
    virtual QString syncError() const { return QString(); }
    // Whether the last sync() left values it should have made durable unwritten. It may
    // without syncError() saying anything: what has been said once is not said again.
    virtual bool syncFailed() const { return !syncError().isEmpty(); }
    // What went wrong while the store was first read (a broken or unreadable file), to be
    // told to the user once; empty when nothing did. Clears what it returns.
    virtual QString takeLoadNotice() { return QString(); }
};

} // namespace kestrin
