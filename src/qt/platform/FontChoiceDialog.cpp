// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform/FontChoiceDialog.h"

#include "pdf/FontSupport.h"
#include "program/Messages.h"
#include "text/Text.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace kestrin {

namespace {

// The style of a face that draws the weight and slant asked for, the plainest first. The font
// dialog keeps a style by its name and otherwise takes the face's first style, which for
// faces whose upright style has a name of its own ("Book") is a slanted one.
QString matchingStyle(const QString& family, bool bold, bool italic) {
    QString best;
    int bestScore = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        // An oblique style is as slanted as an italic one (QFontDatabase::italic says no).
        const bool slanted = QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
        if (slanted != italic || QFontDatabase::bold(family, style) != bold)
            continue;
        const int wanted = bold ? QFont::Bold : QFont::Normal;
        const int score =
            std::abs(QFontDatabase::weight(family, style) - wanted) * 100 + int(style.size());
        if (best.isEmpty() || score < bestScore) {
            best = style;
            bestScore = score;
        }
    }
    return best;
}

// The sample: Latin letters and the three Japanese scripts the catalogues are written in.
const QString& sampleText() {
    static const QString text = QStringLiteral("Aa あア亜 ｱｲｳ 123");
    return text;
}

// A face's style by name, as the style list names it.
QString styleOf(const QFont& f) {
    return f.styleName().isEmpty() ? QFontDatabase::styleString(f) : f.styleName();
}

} // namespace

FontChoiceDialog::FontChoiceDialog(Platform& platform, const FontDialogRequest& request,
                                   QWidget* parent)
    : QDialog(parent), platform_(platform), request_(request) {
    setWindowTitle(request.printerFonts ? QStringLiteral("印刷フォントの選択")
                                        : QStringLiteral("フォント"));
    auto* layout = new QVBoxLayout(this);

    const QFont stored = fontOf(request.font);
    resolvedFamily_ = QFontInfo(stored).family();
    font_ = new QFontDialog(this);
    font_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    font_->setWindowFlags(Qt::Widget);
    // A dialog within the dialog: its size grip would stand in the middle of this one.
    font_->setSizeGripEnabled(false);
    // The embedded dialog answers Esc (and Enter) by closing itself; the whole dialog closes
    // instead, with its font part kept.
    connect(font_, &QDialog::finished, this, [this](int result) {
        font_->setVisible(true);
        done(result);
    });
    layout->addWidget(font_);

    auto* colourRow = new QHBoxLayout;
    auto* colourLabel = new QLabel(QStringLiteral("色(&C):"), this);
    colourButton_ = new QPushButton(this);
    colourButton_->setObjectName(QStringLiteral("colour"));
    colourButton_->setIconSize(QSize(48, 16));
    colourLabel->setBuddy(colourButton_);
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(colourButton_);
    colourRow->addSpacing(24);
    bold_ = new QCheckBox(QStringLiteral("太字(&B)"), this);
    italic_ = new QCheckBox(QStringLiteral("斜体(&I)"), this);
    bold_->setChecked(request.font.bold);
    italic_->setChecked(request.font.italic);
    colourRow->addWidget(bold_);
    colourRow->addWidget(italic_);
    colourRow->addStretch(1);
    // The toolkit's sample: the one text box of the dialog's sample frame.
    for (QLineEdit* e : font_->findChildren<QLineEdit*>())
        if (qobject_cast<QGroupBox*>(e->parentWidget()))
            sample_ = e;
    if (sample_)
        sample_->setText(sampleText());
    // The toolkit writes its own sample for each writing system picked in its list.
    for (QComboBox* list : font_->findChildren<QComboBox*>())
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            if (sample_)
                sample_->setText(sampleText());
        });
    connect(bold_, &QCheckBox::toggled, this, &FontChoiceDialog::followBoxes);
    connect(italic_, &QCheckBox::toggled, this, &FontChoiceDialog::followBoxes);
    connect(font_, &QFontDialog::currentFontChanged, this, [this](const QFont& f) {
        followFont(f);
        styleSample();
    });
    QFont shown = stored;
    shown.setFamilies({resolvedFamily_});
    font_->setCurrentFont(shown);
    layout->addLayout(colourRow);
    connect(colourButton_, &QPushButton::clicked, this, &FontChoiceDialog::chooseColour);
    setColour(colourOf(request.font.color, palette().color(QPalette::WindowText)));
    colourChosen_ = false;

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("ヘルプ(&H)"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &FontChoiceDialog::showHelp);
}

