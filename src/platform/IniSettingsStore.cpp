// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniSettingsStore.h"

#include "platform/Files.h"
#include "platform/SettingsFileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace kestrin {

namespace {

QString systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

QString cannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("設定ファイル「%1」に書き込めません。\n%2").arg(path, why);
}

// Writes bytes to a fresh private file beside target and renames it over target. Empty on
// success, else the system's reason.
QString replaceFile(const QString& target, const QByteArray& bytes) {
    const QFileInfo info(target);
    const QByteArray dir = QFile::encodeName(info.absolutePath());
    QByteArray temp = dir + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return systemError(errno);
    int err = files::writeAll(fd, bytes) ? 0 : errno;
    if (err == 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        err = errno;
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temp.constData(), QFile::encodeName(target).constData()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.constData());
        return systemError(err);
    }
    return QString();
}

// The temporary files that copies killed while writing left beside target. Only a copy
// holding the file's lock writes one, so to a copy holding it every one is stale.
void removeStaleTemporaries(const QString& target) {
    const QFileInfo info(target);
    QDir dir(info.absolutePath());
    // Matches the names replaceFile() makes: a dot, the file's name, a dot and six characters. The
    // leading dot is why hidden files are listed.
    const QString prefix = u'.' + info.fileName() + u'.';
    const QStringList names = dir.entryList({prefix + QStringLiteral("??????")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        dir.remove(name);
}

// A settings file that others may read is made private; a folder or anything else that is
// not a plain file is left alone.
void makePrivate(const QString& path) {
    // O_NONBLOCK keeps the call from hanging on a named pipe. Checking and changing through one
    // descriptor makes sure that both concern the same file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st {};
    // Touches only the user's own files that grant something to group or others: 0644 & 077 is not
    // 0, and 0644 & 0700 leaves 0600.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0)
        (void)::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
}

// A settings file the user may not write, or made read-only (root may write it all the same;
// the program does not).
bool readOnly(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & 0222) == 0 ||
           ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0;
}

// The lines of a settings file that are no setting, told once: the first few by number.
QString strayLinesNotice(const QString& path, const std::vector<int>& lines) {
    constexpr size_t kNamed = 5;
    QStringList numbers;
    for (size_t i = 0; i < lines.size() && i < kNamed; ++i)
        numbers << QString::number(lines[i]);
    QString which = numbers.join(QStringLiteral("、")) + QStringLiteral("行目");
    // Gives the total, not the remainder: seven lines are told as five numbers followed by 7.
    if (lines.size() > kNamed)
        which += QStringLiteral("など%1行").arg(lines.size());
    return QStringLiteral(
               "設定ファイル「%1」の%2は設定の形（名前=値）になっていないので読み飛ばしました。\n"
               "ほかの設定はそのまま使います。読み飛ばした行もファイルに残します。")
        .arg(path, which);
}

} // namespace

