#include "platform/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kestrin {

IniSettingsStore::IniSettingsStore(QString configDir) : configDir_(std::move(configDir)) {
    if (configDir_.isEmpty())
        configDir_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

IniSettingsStore::~IniSettingsStore() { sync(); }

QString IniSettingsStore::fileName(const QString& application) const {
    return configDir_ + u'/' + application + u'/' + application + QStringLiteral(".ini");
}

QSettings& IniSettingsStore::file(const QString& application) {
    auto it = files_.find(application);
    if (it != files_.end())
        return *it->second;
    const QString name = fileName(application);
    QDir().mkpath(QFileInfo(name).absolutePath());
    if (!QFile::exists(name)) {
        QFile f(name);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto settings = std::make_unique<QSettings>(name, QSettings::IniFormat);
    return *files_.emplace(application, std::move(settings)).first->second;
}

QString IniSettingsStore::read(const QString& application, const QString& section,
                               const QString& key) {
    QSettings& s = file(application);
    return s.value(section + u'/' + key).toString();
}

void IniSettingsStore::write(const QString& application, const QString& section,
                             const QString& key, const QString& value) {
    QSettings& s = file(application);
    s.setValue(section + u'/' + key, value);
}

void IniSettingsStore::sync() {
    syncError_.clear();
    for (auto& [name, s] : files_) {
        s->sync();
        if (s->status() != QSettings::NoError && syncError_.isEmpty())
            syncError_ = QStringLiteral("設定ファイル「%1」に書き込めません。").arg(fileName(name));
        QFile::setPermissions(fileName(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

} // namespace kestrin
