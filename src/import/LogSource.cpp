#include "import/LogSource.h"

#include "frame/StatusBar.h"
#include "import/ImportContext.h"
#include "import/LogReaders.h"
#include "platform/Files.h"
#include "program/Program.h"
#include "text/Encoding.h"
#include "text/Text.h"

namespace kestrin {

ReadProgress::ReadProgress(Program& p, int64_t total) : p_(p), total_(total) {
    BeginGauge(p_);
}

void ReadProgress::add(int64_t bytes) {
    done_ += bytes;
    const int percent = percentOf(done_, total_);
    if (percent != last_) {
        last_ = percent;
        UpdateGauge(p_, percent);
    }
}

void ReadProgress::end() {
    EndGauge(p_);
}

namespace {

template <typename Read> void readFile(Program& p, ImportContext& ctx, Read read) {
    Result<QByteArray> bytes = files::readAll(ctx.logPath());
    if (!bytes) {
        ctx.pendingError = bytes.message();
        return;
    }
    LogSource log(toCp932(std::move(*bytes)).bytes);
    read(p, ctx, log);
}

} // namespace

void LogNif(Program& p, ImportContext& ctx) {
    readFile(p, ctx, ReadNiftyLog);
}
void LogPcv(Program& p, ImportContext& ctx) {
    readFile(p, ctx, ReadPcVanLog);
}
void LogYui(Program& p, ImportContext& ctx) {
    readFile(p, ctx, ReadYuiNetLog);
}
void LogTky(Program& p, ImportContext& ctx) {
    readFile(p, ctx, ReadTokyoBbsLog);
}

} // namespace kestrin