IniSettingsStore::IniSettingsStore(QString configDir, Writes writes)
    : configDir_(std::move(configDir)), writes_(writes) {
    if (configDir_.isEmpty())
        configDir_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Values still pending get a last chance here. An error can no longer be asked for, so whoever
// needs it calls sync() first.
IniSettingsStore::~IniSettingsStore() {
    sync();
}

QString IniSettingsStore::fileName(const QString& application) const {
    return configDir_ + u'/' + application + u'/' + application + QStringLiteral(".ini");
}

IniSettingsStore::Disk IniSettingsStore::readDisk(File& f, IniDocument& doc, QByteArray& bytes) {
    doc = IniDocument();
    bytes.clear();
    const QFileInfo info(f.path);
    if (!info.exists() && !info.isSymLink())
        return Disk::Missing;
    if (info.isDir()) {
        f.unreadable = systemError(EISDIR);
        return Disk::Unreadable;
    }
    QFile in(f.path);
    if (!in.open(QIODevice::ReadOnly)) {
        f.unreadable = in.errorString();
        // A link that points nowhere passes the first test and fails to open; it counts as missing
        // too.
        return in.error() == QFileDevice::OpenError && !info.exists() ? Disk::Missing
                                                                      : Disk::Unreadable;
    }
    bytes = in.readAll();
    // A file read only in part must not be parsed as if it were whole.
    if (in.error() != QFileDevice::NoError) {
        f.unreadable = in.errorString();
        return Disk::Unreadable;
    }
    f.unreadable.clear();
    std::optional<IniDocument> parsed = IniDocument::parse(bytes);
    if (!parsed)
        return Disk::Broken;
    doc = std::move(*parsed);
    return Disk::Read;
}

// Takes the bytes already read, so the copy holds just what was found broken. An earlier ".bad"
// file is replaced.
void IniSettingsStore::backUpBroken(File& f, const QByteArray& bytes) {
    const QString bad = f.path + QStringLiteral(".bad");
    f.backedUp = replaceFile(bad, bytes).isEmpty();
}

// References into the map stay valid when other applications are added. The notices arise only on
// this first load, so later reads do not repeat them.
IniSettingsStore::File& IniSettingsStore::file(const QString& application) {
    auto it = files_.find(application);
    if (it != files_.end())
        return it->second;
    File& f = files_[application];
    f.path = fileName(application);
    QByteArray bytes;
    switch (readDisk(f, f.doc, bytes)) {
    case Disk::Read:
        if (!f.doc.strayLines().empty())
            notices_ << strayLinesNotice(f.path, f.doc.strayLines());
        makePrivate(f.path);
        break;
    case Disk::Missing:
        makePrivate(f.path);
        break;
    case Disk::Unreadable:
        notices_ << QStringLiteral("設定ファイル「%1」を読めません。\n%2\n設定は初期値で始めます。")
                        .arg(f.path, f.unreadable);
        break;
    case Disk::Broken:
        // In KeepInMemory nothing is written, not even the copy; syncFile() makes it up before it
        // replaces the file.
        if (writes_ == Writes::Persist)
            backUpBroken(f, bytes);
        if (f.backedUp)
            notices_ << QStringLiteral(
                            "設定ファイル「%1」は壊れていて読めません。設定は初期値で始めます。\n"
                            "元のファイルは「%2」に残しました。")
                            .arg(f.path, f.path + QStringLiteral(".bad"));
        else
            notices_ << QStringLiteral(
                            "設定ファイル「%1」は壊れていて読めません。設定は初期値で始めます。")
                            .arg(f.path);
        break;
    }
    return f;
}

// A missing key and an empty value both read as an empty string.
QString IniSettingsStore::read(const QString& application, const QString& section,
                               const QString& key) {
    return file(application).doc.value(section, key).value_or(QString());
}

void IniSettingsStore::write(const QString& application, const QString& section, const QString& key,
                             const QString& value) {
    File& f = file(application);
    f.pending[{section, key}] = value;
    f.doc.setValue(section, key, value);
}

QString IniSettingsStore::syncFile(File& f, bool& failed) {
    failed = false;
    if (f.pending.empty() || writes_ == Writes::KeepInMemory) {
        // Only to see what another copy wrote; our own unsaved values stay on top.
        IniDocument fresh;
        QByteArray bytes;
        if (readDisk(f, fresh, bytes) == Disk::Read) {
            for (const auto& [address, value] : f.pending)
                fresh.setValue(address.first, address.second, value);
            f.doc = std::move(fresh);
        }
        return QString();
    }

    failed = true; // until the values are durable
    const QString folder = QFileInfo(f.path).absolutePath();
    if (!QDir().mkpath(folder))
        return cannotWrite(f.path, QStringLiteral("フォルダー「%1」を作れません。").arg(folder));
    SettingsFileLock lock(f.path + QStringLiteral(".lock"));
    switch (lock.lock(lockWaitMs_)) {
    case SettingsFileLock::Outcome::Locked:
        break;
    case SettingsFileLock::Outcome::Busy:
        return cannotWrite(f.path, QStringLiteral("ほかのプログラムが使用中です。"));
    case SettingsFileLock::Outcome::Failed:
        return cannotWrite(f.path, QStringLiteral("ロックファイルを作れません。\n") + lock.error());
    }

    IniDocument base;
    QByteArray onDisk;
    const Disk disk = readDisk(f, base, onDisk);
    if (disk == Disk::Unreadable)
        return cannotWrite(f.path, f.unreadable); // what cannot be read is not written over
    if (disk == Disk::Broken && !f.backedUp) {
        backUpBroken(f, onDisk);
        if (!f.backedUp)
            return cannotWrite(f.path, QStringLiteral("壊れたファイルの控えを作れません。"));
    }
    for (const auto& [address, value] : f.pending)
        base.setValue(address.first, address.second, value);
    const QByteArray bytes = base.toBytes();
    if (disk != Disk::Read || bytes != onDisk) {
        // A link to the settings file is kept: the file it points to is replaced.
        const QFileInfo info(f.path);
        const QString target =
            info.isSymLink() && info.isFile() ? info.canonicalFilePath() : f.path;
        if (readOnly(target)) {
            // Our values stay, over what is on disk, until the run ends.
            f.doc = std::move(base);
            if (std::exchange(f.readOnlyTold, true))
                return QString();
            return QStringLiteral("設定ファイル「%1」は読み取り専用なので書き換えません。\n"
                                  "変えた設定はこの実行のあいだだけ使い、ファイルには残しません。")
                .arg(f.path);
        }
        removeStaleTemporaries(target);
        const QString why = replaceFile(target, bytes);
        if (!why.isEmpty())
            return cannotWrite(f.path, why);
    }
    f.pending.clear();
    f.doc = std::move(base);
    failed = false;
    return QString();
}

void IniSettingsStore::sync() {
    syncError_.clear();
    syncFailed_ = false;
    for (auto& [name, f] : files_) {
        bool failed = false;
        const QString error = syncFile(f, failed);
        if (syncError_.isEmpty())
            syncError_ = error;
        syncFailed_ = syncFailed_ || failed;
    }
}

QString IniSettingsStore::takeLoadNotice() {
    const QString text = notices_.join(QStringLiteral("\n\n"));
    notices_.clear();
    return text;
}

} // namespace kestrin
