// SPDX-License-Identifier: GPL-3.0-or-later
#include "marks/MacroDialog.h"

#include "frame/Sounds.h"
#include "frame/StatusBar.h"
#include "marks/DirDialog.h"
#include "platform/Files.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Cp932.h"
#include "text/Text.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

const char16_t kMiddleDot = u'･';

// The sign and digits a number starts with, before its first other character (blanks
// ignored as NumericValue ignores them), without leading zeros.
QString leadingDigits(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && numericBlank(text[i]))
        ++i;
    QString sign;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        sign = text[i++] == u'-' ? QStringLiteral("-") : QString();
    QString digits;
    for (; i < n && (numericBlank(text[i]) || (text[i] >= u'0' && text[i] <= u'9')); ++i)
        if (!numericBlank(text[i]) && !(digits.isEmpty() && text[i] == u'0'))
            digits += text[i];
    return digits.isEmpty() ? QStringLiteral("0") : sign + digits;
}

// The item number in plain decimal. A value that no whole number holds (an exponent such
// as "1E309" or "1E99") is written as the digits the entry starts with, never as INF.
QString itemNumber(QStringView text) {
    constexpr double kWholeLimit = 9.2233720368547758e18; // 2^63
    const double v = NumericValue(text);
    if (!std::isfinite(v) || std::fabs(v) >= kWholeLimit)
        return leadingDigits(text);
    if (v == std::floor(v))
        return QString::number(qint64(v)); // -0 reads 0
    return QString::number(v, 'g', 15).toUpper();
}

QString defaultMacroDir(const Program& p) {
    QString folder = p.programFolder.isEmpty() ? files::programFolder() : p.programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("DOWNDATA");
}

} // namespace

QString downloadItemNumber(const QString& entry, int net) {
    const QStringView first = QStringView(entry).left(5);
    qsizetype start = 0;
    if (net == 5) {
        while (start < first.size() && first[start] == kMiddleDot)
            ++start;
        if (start == first.size())
            start = 0; // all five are dots: read from the first character
    }
    return itemNumber(first.mid(start));
}

QString downloadListLine(const FormSlot& s) {
    if (!s.isData() || s.newMarks <= 0)
        return QString();
    QString line = s.Command + u' ';
    bool first = true;
    const int n = s.entryCount();
    for (int i = 1; i <= n; ++i) {
        if (s.marks[size_t(i - 1)] != MarkState::NewMark)
            continue;
        if (!first)
            line += u',';
        line += downloadItemNumber(s.entry(i), s.net);
        first = false;
    }
    return line;
}

QByteArray DownloadListBytes(const Program& p, int net) {
    QByteArray out;
    cp932::encodeAppend(QStringLiteral("[AUTOMATE.MAC ") + p.nets.name(net) + u']', out);
    out += "\r\n";
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        const FormSlot& s = p.forms[f];
        if (!s.inUse() || s.net != net || s.newMarks <= 0)
            continue;
        cp932::encodeAppend(downloadListLine(s), out);
        out += "\r\n";
    }
    return out;
}

MacroDialog::MacroDialog(Program& p) : p_(p) {}

void MacroDialog::load(const QDate& today) {
    WaitCursor wait(p_.platform);
    reopen();
    written = false;
    dir = p_.settings.MacroDir.isEmpty() ? defaultMacroDir(p_) : p_.settings.MacroDir;

    newMarks.fill(0);
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        const FormSlot& s = p_.forms[f];
        if (s.inUse() && s.net >= 1 && s.net <= kNets)
            newMarks[size_t(s.net - 1)] += s.newMarks;
    }

    const QString stem = today.toString(QStringLiteral("yyMMdd"));
    static const char* const prefixes[kNets] = {"NI", "PC", "PE", "YU", "TK"};
    for (int i = 0; i < kNets; ++i) {
        const size_t k = size_t(i);
        fileNames[k] = QLatin1String(prefixes[i]) + stem + QStringLiteral(".DAT");
        const QString name = p_.nets.name(i + 1);
        // A net the user has left without a name has no list: its files have nowhere to go.
        if (name.isEmpty())
            newMarks[k] = 0;
        const bool any = newMarks[k] != 0;
        checkCaptions[k] = checkCaption(name, newMarks[k]);
        checked[k] = checkEnabled[k] = fileEnabled[k] = any;
    }
    updateOk();
}

