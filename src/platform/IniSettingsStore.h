#pragma once

#include "platform/SettingsStore.h"

#include <QSettings>

#include <map>
#include <memory>

namespace kestrin {

// The settings store on Linux: one INI file per application in
// $XDG_CONFIG_HOME/<application>/<application>.ini, private to the user (mode 0600).
class IniSettingsStore : public SettingsStore {
public:
    // configDir empty: the user's configuration folder.
    explicit IniSettingsStore(QString configDir = QString());
    ~IniSettingsStore() override;

    QString read(const QString& application, const QString& section,
                 const QString& key) override;
    void write(const QString& application, const QString& section, const QString& key,
               const QString& value) override;
    void sync() override;
    QString syncError() const override { return syncError_; }

    QString fileName(const QString& application) const;

private:
    QSettings& file(const QString& application);

    QString configDir_;
    QString syncError_;
    std::map<QString, std::unique_ptr<QSettings>> files_;
};

} // namespace kestrin
