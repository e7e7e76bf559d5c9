// SPDX-License-Identifier: GPL-3.0-or-later
// The search verb of a batch script.

#include "cli/BatchSession.h"
#include "cli/BatchVerb.h"
#include "cli/SearchInput.h"

#include "program/NetTable.h"

namespace kestrin::cli {

namespace {

const char kSynopsis[] = "search name|id|file TEXT... [all] | search date from|to YY/MM/DD | "
                         "search size|count min|max N";

// Throws on every path, so parseSearch needs no return after a call. Its last else ends here too,
// so the lines below it run for a known field only.
[[noreturn]] void bad(const QString& why) {
    throw BatchError{why + QStringLiteral("; usage: ") + QString::fromUtf8(kSynopsis)};
}

SearchInput parseSearch(const QStringList& args) {
    if (args.isEmpty())
        bad(QStringLiteral("search needs a field"));
    SearchInput in;
    const QString& field = args[0];
    QStringList rest = args.mid(1);
    if (field == u"name" || field == u"id" || field == u"file") {
        in.kind = field == u"name" ? DataNameField : field == u"id" ? IdField : FileNameField;
        // A trailing all is the option only behind at least one text: "search name foo all" gives
        // texts {foo} with second set, while "search name all" looks for the text all itself.
        if (rest.size() > 1 && rest.back() == u"all") {
            // ID and file-name searches have no "all strings" option.
            if (in.kind != DataNameField)
                bad(QStringLiteral("all goes with a name search only"));
            in.second = true;
            rest.removeLast();
        }
        if (rest.isEmpty())
            bad(QStringLiteral("search ") + field + QStringLiteral(" needs a text"));
        // Counted after the option word is gone, so five texts followed by all still pass.
        if (rest.size() > 5)
            bad(QStringLiteral("a search takes five texts at most"));
        in.texts = rest;
        return in;
    }
    // The word count is tested before the field name, so an unknown field with one word is told it
    // takes two.
    if (rest.size() != 2)
        bad(QStringLiteral("search ") + field + QStringLiteral(" takes two words"));
    if (field == u"date") {
        in.kind = DateField;
        if (rest[0] != u"from" && rest[0] != u"to")
            bad(u'"' + rest[0] + QStringLiteral("\" is neither from nor to"));
        in.second = rest[0] == u"to";
    } else if (field == u"size" || field == u"count") {
        in.kind = field == u"size" ? SizeField : CountField;
        if (rest[0] != u"min" && rest[0] != u"max")
            bad(u'"' + rest[0] + QStringLiteral("\" is neither min nor max"));
        in.second = rest[0] == u"max";
    } else {
        bad(u'"' + field + QStringLiteral("\" is no search field"));
    }
    // Kept as typed and not parsed here; the dialog checks it when SearchInput::run confirms it.
    in.value = rest[1];
    return in;
}

} // namespace

void verbSearch(BatchSession& s, const QStringList& args) {
    parseSearch(args).run(s.p);
}

} // namespace kestrin::cli
