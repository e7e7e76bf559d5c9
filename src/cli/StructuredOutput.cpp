// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StructuredOutput.h"

#include "catalogue/CatalogueWindow.h"
#include "cli/ArgumentWalk.h"
#include "cli/CliPlatform.h"
#include "program/Program.h"
#include "text/Cp932.h"

#include <algorithm>
#include <array>

namespace kestrin::cli {

namespace {

constexpr qsizetype kFlushAt = 1 << 20;

// The fields in the order they are written, with the net's field each one is cut from
// (0: not a net field).
struct Column {
    const char* name;
    int field;
};
constexpr std::array<Column, 6> kNetColumns{{{"id", IdField},
                                             {"date", DateField},
                                             {"size", SizeField},
                                             {"count", CountField},
                                             {"file_name", FileNameField},
                                             {"data_name", DataNameField}}};

const char* markWord(MarkState m) {
    switch (m) {
    case MarkState::ExistingMark:
        return "existing";
    case MarkState::NewMark:
        return "new";
    case MarkState::Unmarked:
        break;
    }
    return "none";
}

// One entry's values, as the window shows them.
struct EntryValues {
    QString source;
    int sourceNumber = 0;
    std::array<QString, kNetColumns.size()> fields;
    MarkState mark = MarkState::Unmarked;
};

EntryValues entryValues(const Program& p, int form, int i) {
    const FormSlot& s = p.forms[form];
    EntryValues v;
    int net = s.net;
    int offset = 0;
    if (s.isResult()) {
        offset = FormTable::kResultPrefix;
        if (p.forms.linkValid(form, i)) {
            const SourceLink& l = s.links[size_t(i - 1)];
            const FormSlot& src = p.forms[l.form];
            v.source = src.path;
            v.sourceNumber = l.index;
            net = src.net;
        }
    }
    if (net >= 1 && net <= NetTable::kNets) {
        const NetDefinition& d = p.nets[net];
        for (size_t c = 0; c < kNetColumns.size(); ++c)
            v.fields[c] = d.fieldText(s.entry(i), kNetColumns[c].field, offset).trimmed();
    }
    v.mark = p.forms.shownMark(form, i);
    return v;
}

// The text in UTF-8, a placeholder of an unreadable byte as U+FFFD.
QByteArray utf8Of(const QString& text) {
    for (const QChar c : text)
        if (cp932::isPlaceholder(c.unicode()))
            return toOutputUtf8(text);
    return text.toUtf8();
}

void appendJsonOrNull(QByteArray& out, const QString& value) {
    if (value.isEmpty())
        out += "null";
    else
        StructuredOutput::appendJson(out, value);
}

} // namespace

Result<OutputFormat> takeFormatOption(QStringList& args) {
    OutputFormat format = OutputFormat::Text;
    QStringList kept;
    ArgumentWalk walk(args);
    while (walk.next()) {
        if (walk.given() == u"--") {
            kept << walk.given() << walk.rest();
            break;
        }
        if (walk.word() != u"--format") {
            kept << walk.given();
            continue;
        }
        QString word;
        if (!walk.takeValue(word))
            return Result<OutputFormat>::failure(
                QStringLiteral("--format needs a value (text, tsv or json)"));
        if (word == u"text")
            format = OutputFormat::Text;
        else if (word == u"tsv")
            format = OutputFormat::Tsv;
        else if (word == u"json")
            format = OutputFormat::Json;
        else
            return Result<OutputFormat>::failure(QStringLiteral("unknown format \"") + word +
                                                 QStringLiteral("\" (text, tsv or json)"));
    }
    args = kept;
    return format;
}

StructuredOutput::StructuredOutput(std::FILE* out, OutputFormat format)
    : out_(out), format_(format) {}

StructuredOutput::~StructuredOutput() {
    finish();
}

QByteArray StructuredOutput::tsvField(const QString& value) {
    QByteArray bytes = utf8Of(value);
    if (bytes.contains('\t') || bytes.contains('\n') || bytes.contains('\r')) {
        bytes.replace('\t', "\\t");
        bytes.replace('\n', "\\n");
        bytes.replace('\r', "\\r");
    }
    return bytes;
}

void StructuredOutput::appendJson(QByteArray& out, const QString& value) {
    const QByteArray bytes = utf8Of(value);
    out.append('"');
    // Runs of bytes that need no escape go in whole.
    qsizetype from = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(bytes.constData() + from, i - from);
        from = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        }
        }
    }
    out.append(bytes.constData() + from, bytes.size() - from);
    out.append('"');
}

