// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/SoundDialogView.h"

#include "prefs/SoundDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kestrin {
namespace {

// The preview picture: a loudspeaker with its sound waves.
QPixmap speakerPicture(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a grid of 20 by 20 units, so it scales with the picture: at 40
    // pixels a unit is 2, and the cone's edge at 12 units falls on pixel 24.
    const double u = size / 20.0;
    QPainterPath body;
    body.moveTo(3 * u, 7 * u);
    body.lineTo(7 * u, 7 * u);
    body.lineTo(12 * u, 3 * u);
    body.lineTo(12 * u, 17 * u);
    body.lineTo(7 * u, 13 * u);
    body.lineTo(3 * u, 13 * u);
    body.closeSubpath();
    g.setPen(QPen(QColor(40, 40, 40), u));
    g.setBrush(QColor(150, 150, 160));
    g.drawPath(body);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(40, 90, 200), 1.2 * u, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, from three o'clock. Starting at -50 and
    // spanning 100 degrees centres both waves on the right, in front of the cone.
    g.drawArc(QRectF(9 * u, 6 * u, 6 * u, 8 * u), -50 * 16, 100 * 16);
    g.drawArc(QRectF(9 * u, 3 * u, 9 * u, 14 * u), -50 * 16, 100 * 16);
    return pm;
}

// Play (a triangle) and stop (a square), coloured while they can be pressed, grey otherwise.
QIcon transportIcon(bool play, bool active) {
    const int size = 16;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    // Being inactive is tested first, so play matters only for the colour of an active button.
    const QColor fill = !active ? QColor(170, 170, 170)
                        : play  ? QColor(30, 150, 50)
                                : QColor(210, 30, 30);
    g.setPen(QPen(active ? QColor(40, 40, 40) : QColor(130, 130, 130), 1));
    g.setBrush(fill);
    if (play) {
        QPainterPath t;
        t.moveTo(4, 2.5);
        t.lineTo(13, 8);
        t.lineTo(4, 13.5);
        t.closeSubpath();
        g.drawPath(t);
    } else {
        // Edges on half pixels put the one-pixel pen exactly over whole pixels; on whole
        // coordinates antialiasing would blur the square's outline across two.
        g.drawRect(QRectF(3.5, 3.5, 9, 9));
    }
    return QIcon(pm);
}

} // namespace

// The size passed to the base is the property sheet's, 5895 by 5550 twips. Each builder sets its
// own size again from its controls, which gives the older style 7335 by 3675.
SoundDialogView::SoundDialogView(Program& p, SoundDialog& dialog, QWidget* parent)
    : LogicDialogView(p, dialog, 5895, 5550, dialog.helpContext, parent) {
    setWindowTitle(d_.caption);
    // Whichever builder runs must create events_, folderLabel_, ok_ and cancel_, because the
    // constructor and refresh() use these without a null test.
    if (d_.style == SoundDialog::Style::PropertySheet)
        buildPropertySheet();
    else
        buildClassic();
    // The first filling happens before the row signal is connected, so setting the initial row
    // does not come back as a choice of the user.
    refresh();
    d_.changed = [this] { refresh(); };
    handle(events_, &QListWidget::currentRowChanged, [this](int row) { d_.selectEvent(row); });
    connect(ok_, &QPushButton::clicked, this, &SoundDialogView::accept);
    connect(cancel_, &QPushButton::clicked, this, &SoundDialogView::reject);
    finishLayout();
    events_->setFocus();
}

