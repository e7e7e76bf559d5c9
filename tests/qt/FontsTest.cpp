// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/FontChoiceDialog.h"

#include "catalogue/Opening.h"
#include "frame/MenuEnabling.h"
#include "pdf/FontSupport.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/views/CatalogueView.h"
#include "qt/views/MainWindow.h"
#include "qt/widgets/StatusBarWidget.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPushButton>

#include "ModalHelpers.h"
#include "WindowHelpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

using test::onNextModal;

// The name this machine's font list gives a face: fontconfig names it in the session's
// language ("IPAゴシック" under a Japanese locale), and the font dialog lists it so.
QString listed(const char* face) {
    // QFontInfo reports the family that was matched, not the one asked for. A face that is not
    // installed therefore gives the name of its substitute, and the tests check the result against
    // the name lists below before they rely on it.
    return QFontInfo(QFont(QString::fromUtf8(face))).family();
}
const QStringList kIpaGothicNames{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")};
const QStringList kIpaMinchoNames{QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝")};

// With print set the request carries help context 3 and asks for printer fonts, otherwise context
// 7. The help test counts on the 3.
FontDialogRequest requestFor(const FontSetting& font, bool print = false) {
    FontDialogRequest r;
    r.font = font;
    r.helpContext = print ? 3 : 7;
    r.printerFonts = print;
    return r;
}

TEST(FontChoiceDialog, StoredNamesThisMachineLacksAreKeptUnlessAnotherFaceIsChosen) {
    test::FakePlatform fake;
    const QString ipaGothic = listed("IPAGothic");
    ASSERT_TRUE(kIpaGothicNames.contains(ipaGothic)) << ipaGothic.toStdString();
    for (const char* stored : {"ＭＳ ゴシック", "System", "NoSuchFaceAnywhere"}) {
        // The colour keeps red in its lowest byte and blue in its highest, so 0xFF0000 is pure
        // blue and the dialog must report QColor(0, 0, 255).
        const FontSetting font{QString::fromUtf8(stored), 12, true, false, true, false, 0xFF0000};
        FontChoiceDialog d(fake, requestFor(font));
        // The dialog shows the face the name stands for here: the fixed-width Japanese face.
        EXPECT_EQ(d.fontDialog()->currentFont().family(), ipaGothic) << stored;
        EXPECT_EQ(d.colour(), QColor(0, 0, 255));
        // The whole setting is compared, so a style flag, the size or the colour lost on the way
        // through the dialog fails here as well as a changed name.
        EXPECT_EQ(d.chosen(), font) << stored;
    }
    FontChoiceDialog d(fake, requestFor({QStringLiteral("ＭＳ ゴシック"), 9}));
    EXPECT_EQ(d.fontDialog()->currentFont().family(), ipaGothic);
}

TEST(FontSupport, AFaceThisMachineLacksFallsBackToTheFixedWidthJapaneseFace) {
    const QString ipaGothic = listed("IPAGothic");
    // Without the font, both sides of the comparisons below would resolve to the same arbitrary
    // substitute and agree while proving nothing, so its absence stops the test here.
    ASSERT_TRUE(QFontDatabase::hasFamily(ipaGothic)) << "scripts/setup installs fonts-ipafont-gothic";
    ASSERT_TRUE(kIpaGothicNames.contains(ipaGothic)) << ipaGothic.toStdString();
    for (const char* stored : {"ＭＳ ゴシック", "System", "NoSuchFaceAnywhere"}) {
        const QFont f = fontOf({QString::fromUtf8(stored), 12});
        EXPECT_EQ(QFontInfo(f).family(), ipaGothic) << stored;
        // The columns line up: a full-width character is exactly two half-width ones.
        const QFontMetricsF m(f);
        // The letter i is narrow in a proportional face, where twice its width falls well short of
        // a full-width character. Equality therefore holds only if the face in use is really
        // fixed-width.
        EXPECT_DOUBLE_EQ(m.horizontalAdvance(QStringLiteral("ア")),
                         2 * m.horizontalAdvance(QStringLiteral("i")))
            << stored;
    }
    // A face this machine has is taken as it is.
    EXPECT_TRUE(kIpaMinchoNames.contains(QFontInfo(fontOf({QStringLiteral("IPAMincho"), 12})).family()));
    EXPECT_EQ(QFontInfo(fontOf({QStringLiteral("DejaVu Sans Mono"), 12})).family(),
              QStringLiteral("DejaVu Sans Mono"));
}

// The choice is put together from several places: face, size and underline come from the inner
// font dialog, italic from the box beside it, and the colour from setColour. chosen() has to merge
// them into one setting.
TEST(FontChoiceDialog, ChoiceGivesFaceWholeSizeStylesAndColour) {
    test::FakePlatform fake;
    FontChoiceDialog d(fake, requestFor({QStringLiteral("System"), 8}, true));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("印刷フォントの選択"));
    // As the user picks it in the list, under the name the list gives it.
    QFont f(listed("IPAMincho"));
    // FontSetting holds whole sizes, so a size halfway between 13 and 14 shows how chosen()
    // rounds.
    f.setPointSizeF(13.5);
    f.setUnderline(true);
    d.fontDialog()->setCurrentFont(f);
    d.italicBox()->setChecked(true);
    d.setColour(QColor(0x12, 0x34, 0x56));
    const FontSetting s = d.chosen();
    EXPECT_TRUE(kIpaMinchoNames.contains(s.name)) << s.name.toStdString();
    // Another face was picked this time, so the stored "System" gives way to the name under which
    // the list shows the new one.
    EXPECT_EQ(s.name, listed("IPAMincho"));
    EXPECT_EQ(s.size, 14) << "13.5 goes to the even neighbour";
    EXPECT_FALSE(s.bold);
    EXPECT_TRUE(s.italic);
    EXPECT_FALSE(s.strikethru);
    EXPECT_TRUE(s.underline);
    // Red 0x12 goes to the lowest byte, green 0x34 to the middle and blue 0x56 to the top, which
    // gives 0x563412.
    EXPECT_EQ(s.color, 0x563412);
}

// A face whose upright style is not called "Normal" (DejaVu's "Book") opens on the style the
// boxes ask for, whether it is the stored face or one picked in the list.
TEST(FontChoiceDialog, AFaceOpensOnTheStyleOfTheBoxesNotOnItsFirstStyle) {
    const QString face = QStringLiteral("DejaVu Sans Mono");
    ASSERT_TRUE(QFontDatabase::families().contains(face)) << "scripts/setup installs fonts-dejavu-core";
    test::FakePlatform fake;
    {
        FontChoiceDialog d(fake, requestFor({face, 10}));
        EXPECT_FALSE(d.fontDialog()->currentFont().italic());
        EXPECT_FALSE(d.italicBox()->isChecked());
    }
    // The second way in starts from another face and picks this one from the list. Both bold
    // states are tried because the box's state has to survive the change of face.
    for (bool bold : {false, true}) {
        FontChoiceDialog d(fake, requestFor({listed("IPAGothic"), 10, bold}));
        // This takes the first list view among the dialog's children to be the face list. value(0)
        // gives null for an empty list, which the next check catches.
        auto* families = d.fontDialog()->findChildren<QListView*>().value(0);
        ASSERT_NE(families, nullptr);
        const QModelIndexList hit = families->model()->match(
            families->model()->index(0, 0), Qt::DisplayRole, face, 1, Qt::MatchExactly);
        ASSERT_EQ(hit.size(), 1);
        // Moving the list's current index makes the dialog select a style for the new face by
        // itself, as it does for a user. setCurrentFont would hand it a style along with the face
        // and miss the case under test.
        families->setCurrentIndex(hit.front());
        ASSERT_EQ(d.fontDialog()->currentFont().family(), face);
        const FontSetting s = d.chosen();
        EXPECT_EQ(s.name, face);
        EXPECT_FALSE(s.italic) << "picking a face ticks no italic box";
        EXPECT_EQ(s.bold, bold);
        EXPECT_FALSE(d.fontDialog()->currentFont().italic());
        EXPECT_EQ(d.fontDialog()->currentFont().bold(), bold);
    }
}

// Esc in the face list, the style list or the size box cancels the dialog as a whole, instead
// of leaving it open with its font part gone.
TEST(FontChoiceDialog, EscInTheFontPartCancelsTheWholeDialog) {
    test::FakePlatform fake;
    // Lists come first and line edits after them, in the same order for every dialog built alike,
    // so an index found on the probe means the same widget in a later dialog.
    const auto children = [](FontChoiceDialog& d) {
        QList<QWidget*> w;
        for (QListView* v : d.fontDialog()->findChildren<QListView*>())
            w << v;
        for (QLineEdit* e : d.fontDialog()->findChildren<QLineEdit*>())
            w << e;
        return w;
    };
    FontChoiceDialog probe(fake, requestFor({QStringLiteral("System"), 8}));
    const qsizetype count = children(probe).size();
    ASSERT_GT(count, 0);
    for (qsizetype i = 0; i < count; ++i) {
        // Esc closes the dialog, so each widget gets a fresh one.
        FontChoiceDialog d(fake, requestFor({QStringLiteral("System"), 8}));
        d.show();
        QWidget* target = children(d).value(i);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key straight to the widget before it returns, whatever has the
        // focus, so the results can be checked at once.
        QApplication::sendEvent(target, &esc);
        EXPECT_FALSE(d.isVisible()) << i;
        EXPECT_EQ(d.result(), QDialog::Rejected) << i;
        // The outer dialog is hidden by now, so isVisible would be false in any case. isVisibleTo
        // asks whether the font part itself was hidden inside it.
        EXPECT_TRUE(d.fontDialog()->isVisibleTo(&d)) << i;
    }
}

TEST(FontChoiceDialog, HelpShowsItsContext) {
    test::FakePlatform fake;
    FontChoiceDialog d(fake, requestFor({QStringLiteral("System"), 8}, true));
    d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
    ASSERT_EQ(fake.helpCalls.size(), 1u);
    EXPECT_EQ(fake.helpCalls[0].command, HelpCommand::Context);
    EXPECT_EQ(fake.helpCalls[0].context, 3);
}

// Starts each test with the defaults set before the window is shown, and at a fixed window size,
// so that row counts before and after a font change can be compared.
struct DisplayFontFixture : test::MainWindowFixture {
    void SetUp() override {
        p.settings.setDefaults(QStringLiteral("/k/"), 9);
        showWindow(true, QSize(800, 600));
    }
    CatalogueView* view(int form) {
        // The form must have an open window, since the subwindow is used unchecked.
        return qobject_cast<CatalogueView*>(window->subWindow(form)->widget());
    }
    // Plays the user of the next font dialog: the face and size, then OK.
    void chooseInNextDialog(const QString& face, int size, const QColor& colour) {
        // Call this before the command that opens the dialog, because that command does not return
        // until the dialog is closed. The values are captured by copy, as the handler runs after
        // this function has returned.
        onNextModal([=](QWidget* w) {
            auto* d = qobject_cast<FontChoiceDialog*>(w);
            ASSERT_NE(d, nullptr);
            QFont f(listed(face.toUtf8().constData()));
            f.setPointSize(size);
            d->fontDialog()->setCurrentFont(f);
            d->setColour(colour);
            d->accept();
        });
    }
};

TEST_F(DisplayFontFixture, BigFontLaysEveryWindowOutAgainAndKeepsTheCaretOnScreen) {
    OpenFiles(p, QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/nifty_fgal3.dat"));
    OpenFiles(p, QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/pcvan_pcsoft32.dat"));
    ASSERT_TRUE(p.forms[1].inUse() && p.forms[2].inUse());
    QApplication::processEvents();
    const int rowsBefore = p.forms[1].visibleRows;
    ASSERT_GT(rowsBefore, 8);
    // The two carets cover both cases: the first stands on the last visible row and must move when
    // fewer rows fit, the second stands near the top and must stay.
    p.forms[1].caretRow = rowsBefore - 1;
    p.forms[2].caretRow = 2;
    const int heightBefore = view(1)->rowHeight();

    // The default face is already shown as IPAGothic, so choosing it again counts as no change of
    // face and only size and colour are new.
    chooseInNextDialog(QStringLiteral("IPAGothic"), 28, QColor(0, 128, 0));
    window->runCommand("mnuSetFont");

    EXPECT_EQ(p.settings.ChildFont.name, QStringLiteral("ＭＳ ゴシック"))
        << "its stand-in was kept";
    EXPECT_EQ(p.settings.ChildFont.size, 28);
    EXPECT_EQ(p.settings.ChildFont.color, 0x008000);
    // The new size must reach the settings store as text too, not just the settings in memory.
    EXPECT_EQ(platform.settings().read(QStringLiteral("Kestrin"), QStringLiteral("Font"),
                                       QStringLiteral("ChildFontSize")),
              QStringLiteral("28"));
    for (int f : {1, 2}) {
        EXPECT_GT(view(f)->rowHeight(), 2 * heightBefore) << f;
        EXPECT_LT(p.forms[f].visibleRows, rowsBefore) << f;
        EXPECT_GE(p.forms[f].visibleRows, 1);
        EXPECT_LT(p.forms[f].caretRow, p.forms[f].visibleRows) << f;
        // Header lines and the rows that fit stand inside the window.
        EXPECT_LE(view(f)->rowRect(p.forms[f].visibleRows - 1).bottom(), view(f)->height());
    }
    EXPECT_EQ(p.forms[1].caretRow, p.forms[1].visibleRows - 1) << "moved up onto the last row";
    EXPECT_EQ(p.forms[2].caretRow, 2) << "a caret still on screen stays";
    // The caret counter takes the display colour.
    const QColor counter =
        window->statusBarWidget()->counterLabel(0)->palette().color(QPalette::WindowText);
    EXPECT_EQ(counter, QColor(0, 128, 0));
}

// Cancelling must leave three things alone: the setting in memory, the window's layout and the
// store. The empty read at the end shows that no face name was written.
TEST_F(DisplayFontFixture, CancelledDialogChangesNothing) {
    OpenFiles(p, QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/nifty_fgal3.dat"));
    const FontSetting before = p.settings.ChildFont;
    const int rows = p.forms[1].visibleRows;
    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    window->runCommand("mnuSetFont");
    EXPECT_EQ(p.settings.ChildFont, before);
    EXPECT_EQ(p.forms[1].visibleRows, rows);
    EXPECT_TRUE(platform.settings()
                    .read(QStringLiteral("Kestrin"), QStringLiteral("Font"),
                          QStringLiteral("ChildFontName"))
                    .isEmpty());
}

} // namespace
} // namespace kestrin
