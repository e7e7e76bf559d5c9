// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/BatchFrame.h"
#include "cli/CliPlatform.h"
#include "program/Program.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrin::cli {

// One run of the program driven by a script: the program, its quiet platform and frame, and
// what the lines so far have left for the coming ones (the answers and keys).
class BatchSession {
public:
    // Questions a line may answer from the repeating last answer before it is taken for a
    // loop that only a person could end. The script then stops: the session records why, goes
    // silent and answers whatever still comes as nobody would (a cancel), so that the core
    // returns with its state restored; the line ends with stopReason() after that.
    static constexpr int kRepeatLimit = 100;

    // command names the kestrin-cli command in what is said on standard error.
    explicit BatchSession(std::FILE* out = stdout, const char* command = "batch");
    BatchSession(const BatchSession&) = delete;
    BatchSession& operator=(const BatchSession&) = delete;

    CliPlatform platform;
    BatchFrame frame;
    Program p;

    // A new line starts: its own count of repeated answers.
    void beginLine(int number);
    // Off: repeated answers are never taken for a loop (a command that answers every
    // question the same way and asks nothing that could loop).
    bool guardRepeats = true;
    int lineNumber() const { return line_; }
    // Why the script stops at the current line; empty while it runs on.
    const QString& stopReason() const { return stopReason_; }
    bool stopped() const { return !stopReason_.isEmpty(); }

    // Replace the queue of answers to Yes/No(/Cancel) questions, or of input-box keys
    // (nullopt declines). Each is taken in turn; the last one repeats.
    enum class Reply { Yes, No, Cancel };
    void setReplies(std::vector<Reply> replies);
    void setKeys(std::vector<std::optional<QString>> keys);

    // A path of the script, relative to the current folder.
    static QString absolutePath(const QString& path);

    // The form number a WINDOW word names: "result:K" for the K-th open result window in
    // slot order, else the path of an open data file, or the name a new file that was never
    // saved was given. Throws BatchError when none is open.
    int window(const QString& word) const;
    // Every open window in slot order: data slots 1 to 50, then result slots -25 to -1.
    std::vector<int> openWindows() const;

    // Whether a menu item is enabled now (its command does nothing otherwise).
    bool itemEnabled(std::string_view item);

    // Prints one window as "show" does: its caption, the three header lines, the entries
    // behind the mark column ("* " existing mark, "+ " new mark, "  " none).
    void printWindow(int form);

    // The next save dialog answers with this path instead of the usual choice.
    void chooseSavePath(const QString& path) { savePath_ = path; }

    // Where "save" writes a file that was never saved: its suggested name in the current
    // folder, a taken name getting the smallest free number after its first ".".
    static QString freeTarget(const QString& folder, const QString& name);

private:
    Answer answerQuestion(const MessageBox& box);
    std::optional<QString> answerInput();
    FileDialogResult answerSave(const FileDialogRequest& request);
    // Counts a question answered from the repeating last answer; true once the script has
    // stopped.
    bool countRepeat();
    void stop(const QString& reason);

    std::FILE* out_;
    int line_ = 0;
    int repeats_ = 0;
    std::vector<Reply> replies_;
    size_t nextReply_ = 0;
    std::vector<std::optional<QString>> keys_;
    size_t nextKey_ = 0;
    std::optional<QString> savePath_;
    QString stopReason_;
};

} // namespace kestrin::cli
