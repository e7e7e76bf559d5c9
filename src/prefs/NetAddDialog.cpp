// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/NetAddDialog.h"

#include "frame/StatusBar.h"
#include "platform/SettingsStore.h"
#include "prefs/SettingsIO.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Text.h"

#include <algorithm>

namespace kestrin {
namespace {

// A box's number as a whole number; the boxes hold at most four digits, text set otherwise
// is kept in the range a 16-bit setting holds.
int wholeNumber(const QString& text) {
    // Clamped while still 64 bits wide, so a large number ends at the limit and does not wrap:
    // 40000 becomes 32767.
    const int64_t v = roundHalfEven(NumericValue(text));
    return int(std::clamp<int64_t>(v, -32768, 32767));
}

// The net name a data file window's caption begins with: everything before its " [" (a
// name may hold blanks of its own).
qsizetype netNameEnd(const QString& caption) {
    // "My Net [a.dat]" gives 6, so the blank inside the name does not end it. Without " [" the
    // first blank ends the name, and without a blank the whole caption is the name.
    qsizetype cut = caption.indexOf(QStringLiteral(" ["));
    if (cut < 0)
        cut = caption.indexOf(u' ');
    return cut < 0 ? caption.size() : cut;
}

} // namespace

NetAddDialog::NetAddDialog(Program& p) : p_(p) {}

QString NetAddDialog::rowCaption(int row) {
    static const char16_t* const captions[kRows] = {u"データ名：", u"登録者ID：",
                                                    u"登録日：",   u"ファイルサイズ：",
                                                    u"参照回数：", u"ファイル名："};
    return row >= 0 && row < kRows ? QString::fromUtf16(captions[row]) : QString();
}

bool NetAddDialog::acceptsNumberKey(QChar c, qsizetype currentLength) {
    if (c == u'\b')
        return true;
    // The length counts for digits only; Backspace is let through above, even in a full box.
    return c >= u'0' && c <= u'9' && currentLength < kMaxDigits;
}

// "12a345" becomes "1234": other characters are dropped without using up one of the four places.
QString NetAddDialog::filterNumberText(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9' && digits.size() < kMaxDigits)
            digits += c;
    return digits;
}

void NetAddDialog::load() {
    WaitCursor wait(p_.platform);
    for (int n = 1; n <= kPages; ++n) {
        // The table counts nets from 1 and the working copy from 0. Edits stay in the copy until
        // onOk().
        work[size_t(n - 1)] = p_.nets[n];
        work[size_t(n - 1)].name = trimBlanks(p_.nets[n].name);
    }
    reopen();
    showPage(1);
}

void NetAddDialog::showPage(int n) {
    // The page is bounded before current() uses it as an index into work.
    page = std::clamp(n, 1, kPages);
    frameCaption = QStringLiteral("設定 (") + QString::number(page) + u')';
    // While this is off, onTextChanged() only records the text, so filling the boxes cannot write
    // back into the definition being shown.
    tracking_ = false;
    const NetDefinition& d = current();
    texts[0] = d.name;
    texts[1] = d.columnCaption;
    for (int r = 0; r < kRows; ++r) {
        // Row 0 shows fields[1] and row 5 shows fields[6]; fields[0] has no row.
        const FieldRange& f = d.fields[size_t(r + 1)];
        texts[size_t(startBox(r))] = QString::number(f.start);
        texts[size_t(numberBox(r))] = QString::number(f.length);
        // A start of 0 marks the row as unused, whatever its length says.
        checked[size_t(r)] = rowEnabled[size_t(r)] = f.start != 0;
    }
    tracking_ = true;
}

void NetAddDialog::onTextChanged(int box, const QString& text) {
    if (box < 0 || box >= kBoxes)
        return;
    // Kept as typed, even where the definition gets a trimmed name or a clamped number;
    // onCheckClicked() reads the numbers from here again.
    texts[size_t(box)] = text;
    if (!tracking_)
        return;
    // Start boxes 2 to 7 and number boxes 8 to 13 both map to fields[1] to fields[6]: box 9 is the
    // length of fields[2].
    NetDefinition& d = current();
    if (box == 0)
        d.name = trimBlanks(text);
    else if (box == 1)
        d.columnCaption = text;
    else if (box < numberBox(0))
        d.fields[size_t(box - 1)].start = wholeNumber(text);
    else
        d.fields[size_t(box - 7)].length = wholeNumber(text);
}

void NetAddDialog::onCheckClicked(int row, bool on) {
    if (row < 0 || row >= kRows)
        return;
    checked[size_t(row)] = rowEnabled[size_t(row)] = on;
    // Clearing a row zeroes only the definition. The texts stay, so ticking it again on the same
    // page brings its numbers back.
    FieldRange& f = current().fields[size_t(row + 1)];
    if (on) {
        f.start = wholeNumber(texts[size_t(startBox(row))]);
        f.length = wholeNumber(texts[size_t(numberBox(row))]);
    } else {
        f.start = f.length = 0;
    }
}

void NetAddDialog::onOk() {
    if (const Result<> stored = ApplyNetDefinitions(p_, work); !stored) {
        say(p_.platform, stored.message());
        return;
    }
    end(Ending::Accepted);
}

void NetAddDialog::onCancel() {
    end(Ending::Cancelled);
}

Result<> ApplyNetDefinitions(Program& p, const std::array<NetDefinition, NetTable::kNets>& nets) {
    WaitCursor wait(p.platform);
    // Copied before the loop overwrites the table; WriteNetDefinitions() compares against it to
    // find the nets that changed.
    const NetTable before = p.nets;
    for (int n = 1; n <= NetTable::kNets; ++n) {
        p.nets[n] = nets[size_t(n - 1)];
        p.nets[n].name = trimBlanks(p.nets[n].name);
    }
    Result<> stored = WriteNetDefinitions(p, before);

    for (int form = 1; form <= FormTable::kMaxData; ++form) {
        FormSlot& s = p.forms[form];
        // A caption starting with " [" has no net name in front, so there is nothing to rename.
        if (!s.inUse() || s.caption.startsWith(QStringLiteral(" [")))
            continue;
        const QString& netName = p.nets.name(s.net);
        const qsizetype end = netNameEnd(s.caption);
        // A net whose name was cleared leaves its windows' captions as they are: an empty
        // name would make them look like files that name no net.
        if (!netName.isEmpty() && s.caption.left(end) != netName) {
            // Only the part before the cut is replaced: "Old [a.dat]" becomes "New [a.dat]".
            s.caption = netName + s.caption.mid(end);
            s.changed = true;
        }
        p.frame().catalogueChanged(form); // the third header line is the net's caption
    }
    // Returned only now, so the open windows follow the table in memory even when the file could
    // not be written.
    return stored;
}

void ShowNetAddDialog(Program& p) {
    NetAddDialog dialog(p);
    dialog.load();
    p.frame().runDialog(dialog);
}

void NetAddCommand(Program& p) {
    ClearStatusHint(p);
    ShowNetAddDialog(p);
}

} // namespace kestrin
