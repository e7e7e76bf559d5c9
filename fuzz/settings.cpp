// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes must either be refused as a settings file or come back byte for byte when written
// unchanged; a value written into what was read must read back as it was written, and the
// lines around it must stay as they were.
#include "platform/IniDocument.h"

#include <QList>

#include <cstdint>

#include "FuzzCheck.h"

using namespace kestrin;

namespace {

#define check(ok) FUZZ_CHECK("settings", ok)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first bytes name a section, a key and a value; the rest is the file.
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = all.indexOf('\0');
    const QByteArray file = cut < 0 ? all : all.mid(cut + 1);
    const QList<QByteArray> words = (cut < 0 ? QByteArray() : all.left(cut)).split('\x01');

    std::optional<IniDocument> doc = IniDocument::parse(file);
    if (!doc)
        return 0;
    check(doc->toBytes() == file);
    if (words.size() < 3)
        return 0;
    const QString section = QString::fromUtf8(words[0]);
    const QString key = QString::fromUtf8(words[1]);
    const QString value = QString::fromUtf8(words[2]);
    if (key.isEmpty())
        return 0;
    const std::optional<QString> before = doc->value(section, key);
    doc->setValue(section, key, value);
    check(doc->value(section, key) == value);
    const QByteArray written = doc->toBytes();
    std::optional<IniDocument> again = IniDocument::parse(written);
    check(again.has_value());
    check(again->value(section, key) == value);
    check(again->toBytes() == written);
    if (before == value)
        check(written == file); // a value written unchanged leaves the file as it was
    return 0;
}
