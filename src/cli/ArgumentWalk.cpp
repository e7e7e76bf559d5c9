// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentWalk.h"

namespace kestrin::cli {

// Splits command arguments into option words and values by moving the index i_ along the list. It
// starts at -1, so next() must return true before word(), given() or takeValue() is used.
// takeOption drives this walk and gathers what it does not take in a second list, which replaces
// args once the walk has succeeded.
bool ArgumentWalk::next() {
    if (++i_ >= args_.size())
        return false;
    word_ = args_[i_];
    hasInlineValue_ = word_.startsWith(QStringLiteral("--")) && word_.contains(u'=');
    if (hasInlineValue_) {
        // The first "=" splits: "--out=a=b" gives the word "--out" and the value "a=b".
        const qsizetype eq = word_.indexOf(u'=');
        inlineValue_ = word_.mid(eq + 1);
        word_.truncate(eq);
    }
    return true;
}

bool ArgumentWalk::takeValue(QString& value) {
    if (hasInlineValue_) {
        value = inlineValue_;
        return true;
    }
    if (i_ + 1 >= args_.size())
        return false;
    value = args_[++i_];
    return true;
}

Result<> takeOption(QStringList& args, QStringView name, const QString& missing,
                    const std::function<Result<>(const QString&)>& take) {
    QStringList kept;
    ArgumentWalk walk(args);
    while (walk.next()) {
        if (walk.given() == u"--") {
            kept << walk.given() << walk.rest();
            break;
        }
        if (walk.word() != name) {
            kept << walk.given();
            continue;
        }
        QString value;
        if (!walk.takeValue(value))
            return Result<>::failure(missing);
        if (Result<> taken = take(value); !taken)
            return taken;
    }
    args = kept;
    return {};
}

} // namespace kestrin::cli