void FontChoiceDialog::followFont(const QFont& f) {
    // A face, stored or picked in the list, opens on the style the boxes ask for; a style
    // then chosen in the list sets both boxes to what it is (another size leaves them).
    if (f.family() != shownFamily_) {
        shownFamily_ = f.family();
        shownStyle_ = styleOf(f);
        followBoxes();
        return;
    }
    const QString style = styleOf(f);
    if (style == shownStyle_)
        return;
    shownStyle_ = style;
    const QSignalBlocker boldQuiet(bold_), italicQuiet(italic_);
    bold_->setChecked(f.bold());
    italic_->setChecked(f.italic());
}

void FontChoiceDialog::followBoxes() {
    const QFont f = font_->currentFont();
    const QString style = matchingStyle(f.family(), bold_->isChecked(), italic_->isChecked());
    if (!style.isEmpty() && style != styleOf(f)) {
        QFont g = QFontDatabase::font(f.family(), style, int(f.pointSizeF() + 0.5));
        g.setPointSizeF(f.pointSizeF());
        g.setStrikeOut(f.strikeOut());
        g.setUnderline(f.underline());
        shownStyle_ = styleOf(g); // the boxes asked for it: they stay as they are
        font_->setCurrentFont(g);
    }
    styleSample();
}

void FontChoiceDialog::styleSample() {
    // The sample shows what OK gives: the boxes' bold and italic, which the toolkit's lists
    // cannot show for faces without such styles, and the colour.
    if (!sample_)
        return;
    QFont f = sample_->font();
    f.setStyleName(QString());
    f.setBold(bold_->isChecked());
    f.setItalic(italic_->isChecked());
    if (f != sample_->font())
        sample_->setFont(f);
    QPalette pal = sample_->palette();
    pal.setColor(QPalette::Text, colour_);
    sample_->setPalette(pal);
}

void FontChoiceDialog::setColour(const QColor& colour) {
    colour_ = colour;
    colourChosen_ = true;
    QPixmap swatch(colourButton_->iconSize());
    swatch.fill(colour);
    QPainter g(&swatch);
    g.setPen(palette().color(QPalette::Dark));
    g.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    colourButton_->setIcon(QIcon(swatch));
    styleSample();
}

void FontChoiceDialog::chooseColour() {
    const QColor c = QColorDialog::getColor(colour_, this, QStringLiteral("色の設定"),
                                            QColorDialog::DontUseNativeDialog);
    if (c.isValid())
        setColour(c);
}

void FontChoiceDialog::showHelp() {
    showHelpOrSay(platform_, HelpCommand::Context, request_.helpContext);
}

void FontChoiceDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        showHelp();
        return;
    }
    QDialog::keyPressEvent(e);
}

FontSetting FontChoiceDialog::chosen() const {
    const QFont f = font_->currentFont();
    FontSetting s;
    const QString family = f.family();
    // The stored face may be one this machine only knows by its substitute.
    s.name = family == resolvedFamily_ ? request_.font.name : family;
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : double(request_.font.size);
    s.size = int(
        std::clamp<int64_t>(roundHalfEven(points), FontSetting::kMinSize, FontSetting::kMaxSize));
    s.bold = bold_->isChecked();
    s.italic = italic_->isChecked();
    s.strikethru = f.strikeOut();
    s.underline = f.underline();
    s.color = colourChosen_ ? colourNumber(colour_) : request_.font.color;
    return s;
}

} // namespace kestrin
