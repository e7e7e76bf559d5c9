// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace kestrin {

// A failure as the program shows it: the file in 「」 on the first line and the reason on the
// next; the reason alone when it is about no file.
inline QString failureMessage(const QString& error, const QString& file) {
    return file.isEmpty() ? error : u'「' + file + QStringLiteral("」\n") + error;
}

// What an operation that can fail gives back: its value, or why it failed. A failure holds
// the error text and, where it is about one, the file; message() says the two as the program
// shows them, the file in 「」 on the first line and the reason on the next. Result<> has no
// value: it only tells success from failure. Neither may be dropped unread.
template <typename T = void> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // Anything T is made from: a std::unique_ptr of a derived class, say.
    template <typename U>
        requires std::constructible_from<T, U&&> &&
                 (!std::same_as<std::remove_cvref_t<U>, Result>) &&
                 (!std::same_as<std::remove_cvref_t<U>, T>)
    Result(U&& value) : value_(std::forward<U>(value)) {}
    static Result failure(QString error, QString file = QString()) {
        Result r;
        r.error_ = std::move(error);
        r.file_ = std::move(file);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // Empty on success.
    const QString& error() const { return error_; }
    const QString& file() const { return file_; }
    QString message() const { return failureMessage(error_, file_); }

private:
    Result() = default;
    std::optional<T> value_;
    QString error_;
    QString file_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default; // success
    static Result failure(QString error, QString file = QString()) {
        Result r;
        r.failed_ = true;
        r.error_ = std::move(error);
        r.file_ = std::move(file);
        return r;
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    // Empty on success.
    const QString& error() const { return error_; }
    const QString& file() const { return file_; }
    QString message() const { return failureMessage(error_, file_); }

private:
    bool failed_ = false;
    QString error_;
    QString file_;
};

} // namespace kestrin
