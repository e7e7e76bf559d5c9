// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StructuredOutput.h"

#include "catalogue/CatalogueWindow.h"
#include "cli/ArgumentWalk.h"
#include "cli/CliPlatform.h"
#include "cli/Utf8Writer.h"
#include "program/Program.h"

#include <array>

namespace kestrin::cli {

namespace {

// The buffered size that triggers a write: 1 << 20 is 1,048,576 bytes.
constexpr qsizetype kFlushAt = 1 << 20;

RecordWriter::Format writerFormat(OutputFormat format) {
    return format == OutputFormat::Json ? RecordWriter::Format::Json : RecordWriter::Format::Tsv;
}

} // namespace

// Gives Text when the option is absent. The word must match exactly, so "JSON" in capitals is
// refused.
Result<OutputFormat> takeFormatOption(QStringList& args) {
    OutputFormat format = OutputFormat::Text;
    const Result<> taken =
        takeOption(args, u"--format", QStringLiteral("--format needs a value (text, tsv or json)"),
                   [&format](const QString& word) {
                       if (word == u"text")
                           format = OutputFormat::Text;
                       else if (word == u"tsv")
                           format = OutputFormat::Tsv;
                       else if (word == u"json")
                           format = OutputFormat::Json;
                       else
                           return Result<>::failure(QStringLiteral("unknown format \"") + word +
                                                    QStringLiteral("\" (text, tsv or json)"));
                       return Result<>();
                   });
    if (!taken)
        return Result<OutputFormat>::failure(taken.error());
    return format;
}

// An empty list means the option was not given. A failure of parseRecordFields is passed on with
// its file as well as its message.
Result<std::vector<RecordField>> takeFieldsOption(QStringList& args) {
    std::vector<RecordField> fields;
    const Result<> taken =
        takeOption(args, u"--fields", QStringLiteral("--fields needs a list of field names"),
                   [&fields](const QString& list) {
                       Result<std::vector<RecordField>> parsed = parseRecordFields(list);
                       if (!parsed)
                           return Result<>::failure(parsed.error(), parsed.file());
                       fields = std::move(*parsed);
                       return Result<>();
                   });
    if (!taken)
        return Result<std::vector<RecordField>>::failure(taken.error(), taken.file());
    return fields;
}

// Writes nothing yet. The document start waits for the first add or for finish, and every add
// belongs before finish, which closes the document once.
StructuredOutput::StructuredOutput(OutputFormat format, std::vector<RecordField> fields)
    : format_(format), writer_(writerFormat(format), std::move(fields)) {}

StructuredOutput::~StructuredOutput() {
    finish();
}

// Called by both add and finish, so the start is written once, even for a document without
// windows. The reserve adds a quarter to the limit (1,310,720 bytes in all), because the buffer
// passes kFlushAt before it is emptied.
void StructuredOutput::begin() {
    if (begun_)
        return;
    begun_ = true;
    buffer_.reserve(kFlushAt + (kFlushAt >> 2));
    writer_.appendDocumentStart(buffer_);
}

void StructuredOutput::flushIfFull() {
    if (buffer_.size() < kFlushAt)
        return;
    standardOutput().writeBytes(std::string_view(buffer_.constData(), size_t(buffer_.size())));
    // Unlike assigning a new array, resize(0) keeps the reserved memory for the next batch.
    buffer_.resize(0);
}

void StructuredOutput::add(const Program& p, int form) {
    if (format_ == OutputFormat::Text)
        return;
    begin();
    const FormSlot& s = p.forms[form];
    // A net outside 1 to kNets must not index the net table; such a window gets number 0 and a
    // null net.
    const bool knownNet = s.net >= 1 && s.net <= NetTable::kNets;
    const std::array<QString, 3> header{CatalogueHeaderLine(p, form, 0),
                                        CatalogueHeaderLine(p, form, 1),
                                        CatalogueHeaderLine(p, form, 2)};
    RecordWindow w;
    w.path = s.path;
    w.caption = s.caption;
    w.netNumber = knownNet ? s.net : 0;
    w.net = knownNet ? &p.nets[s.net] : nullptr;
    w.result = s.isResult();
    for (size_t i = 0; i < header.size(); ++i)
        w.header[i] = header[i];
    writer_.appendWindowStart(buffer_, w, windows_ == 0);
    ++windows_;
    // Entries count from 1 but links from 0, so entry 1 takes its source from links[0]. The source
    // stays unset for data windows and for links no longer valid.
    for (int i = 1; i <= s.entryCount(); ++i) {
        RecordEntry e;
        e.text = s.entryView(i);
        e.row = i;
        e.mark = p.forms.shownMark(form, i);
        if (s.isResult() && p.forms.linkValid(form, i)) {
            const SourceLink& l = s.links[size_t(i - 1)];
            e.sourcePath = p.forms[l.form].path;
            e.sourceRow = l.index;
        }
        writer_.appendEntry(buffer_, w, e, i == 1);
        // Checked after each entry rather than each window, so a huge window does not pile up
        // whole in memory.
        flushIfFull();
    }
    writer_.appendWindowEnd(buffer_, w);
}

void StructuredOutput::finish() {
    if (finished_ || format_ == OutputFormat::Text)
        return;
    // Set before anything is written, so the destructor's call after an explicit finish does
    // nothing.
    finished_ = true;
    // Supplies the document start when add never ran; otherwise it returns at once.
    begin();
    writer_.appendDocumentEnd(buffer_, windows_ > 0);
    standardOutput().writeBytes(std::string_view(buffer_.constData(), size_t(buffer_.size())));
    buffer_ = QByteArray();
    standardOutput().flush();
}

} // namespace kestrin::cli
