// SPDX-License-Identifier: GPL-3.0-or-later
// Printing: a 10 000-entry catalogue into a PDF file, three copies, through the print job alone
// and through the progress form frmPrint with its 15 ms slices; and the time from the Stop
// button to the stop question.
#include "pdf/PdfFileSurface.h"
#include "print/PrintCommands.h"
#include "print/PrintJob.h"
#include "program/Program.h"
#include "qt/views/PrintFormView.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

using namespace kestrin;

namespace {

constexpr int kEntries = 10000;
constexpr int kCopies = 3;

// A window of net 1 with n entries in the net's layout.
int addCatalogue(Program& p, int n) {
    const int f = p.forms.freeDataSlot();
    FormSlot& s = p.forms[f];
    s.caption = QStringLiteral("NIFTY-Serve [FGAL3.DAT]");
    s.net = 1;
    s.Msg1 = QStringLiteral("＜ゲーム＆アニメ画像フォーラム＞                              FGAL");
    s.Msg2 = QStringLiteral("  3 10000 10000  96/11/28  ＲＰＧキャラクター画像");
    for (int i = n; i >= 1; --i)
        p.forms.appendEntry(
            f, QStringLiteral("%1  GBB%2 96/11/28 %3 %4 B F%5.LZH  騎士のﾄﾞｯﾄ絵 その%1")
                   .arg(i, 5)
                   .arg(i % 100000, 5, 10, QLatin1Char('0'))
                   .arg(100000 + i, 7)
                   .arg(i % 400, 4)
                   .arg(i, 5, 10, QLatin1Char('0')));
    p.CurrentForm = f;
    return f;
}

struct Setup {
    test::TempDir dir;
    test::FakePlatform platform;
    Program p{platform};
    int form;
    Setup() {
        p.settings.setDefaults(QStringLiteral("/k/"), 9);
        form = addCatalogue(p, kEntries);
    }
};

void BM_PrintJobToPdf(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        PdfFileSurface pdf(s.dir.file(QStringLiteral("out.pdf")));
        if (!PrintWindow(s.p, s.form, pdf, kCopies))
            state.SkipWithError("printing failed");
    }
    state.SetItemsProcessed(state.iterations() * kEntries * kCopies);
}
BENCHMARK(BM_PrintJobToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole print as the user waits for it: frmPrint opens, steps in slices, closes.
void BM_PrintFormToPdf(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        PdfFileSurface pdf(s.dir.file(QStringLiteral("form.pdf")));
        PrintJob job(s.p, pdf, kCopies);
        job.load();
        PrintFormView view(s.p, job);
        view.exec();
        if (!job.completed())
            state.SkipWithError("printing did not complete");
    }
    state.SetItemsProcessed(state.iterations() * kEntries * kCopies);
}
BENCHMARK(BM_PrintFormToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// A platform that notes when the stop question comes and answers it Yes.
struct TimedPlatform : test::FakePlatform {
    QElapsedTimer clock;
    qint64 askedAt = -1;
    Answer messageBox(const MessageBox& box) override {
        if (box.buttons == Buttons::YesNo && askedAt < 0)
            askedAt = clock.nsecsElapsed();
        return Answer::Yes;
    }
};

// From a click on "中止(&S)" in the middle of the print to the question.
void BM_StopToQuestion(benchmark::State& state) {
    test::TempDir dir;
    TimedPlatform platform;
    Program p{platform};
    p.settings.setDefaults(QStringLiteral("/k/"), 9);
    addCatalogue(p, kEntries);
    for (auto _ : state) {
        PdfFileSurface pdf(dir.file(QStringLiteral("stop.pdf")));
        PrintJob job(p, pdf, kCopies);
        job.load();
        PrintFormView view(p, job);
        qint64 clickedAt = -1;
        platform.askedAt = -1;
        platform.clock.start();
        QTimer::singleShot(300, &view, [&] {
            clickedAt = platform.clock.nsecsElapsed();
            view.stopButton()->click();
        });
        view.exec();
        if (clickedAt < 0 || platform.askedAt < 0) {
            state.SkipWithError("the print ended before the stop");
            break;
        }
        state.SetIterationTime(double(platform.askedAt - clickedAt) / 1e9);
    }
}
BENCHMARK(BM_StopToQuestion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
