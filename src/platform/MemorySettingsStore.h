// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SettingsStore.h"

#include <map>
#include <tuple>
#include <utility>

namespace kestrin {

// A settings store held in memory: for tests and for the batch front end.
class MemorySettingsStore : public SettingsStore {
public:
    QString read(const QString& application, const QString& section, const QString& key) override {
        auto it = values_.find({application, section, key});
        // A key that was never written gives a null string, which compares equal to a stored empty
        // value; only contains() tells the two apart.
        return it == values_.end() ? QString() : it->second;
    }
    void write(const QString& application, const QString& section, const QString& key,
               const QString& value) override {
        // Writing the same three names again replaces the value, so two such writes add one to
        // size().
        values_[{application, section, key}] = value;
    }
    void sync() override {}
    // The exchange empties the public field, so a caller must set it again before another notice
    // is told.
    QString takeLoadNotice() override { return std::exchange(loadNotice, QString()); }

    bool contains(const QString& application, const QString& section, const QString& key) const {
        return values_.count({application, section, key}) != 0;
    }
    size_t size() const { return values_.size(); }
    // Leaves a waiting loadNotice in place.
    void clear() { values_.clear(); }

    QString loadNotice; // what takeLoadNotice() tells once

private:
    std::map<std::tuple<QString, QString, QString>, QString> values_;
};

} // namespace kestrin