void SoundDialogView::buildPropertySheet() {
    tab_ = new QTabWidget(this);
    auto* page = new QWidget;
    tab_->addTab(page, QStringLiteral("ｻｳﾝﾄﾞ"));
    place(tab_, 120, 120, 5415, 4335);
    // The page's own coordinates begin under the tab row.
    auto* eventsLabel = new QLabel(QStringLiteral("音を鳴らす場面(&V):"), page);
    events_ = new QListWidget(page);
    eventsLabel->setBuddy(events_);
    auto* frame = new QGroupBox(QStringLiteral("ｻｳﾝﾄﾞ"), page);
    auto* nameLabel = new QLabel(QStringLiteral("ｻｳﾝﾄﾞ名(&N):"), frame);
    combo_ = new QComboBox(frame);
    combo_->setEditable(false);
    nameLabel->setBuddy(combo_);
    browse_ = new QPushButton(QStringLiteral("参照(&B)..."), frame);
    details_ = new QPushButton(QStringLiteral("詳細(&D)..."), frame);
    details_->setEnabled(false);
    auto* testLabel = new QLabel(QStringLiteral("ﾃｽﾄ:"), frame);
    picture_ = new QLabel(frame);
    play_ = new QToolButton(frame);
    stop_ = new QToolButton(frame);
    for (QToolButton* b : {play_, stop_})
        b->setAutoRaise(true);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    ok_->setDefault(true);
    // Qt makes a dialog's push buttons auto-default, and a focused one would then take Enter from
    // OK. Switching that off leaves OK the default.
    for (QPushButton* b : {browse_, details_, cancel_})
        b->setAutoDefault(false);

    // Each rectangle counts from the control's own parent: the event list from the tab page, the
    // combo box from the group frame, OK and Cancel from the window.
    place(eventsLabel, 120, 90, 3000, 240);
    place(events_, 120, 330, 5055, 1800);
    place(frame, 120, 2220, 5055, 1620);
    place(nameLabel, 120, 270, 1500, 240);
    place(combo_, 120, 510, 3255, 330);
    place(browse_, 3495, 480, 1440, 375);
    place(details_, 3495, 960, 1440, 375);
    place(testLabel, 120, 1050, 600, 240);
    place(picture_, 780, 930, 480, 480);
    place(play_, 1380, 990, 420, 375);
    place(stop_, 1860, 990, 420, 375);
    place(ok_, 2940, 4575, 1215, 375);
    place(cancel_, 4320, 4575, 1215, 375);
    // Drawn only after place(), because the picture takes its size from the label's final width.
    picture_->setPixmap(speakerPicture(picture_->width()));
    // A QLabel has no clicked signal, so eventFilter() watches for the mouse press.
    picture_->installEventFilter(this);
    // It has to exist in this layout too, since refresh() writes to it in both.
    folderLabel_ = new QLabel(this); // remembers the folder; the property sheet never shows it
    folderLabel_->hide();
    // width = the tab's left + its width + 360; height = OK's top + its height + 600
    setDesignSize(120 + 5415 + 360, 4575 + 375 + 600);

    // QComboBox emits activated only for a choice by the user, so the setCurrentIndex() in
    // refresh() does not set this off.
    handle(combo_, &QComboBox::activated, [this](int i) { d_.onComboChosen(i); });
    handle(browse_, &QPushButton::clicked, [this] { d_.onBrowse(); });
    handle(play_, &QToolButton::clicked, [this] {
        if (d_.playShown)
            d_.onPreview();
    });
    handle(stop_, &QToolButton::clicked, [this] {
        if (d_.stopShown)
            d_.onStop();
    });
    handle(events_, &QListWidget::itemDoubleClicked, [this] { d_.onPreview(); });
}

void SoundDialogView::buildClassic() {
    auto* eventsLabel = new QLabel(QStringLiteral("音を鳴らす場面(&E):"), this);
    events_ = new QListWidget(this);
    eventsLabel->setBuddy(events_);
    auto* filesLabel = new QLabel(QStringLiteral("ｻｳﾝﾄﾞ ﾌｧｲﾙの選択(&F):"), this);
    files_ = new QListWidget(this);
    filesLabel->setBuddy(files_);
    folderLabel_ = new QLabel(this);
    // Plain text keeps Qt from reading a folder name that looks like markup as rich text.
    folderLabel_->setTextFormat(Qt::PlainText);
    enable_ = new QCheckBox(QStringLiteral("設定を有効にする(&N)"), this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    test_ = new QPushButton(QStringLiteral("ﾃｽﾄ(&T)"), this);
    help_ = new QPushButton(QStringLiteral("ﾍﾙﾌﾟ(&H)"), this);
    ok_->setDefault(true);
    for (QPushButton* b : {cancel_, test_, help_})
        b->setAutoDefault(false);

    place(eventsLabel, 120, 120, 3000, 240);
    place(events_, 120, 360, 3000, 2340);
    place(filesLabel, 3240, 120, 2400, 240);
    place(files_, 3240, 360, 2400, 2100);
    place(folderLabel_, 3240, 2520, 2400, 240);
    place(enable_, 120, 2820, 3000, 255);
    place(ok_, 5760, 360, 1215, 375);
    place(cancel_, 5760, 840, 1215, 375);
    place(test_, 5760, 1440, 1215, 375);
    place(help_, 5760, 1920, 1215, 375);
    // width = OK's left + its width + 360; height = the check box's top + its height + 600
    setDesignSize(5760 + 1215 + 360, 2820 + 255 + 600);

    // A click on the row that is already current changes no row, so only this signal reports it. A
    // click on another row raises both signals, and onFileClicked() can get the same row twice.
    handle(files_, &QListWidget::itemClicked,
           [this](QListWidgetItem* item) { d_.onFileClicked(files_->row(item)); });
    // The keyboard moves the selection too.
    handle(files_, &QListWidget::currentRowChanged, [this](int row) { d_.onFileClicked(row); });
    handle(files_, &QListWidget::itemDoubleClicked,
           [this](QListWidgetItem* item) { d_.onFileActivated(files_->row(item)); });
    // Testing a sound, the help and the box change nothing the view shows.
    connect(events_, &QListWidget::itemDoubleClicked, this, [this] { d_.onTest(); });
    connect(test_, &QPushButton::clicked, this, [this] { d_.onTest(); });
    connect(help_, &QPushButton::clicked, this, [this] { d_.onHelp(); });
    // The signal toggled also fires when refresh() sets the box from enableChecked; filling_ keeps
    // that from being stored as the user's change.
    connect(enable_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_)
            d_.enableChecked = on;
    });
}

