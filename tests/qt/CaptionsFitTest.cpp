// SPDX-License-Identifier: GPL-3.0-or-later
// Captions and boxes sized to their texts at the dialog's font: the mark change's counts and
// the download lists' check boxes with the largest figure they can show, the file names.
#include "qt/views/MacroDialogView.h"
#include "qt/views/MarkDialogView.h"

#include "marks/MacroDialog.h"
#include "marks/MarkDialog.h"
#include "program/Program.h"
#include "qt/widgets/InsertModeLineEdit.h"
#include "support/FakePlatform.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

constexpr int64_t kMost = 500000; // every data window full

class CaptionsFitTest : public ::testing::Test {
protected:
    CaptionsFitTest() {
        p.setFrame(&frame);
        FormSlot& s = p.forms[1];
        s.caption = QStringLiteral("NIFTY-Serve [FGAL3.DAT]");
        s.net = 1;
        s.Command = QStringLiteral("FGAL/3");
        for (int i = 0; i < 36; ++i)
            p.forms.appendEntry(1, QStringLiteral("%1 x").arg(i, 5),
                                i < 16 ? MarkState::ExistingMark : MarkState::NewMark);
        ++p.forms.OpenDataCount;
        p.CurrentForm = 1;
    }
    // A control shows its caption whole when it is at least as wide as it asks to be.
    template <class Button> static void expectWhole(Button* b, const QString& caption) {
        const QString shown = b->text();
        b->setText(caption);
        EXPECT_GE(b->width(), b->sizeHint().width()) << caption.toStdString();
        b->setText(shown);
    }
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

TEST_F(CaptionsFitTest, MarkCountsShowWholeUpToTheLargestCount) {
    MarkDialog d(p);
    d.load();
    MarkDialogView view(p, d);
    view.show();
    EXPECT_EQ(view.fromOption(1)->text(), QStringLiteral("既在マーク (16個)"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (QRadioButton* b : {view.fromOption(i), view.toOption(i)}) {
            expectWhole(b, b->text());
            expectWhole(b, MarkDialog::optionCaption(i, kMost));
            EXPECT_LE(b->parentWidget()->geometry().right(), view.width());
        }
    }
    // The "to" frame stands right of the "from" frame, OK and Cancel under it.
    EXPECT_LT(view.fromOption(0)->parentWidget()->geometry().right(),
              view.toOption(0)->parentWidget()->x());
    EXPECT_GE(view.okButton()->x(), view.toOption(0)->parentWidget()->x());
    EXPECT_LE(view.okButton()->geometry().right(), view.width());
}

TEST_F(CaptionsFitTest, DownloadListBoxesShowTheirNamesAndFiguresWhole) {
    p.settings.MacroDir = QStringLiteral("/tmp");
    MacroDialog d(p);
    d.load(QDate(1996, 3, 31));
    MacroDialogView view(p, d);
    view.show();
    for (int i = 0; i < MacroDialog::kNets; ++i) {
        SCOPED_TRACE(i);
        QCheckBox* box = view.netBox(i);
        expectWhole(box, box->text());
        expectWhole(box, p.nets.name(i + 1) + QStringLiteral(" (500000個)"));

        // The file name fits the box's text area.
        InsertModeLineEdit* name = view.fileBox(i);
        QStyleOptionFrame opt;
        opt.initFrom(name);
        opt.rect = name->rect();
        opt.lineWidth = name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, name);
        const QRect text = name->style()->subElementRect(QStyle::SE_LineEditContents, &opt, name);
        EXPECT_GE(text.width() - 4, QFontMetrics(name->font()).horizontalAdvance(name->text()))
            << name->text().toStdString();
    }
    EXPECT_EQ(view.fileBox(0)->text(), QStringLiteral("NI960331.DAT"));
    EXPECT_LE(view.okButton()->geometry().right(), view.width());
    EXPECT_GT(view.okButton()->x(), view.fileBox(0)->parentWidget()->geometry().right());
}

} // namespace
} // namespace kestrin