QString StructuredOutput::lineWithEscapes(const QString& line) {
    if (std::none_of(line.begin(), line.end(),
                     [](QChar c) { return cp932::isPlaceholder(c.unicode()); }))
        return line;
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (cp932::isPlaceholder(c.unicode())) {
            const int byte = c.unicode() - 0xDC00;
            out +=
                QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
        } else {
            out += c;
        }
    }
    return out;
}

void StructuredOutput::begin() {
    if (begun_)
        return;
    begun_ = true;
    if (format_ == OutputFormat::Json) {
        buffer_ += '[';
        return;
    }
    if (format_ == OutputFormat::Tsv) {
        buffer_ += "path\tcaption\tnumber\tsource\tsource_number";
        for (const Column& c : kNetColumns)
            buffer_ += QByteArray('\t' + QByteArray(c.name));
        buffer_ += "\tmark\tline\n";
    }
}

void StructuredOutput::flushIfFull() {
    if (buffer_.size() < kFlushAt)
        return;
    std::fwrite(buffer_.constData(), 1, size_t(buffer_.size()), out_);
    buffer_.clear();
}

void StructuredOutput::add(const Program& p, int form) {
    begin();
    const FormSlot& s = p.forms[form];
    if (format_ == OutputFormat::Tsv) {
        const QByteArray head = tsvField(s.path) + '\t' + tsvField(s.caption) + '\t';
        for (int i = 1; i <= s.entryCount(); ++i) {
            const EntryValues v = entryValues(p, form, i);
            buffer_ += head;
            buffer_ += QByteArray::number(i);
            buffer_ += '\t';
            buffer_ += tsvField(v.source);
            buffer_ += '\t';
            if (v.sourceNumber > 0)
                buffer_ += QByteArray::number(v.sourceNumber);
            for (const QString& f : v.fields) {
                buffer_ += '\t';
                buffer_ += tsvField(f);
            }
            buffer_ += '\t';
            buffer_ += markWord(v.mark);
            buffer_ += '\t';
            buffer_ += tsvField(lineWithEscapes(s.entry(i)));
            buffer_ += '\n';
            flushIfFull();
        }
        return;
    }
    if (format_ != OutputFormat::Json)
        return;
    if (windows_ > 0)
        buffer_ += ',';
    ++windows_;
    buffer_ += "\n{\"path\":";
    appendJsonOrNull(buffer_, s.path);
    buffer_ += ",\"caption\":";
    appendJson(buffer_, s.caption);
    buffer_ += ",\"net\":";
    appendJsonOrNull(buffer_, p.nets.name(s.net));
    buffer_ += ",\"header\":[";
    for (int line = 0; line < 3; ++line) {
        if (line > 0)
            buffer_ += ',';
        appendJson(buffer_, CatalogueHeaderLine(p, form, line));
    }
    buffer_ += "],\"entries\":[";
    for (int i = 1; i <= s.entryCount(); ++i) {
        const EntryValues v = entryValues(p, form, i);
        buffer_ += i > 1 ? ",\n" : "\n";
        buffer_ += "{\"number\":" + QByteArray::number(i);
        buffer_ += ",\"source\":";
        appendJsonOrNull(buffer_, v.source);
        buffer_ += ",\"source_number\":";
        buffer_ += v.sourceNumber > 0 ? QByteArray::number(v.sourceNumber) : QByteArray("null");
        for (size_t c = 0; c < kNetColumns.size(); ++c) {
            buffer_ += ",\"";
            buffer_ += kNetColumns[c].name;
            buffer_ += "\":";
            appendJson(buffer_, v.fields[c]);
        }
        buffer_ += ",\"mark\":\"";
        buffer_ += markWord(v.mark);
        buffer_ += "\",\"line\":";
        appendJson(buffer_, lineWithEscapes(s.entry(i)));
        buffer_.append('}');
        flushIfFull();
    }
    buffer_ += "]}";
}

void StructuredOutput::finish() {
    if (finished_ || format_ == OutputFormat::Text)
        return;
    finished_ = true;
    begin();
    if (format_ == OutputFormat::Json)
        buffer_ += windows_ > 0 ? "\n]\n" : "]\n";
    std::fwrite(buffer_.constData(), 1, size_t(buffer_.size()), out_);
    buffer_.clear();
    std::fflush(out_);
}

} // namespace kestrin::cli