QString MacroDialog::checkCaption(const QString& netName, int64_t newMarks) {
    return newMarks != 0
               ? netName + QStringLiteral(" (") + QString::number(newMarks) + QStringLiteral("個)")
               : netName + QStringLiteral(" (なし)");
}

void MacroDialog::updateOk() {
    bool anyNet = false;
    for (int i = 0; i < kNets; ++i)
        anyNet = anyNet || (checked[size_t(i)] && !fileNames[size_t(i)].isEmpty());
    okEnabled = anyNet && dir.startsWith(u'/');
}

void MacroDialog::onCheck(int net, bool on) {
    if (net < 0 || net >= kNets || !checkEnabled[size_t(net)])
        return;
    checked[size_t(net)] = on;
    updateOk();
}

void MacroDialog::onFileName(int net, const QString& text) {
    if (net < 0 || net >= kNets)
        return;
    fileNames[size_t(net)] = text;
    updateOk();
}

void MacroDialog::onDir(const QString& text) {
    dir = text;
    updateOk();
}

void MacroDialog::onBrowse() {
    if (const std::optional<QString> chosen = ChooseOutputFolder(p_))
        onDir(*chosen);
}

void MacroDialog::onOk() {
    written = false;
    updateOk();
    if (!okEnabled)
        return;

    // The folder: without its trailing "/" (except the root), absolute, existing. The
    // program's own DOWNDATA folder is made when it is missing.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    // A folder refused is a list not written, as a write that failed is.
    if (!dir.startsWith(u'/')) {
        ++p_.failedWrites;
        critical(p_.platform, QStringLiteral("出力先ﾃﾞｨﾚｸﾄﾘが不正です。"));
        return;
    }
    if (!files::folderExists(dir) && files::samePath(dir, defaultMacroDir(p_)))
        QDir().mkpath(dir);
    if (!files::folderExists(dir)) {
        ++p_.failedWrites;
        critical(p_.platform, QStringLiteral("出力先ﾃﾞｨﾚｸﾄﾘが存在しません。"));
        return;
    }

    WaitCursor wait(p_.platform);
    const QString out = dir.endsWith(u'/') ? dir : dir + u'/';

    // Every question first: a No leaves every list as it was.
    for (int i = 0; i < kNets; ++i) {
        const size_t k = size_t(i);
        if (!checked[k] || fileNames[k].isEmpty())
            continue;
        const QString path = out + fileNames[k];
        // A symbolic link whose file is missing is a name taken too: it is replaced by the
        // list only when the user agrees.
        if (!files::exists(path) && !files::danglingLink(path))
            continue;
        if (!agreeToReplace(p_.platform, path))
            return;
    }

    QString pending;
    QStringList made; // the lists written so far
    for (int i = 0; i < kNets; ++i) {
        const size_t k = size_t(i);
        if (!checked[k])
            continue;
        const QString path = out + fileNames[k];
        QString error;
        if (fileNames[k].isEmpty())
            error = QStringLiteral("ファイル名がありません。");
        else if (std::any_of(made.cbegin(), made.cend(),
                             [&](const QString& w) { return files::samePath(w, path); }))
            error = QStringLiteral("ファイルは既に開かれています。"); // an earlier net's list
        else if (const Result<> written =
                     files::writeAtomically(path, DownloadListBytes(p_, i + 1));
                 !written)
            error = written.error();
        if (error.isEmpty())
            made << path;
        if (!error.isEmpty() && pending.isEmpty())
            pending = u'「' + path + QStringLiteral("」\n") + error;
    }
    if (!pending.isEmpty()) {
        p_.showWriteFailure(pending);
        return;
    }
    // Without the sound the hint line says that the lists are written: the dialog just closes.
    if (!PlaySoundEvent(p_, DownList))
        ShowStatusHint(p_, QStringLiteral("ダウンロードリストを作成しました。"));
    p_.settings.MacroDir = dir;
    written = true;
    end(Ending::Accepted);
}

void MacroDialog::onCancel() {
    end(Ending::Cancelled);
}

} // namespace kestrin