void SoundDialogView::refresh() {
    // Clearing lists, setting rows and checking the box below emit the same signals as the user's
    // actions, so the flag has to cover all of it.
    filling_ = true;
    if (events_->count() != d_.events.size()) {
        events_->clear();
        events_->addItems(d_.events);
    }
    events_->setCurrentRow(d_.selectedEvent);
    // A long folder shows its end, where the folders walked into are.
    folderLabel_->setText(folderLabel_->fontMetrics().elidedText(d_.folderLabel, Qt::ElideLeft,
                                                                 folderLabel_->width()));
    folderLabel_->setToolTip(d_.folderLabel);
    if (combo_) {
        QStringList shown;
        for (int i = 0; i < combo_->count(); ++i)
            shown << combo_->itemText(i);
        // The whole lists are compared, order included, and the box is refilled only when they
        // differ. The index is set afterwards because clear() loses it.
        if (shown != d_.comboEntries) {
            combo_->clear();
            combo_->addItems(d_.comboEntries);
        }
        combo_->setCurrentIndex(d_.comboSelected);
        // Each image shows lit or grey in every state: only its look and its button follow.
        picture_->setVisible(d_.previewShown);
        play_->setIcon(transportIcon(true, d_.playShown));
        play_->setEnabled(d_.playShown);
        stop_->setIcon(transportIcon(false, d_.stopShown));
        stop_->setEnabled(d_.stopShown);
    }
    if (files_) {
        // Starting from equal counts keeps the loop from reading past the shorter list: 3 rows
        // against 5 entries skip the loop and refill at once.
        bool same = files_->count() == int(d_.fileEntries.size());
        for (int i = 0; same && i < files_->count(); ++i)
            same = files_->item(i)->text() == d_.fileEntries[size_t(i)].text;
        // Refilling only on a difference keeps the scroll position when a refresh merely moves the
        // selection. Walking into a folder with other entries does refill.
        if (!same) {
            files_->clear();
            for (const SoundDialog::FileEntry& f : d_.fileEntries)
                files_->addItem(f.text);
        }
        files_->setCurrentRow(d_.fileSelected);
        enable_->setChecked(d_.enableChecked);
    }
    filling_ = false;
}

bool SoundDialogView::eventFilter(QObject* watched, QEvent* event) {
    // A press of any mouse button on the picture plays the preview and is consumed here.
    if (watched == picture_ && event->type() == QEvent::MouseButtonPress) {
        handle([this] { d_.onPreview(); });
        return true;
    }
    // The event type must be checked before the cast, since only key events are QKeyEvent objects.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter does what a double click on an event does in each layout. Returning true consumes
        // the key, which would otherwise go on to the default button OK and close the dialog.
        if (enter && watched == events_) {
            handle([this] {
                if (d_.style == SoundDialog::Style::PropertySheet)
                    d_.onPreview();
                else
                    d_.onTest();
            });
            return true;
        }
        // In the property sheet files_ is null and matches no watched object. In the older style
        // Enter activates the current row, just as a double click does.
        if (enter && watched == files_) {
            handle([this] { d_.onFileActivated(files_->currentRow()); });
            return true;
        }
    }
    return ProgramDialog::eventFilter(watched, event);
}

SoundDialogView::~SoundDialogView() {
    // The callback captures this view, while the logic object is only referenced and can live on;
    // a later change must not call into a destroyed window.
    d_.changed = nullptr;
}

} // namespace kestrin
