// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kestrin::cli {

// Walks a command's arguments one by one. An option's value may follow it as the next
// argument ("--out DIR") or stand in the same one ("--out=DIR").
class ArgumentWalk {
public:
    explicit ArgumentWalk(const QStringList& args) : args_(args) {}

    // Moves to the next argument; false past the last.
    bool next();
    // The argument, without its "=value" when it is an option given as "--name=value".
    const QString& word() const { return word_; }
    // The argument as it was given.
    const QString& given() const { return args_[i_]; }
    // The option's value: the part after "=", else the next argument (which is then passed
    // over). False when there is none.
    bool takeValue(QString& value);
    // The arguments after this one.
    QStringList rest() const { return args_.mid(i_ + 1); }

private:
    const QStringList& args_;
    qsizetype i_ = -1;
    QString word_;
    QString inlineValue_;
    bool hasInlineValue_ = false;
};

// Takes every "NAME VALUE" and "NAME=VALUE" out of args, up to a "--" (which stays, with what
// follows it), and hands each value to take in turn. Fails with missing when NAME has no
// value, or as take fails; args is left as it was then.
Result<> takeOption(QStringList& args, QStringView name, const QString& missing,
                    const std::function<Result<>(const QString&)>& take);

} // namespace kestrin::cli
