// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StructuredOutput.h"

#include "catalogue/CatalogueWindow.h"
#include "cli/ArgumentWalk.h"
#include "cli/CliPlatform.h"
#include "program/Program.h"
#include "text/Cp932.h"
#include "text/Text.h"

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

EntryRecord entryValues(const Program& p, int form, int i) {
    const FormSlot& s = p.forms[form];
    EntryRecord v;
    v.number = i;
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
    v.line = s.entryView(i);
    StructuredOutput::cutFields(p.nets, net, v.line, offset, v.fields);
    v.mark = p.forms.shownMark(form, i);
    return v;
}

WindowRecord windowOf(const Program& p, int form) {
    const FormSlot& s = p.forms[form];
    WindowRecord w;
    w.path = s.path;
    w.caption = s.caption;
    w.net = p.nets.name(s.net);
    for (int line = 0; line < 3; ++line)
        w.header[size_t(line)] = CatalogueHeaderLine(p, form, line);
    return w;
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

QString StructuredOutput::lineWithEscapes(QStringView line) {
    if (std::none_of(line.begin(), line.end(),
                     [](QChar c) { return cp932::isPlaceholder(c.unicode()); }))
        return line.toString();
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
    if (format_ == OutputFormat::Tsv)
        appendTsvHeader(buffer_);
}

void StructuredOutput::appendTsvHeader(QByteArray& out) {
    out += "path\tcaption\tnumber\tsource\tsource_number";
    for (const Column& c : kNetColumns)
        out += QByteArray('\t' + QByteArray(c.name));
    out += "\tmark\tline\n";
}

QByteArray StructuredOutput::tsvHead(const WindowRecord& window) {
    return tsvField(window.path) + '\t' + tsvField(window.caption) + '\t';
}

void StructuredOutput::appendTsvEntry(QByteArray& out, const QByteArray& head,
                                      const EntryRecord& v) {
    out += head;
    out += QByteArray::number(v.number);
    out += '\t';
    out += tsvField(v.source);
    out += '\t';
    if (v.sourceNumber > 0)
        out += QByteArray::number(v.sourceNumber);
    for (const QString& f : v.fields) {
        out += '\t';
        out += tsvField(f);
    }
    out += '\t';
    out += markWord(v.mark);
    out += '\t';
    out += tsvField(lineWithEscapes(v.line));
    out += '\n';
}

void StructuredOutput::appendJsonWindowStart(QByteArray& out, const WindowRecord& w) {
    out += "\n{\"path\":";
    appendJsonOrNull(out, w.path);
    out += ",\"caption\":";
    appendJson(out, w.caption);
    out += ",\"net\":";
    appendJsonOrNull(out, w.net);
    out += ",\"header\":[";
    for (size_t line = 0; line < w.header.size(); ++line) {
        if (line > 0)
            out += ',';
        appendJson(out, w.header[line]);
    }
    out += "],\"entries\":[";
}

void StructuredOutput::appendJsonEntry(QByteArray& out, const EntryRecord& v, bool first) {
    out += first ? "\n" : ",\n";
    out += "{\"number\":" + QByteArray::number(v.number);
    out += ",\"source\":";
    appendJsonOrNull(out, v.source);
    out += ",\"source_number\":";
    out += v.sourceNumber > 0 ? QByteArray::number(v.sourceNumber) : QByteArray("null");
    for (size_t c = 0; c < kNetColumns.size(); ++c) {
        out += ",\"";
        out += kNetColumns[c].name;
        out += "\":";
        appendJson(out, v.fields[c]);
    }
    out += ",\"mark\":\"";
    out += markWord(v.mark);
    out += "\",\"line\":";
    appendJson(out, lineWithEscapes(v.line));
    out.append('}');
}

void StructuredOutput::appendJsonWindowEnd(QByteArray& out) {
    out += "]}";
}

void StructuredOutput::cutFields(const NetTable& nets, int net, QStringView entry, int offset,
                                 std::array<QString, 6>& fields) {
    for (size_t c = 0; c < kNetColumns.size(); ++c) {
        fields[c].clear();
        if (net < 1 || net > NetTable::kNets)
            continue;
        const FieldRange& r = nets[net].field(kNetColumns[c].field);
        if (r.start <= 0 || r.length <= 0)
            continue;
        fields[c] = mid(entry, r.start + offset, r.length).trimmed();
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
    const WindowRecord window = windowOf(p, form);
    if (format_ == OutputFormat::Tsv) {
        const QByteArray head = tsvHead(window);
        for (int i = 1; i <= s.entryCount(); ++i) {
            appendTsvEntry(buffer_, head, entryValues(p, form, i));
            flushIfFull();
        }
        return;
    }
    if (format_ != OutputFormat::Json)
        return;
    if (windows_ > 0)
        buffer_ += ',';
    ++windows_;
    appendJsonWindowStart(buffer_, window);
    for (int i = 1; i <= s.entryCount(); ++i) {
        appendJsonEntry(buffer_, entryValues(p, form, i), i == 1);
        flushIfFull();
    }
    appendJsonWindowEnd(buffer_);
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
