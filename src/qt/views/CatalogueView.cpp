// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/views/CatalogueView.h"

#include "catalogue/CatalogueWindow.h"
#include "pdf/FontSupport.h"
#include "program/Program.h"
#include "qt/views/FileDrop.h"
#include "qt/widgets/FlatGrooveStyle.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

// Shows one catalogue slot and turns Qt events into calls on the catalogue logic. Keys, mouse
// presses and scroll bar changes go to functions that get the shared Program and the form number;
// refresh() then reads the slot back into the scroll bars and caption and requests a repaint,
// which reads the slot once more. In the other direction, layOut() measures the widget and reports
// the visible rows and the horizontal scroll range. Both painting and hit testing rest on the row
// height from takeFont(), so the font has to be taken first.
constexpr double kTwipsPerPixel = 15.0;
const QColor kCaretColour(192, 192, 192);
const QColor kExistingMarkColour(0, 0, 255);
const QColor kNewMarkColour(255, 0, 0);

int toTwips(int px) {
    return int(px * kTwipsPerPixel);
}

CatalogueKey keyOf(const QKeyEvent* e) {
    using K = CatalogueKey;
    switch (e->key()) {
    case Qt::Key_Space:
        return K::Space;
    // Qt reports Shift+Tab as Backtab. Both become the same key here, and keyPressEvent passes
    // Shift separately.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return K::Tab;
    case Qt::Key_M:
        return K::M;
    case Qt::Key_Asterisk:
        // On a Japanese keyboard the asterisk is the shifted colon key, so outside the keypad the
        // two characters count as one key.
        return (e->modifiers() & Qt::KeypadModifier) ? K::KeypadAsterisk : K::ColonAsterisk;
    case Qt::Key_Colon:
        return K::ColonAsterisk;
    case Qt::Key_Up:
        return K::Up;
    case Qt::Key_Down:
        return K::Down;
    case Qt::Key_PageUp:
        return K::PageUp;
    case Qt::Key_PageDown:
        return K::PageDown;
    case Qt::Key_Home:
        return K::Home;
    case Qt::Key_End:
        return K::End;
    case Qt::Key_Left:
        return K::Left;
    case Qt::Key_Right:
        return K::Right;
    case Qt::Key_Insert:
        return K::Insert;
    case Qt::Key_Backspace:
        return K::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return K::Enter;
    case Qt::Key_Escape:
        return K::Escape;
    default:
        return K::Other;
    }
}

} // namespace

QFont CatalogueView::displayFont(const FontSetting& setting) {
    return fontOf(setting);
}

QColor CatalogueView::colourOf(int64_t number, const QColor& fallback) {
    // The namespace must be named: a bare colourOf would find this member and call itself without
    // end.
    return kestrin::colourOf(number, fallback);
}

CatalogueView::CatalogueView(Program& p, int form, QWidget* parent)
    : QWidget(parent), p_(p), form_(form) {
    installFontSubstitutions();
    // Qt no longer clears the background with this set, so paintEvent has to fill the whole widget
    // itself, even when the form is not valid.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would arrive only while a button is held down.
    setMouseTracking(true);
    setAcceptDrops(true);

    vbar_ = new QScrollBar(Qt::Vertical, this);
    vbar_->setObjectName(QStringLiteral("VScroll1"));
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    hbar_->setObjectName(QStringLiteral("HScroll1"));
    FlatGrooveStyle::apply(vbar_);
    FlatGrooveStyle::apply(hbar_);
    // The keys of the scroll bars are the window's keys; clicking them must not take the
    // focus away from the window either.
    vbar_->setFocusPolicy(Qt::NoFocus);
    hbar_->setFocusPolicy(Qt::NoFocus);
    hbar_->setSingleStep(kCatalogueHSmallChange);
    hbar_->setPageStep(kCatalogueHLargeChange);
    vbar_->setSingleStep(1);

    connect(vbar_, &QScrollBar::valueChanged, this, [this](int value) {
        CatalogueScrolled(p_, form_, value);
        refresh();
    });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int value) {
        CatalogueHScrolled(p_, form_, value);
        refresh();
    });

    // The font is taken first so that the row height is real from the start. If the setting is
    // still the same at the refresh below, that refresh lays nothing out, and the first resize
    // event does it.
    takeFont();
    CatalogueLoaded(p_, form_);
    refresh();
}

QSize CatalogueView::sizeHint() const {
    // The design size of the window, 6720 x 4080 twips.
    return QSize(448, 272);
}

bool CatalogueView::takeFont() {
    const FontSetting& fs = p_.settings.ChildFont;
    QFont f = displayFont(fs);
    // fontSet_ lets the first call through even when the setting equals the default font and
    // colour. Later calls return true only after a change, which makes refresh() lay out again.
    if (fontSet_ && f == font_ && fs.color == fontColour_)
        return false;
    fontSet_ = true;
    font_ = f;
    fontColour_ = fs.color;
    QFontMetricsF m(font_);
    ascent_ = m.ascent();
    // Rounded up so that rows fall on whole pixels without cutting glyphs: a height of 15.2 gives
    // 16. The minimum of 1 keeps rowAt() from dividing by zero.
    rowHeight_ = std::max(1, int(std::ceil(m.height())));
    return true;
}

void CatalogueView::refresh() {
    if (!FormTable::validForm(form_))
        return;
    if (takeFont())
        layOut();
    const FormSlot& s = p_.forms[form_];
    {
        // With signals on, setting a range or value could emit valueChanged, which would write
        // back to the slot and enter refresh() again. The range goes before the value because
        // setValue clamps to it: with an old maximum of 10, a top entry of 40 would end up at 10.
        QSignalBlocker bv(vbar_);
        QSignalBlocker bh(hbar_);
        vbar_->setRange(1, catalogueScrollMax(s));
        vbar_->setPageStep(std::max(1, s.visibleRows));
        vbar_->setValue(s.topEntry);
        hbar_->setRange(0, s.hScrollMax);
        hbar_->setValue(s.hScrollValue);
    }
    if (!captionHeld_)
        setWindowTitle(s.windowCaption());
    update();
}

void CatalogueView::holdCaption(bool hold) {
    captionHeld_ = hold;
    setWindowTitle(hold || !FormTable::validForm(form_) ? QString()
                                                        : p_.forms[form_].windowCaption());
}

void CatalogueView::layOut() {
    // Not while minimised: the caret must not jump for a window that is only an icon.
    for (const QWidget* w = this; w; w = w->parentWidget())
        if (w->isMinimized())
            return;
    int vw = vbar_->sizeHint().width();
    int hh = hbar_->sizeHint().height();
    vbar_->setGeometry(width() - vw, 0, vw, height());
    // The horizontal bar stops where the vertical one begins. The minimum keeps its width positive
    // in a window narrower than the vertical bar.
    hbar_->setGeometry(0, height() - hh, std::max(1, width() - vw), hh);
    int rows = catalogueVisibleRows(toTwips(height()), toTwips(hh), toTwips(3 * rowHeight_),
                                    toTwips(rowHeight_));
    CatalogueResized(p_, form_, rows, catalogueHScrollMax(toTwips(width())));
}

void CatalogueView::resizeEvent(QResizeEvent*) {
    layOut();
    refresh();
}

double CatalogueView::panelLeft() const {
    // Negative because scrolling right moves the contents left: a scroll value of 1500 twips puts
    // the panel at -100 pixels.
    return -p_.forms[form_].hScrollValue / kTwipsPerPixel;
}

QRect CatalogueView::rowRect(int row) const {
    double left = panelLeft() + kCatalogueLineLeft / kTwipsPerPixel;
    return QRectF(left, (3 + row) * rowHeight_, kCatalogueLineWidth / kTwipsPerPixel, rowHeight_)
        .toAlignedRect();
}

double CatalogueView::rowRight() const {
    // In a window wider than the rows they reach to the scroll bar: the caret's highlight
    // spans the whole width, and a click beside a row's text still hits the row.
    const double right = panelLeft() + (kCatalogueLineLeft + kCatalogueLineWidth) / kTwipsPerPixel;
    return std::max(right, double(vbar_->x()));
}

int CatalogueView::rowAt(const QPointF& pos) const {
    double left = panelLeft() + kCatalogueLineLeft / kTwipsPerPixel;
    double right = rowRight();
    double y = pos.y() - 3.0 * rowHeight_;
    // Points above the rows must be turned away before the division: the cast truncates towards
    // zero, so a click in the last header line would otherwise hit row 0.
    if (pos.x() < left || pos.x() >= right || y < 0)
        return -1;
    // With rows 16 pixels high, a click at y = 85 lies 37 below the header and gives row 2. The
    // row may still lie past the last entry; that is not checked here.
    int row = int(y / rowHeight_);
    return row < kCatalogueRows ? row : -1;
}

void CatalogueView::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), Qt::white);
    if (!FormTable::validForm(form_))
        return;
    const FormSlot& s = p_.forms[form_];
    const QColor normal = colourOf(fontColour_, palette().color(QPalette::WindowText));
    const double left = panelLeft() + kCatalogueLineLeft / kTwipsPerPixel;
    const double width = kCatalogueLineWidth / kTwipsPerPixel;
    g.setFont(font_);

    // Each line is a label of its own: text never runs past its width.
    auto line = [&](int index, const QString& text, const QColor& colour) {
        QRectF box(left, double(index * rowHeight_), width, rowHeight_);
        g.setClipRect(box);
        g.setPen(colour);
        // Text drawn at a point starts from its baseline, hence the ascent added to the top of the
        // row.
        g.drawText(QPointF(left, box.top() + ascent_), text);
    };
    for (int i = 0; i < 3; ++i)
        line(i, CatalogueHeaderLine(p_, form_, i), normal);

    for (int r = 0; r < kCatalogueRows; ++r) {
        double top = double((3 + r) * rowHeight_);
        if (top >= height())
            break;
        if (r == s.caretRow) {
            // The clip of the line drawn before is still set and would cut the highlight off.
            g.setClipping(false);
            g.fillRect(QRectF(left, top, rowRight() - left, rowHeight_), kCaretColour);
        }
        // Entries count from 1: with 10 as the top entry, row 3 shows entry 13. The highlight is
        // painted before this check, so the caret shows on an empty row too.
        int e = s.topEntry + r;
        if (e < 1 || e > s.entryCount())
            continue;
        QColor colour = normal;
        switch (p_.forms.shownMark(form_, e)) {
        case MarkState::ExistingMark:
            colour = kExistingMarkColour;
            break;
        case MarkState::NewMark:
            colour = kNewMarkColour;
            break;
        case MarkState::Unmarked:
            break;
        }
        line(3 + r, s.entry(e), colour);
    }
}

void CatalogueView::keyPressEvent(QKeyEvent* e) {
    Qt::KeyboardModifiers m = e->modifiers();
    bool consumed = CatalogueKeyDown(p_, form_, keyOf(e), m & Qt::ShiftModifier,
                                     m & Qt::ControlModifier, m & Qt::AltModifier);
    // The base class ignores the event, which lets Qt offer the key to the parent widget.
    if (!consumed) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    refresh();
}

bool CatalogueView::focusNextPrevChild(bool) {
    // Tab marks the caret line; it never moves the focus out of the window.
    return false;
}

void CatalogueView::mousePressEvent(QMouseEvent* e) {
    int row = rowAt(e->position());
    if (row >= 0) {
        CatalogueMousePressed(p_, form_, row, e->button() == Qt::LeftButton);
        refresh();
    }
}

void CatalogueView::mouseReleaseEvent(QMouseEvent* e) {
    if (rowAt(e->position()) >= 0)
        CatalogueMouseReleased(p_, form_);
}

void CatalogueView::mouseDoubleClickEvent(QMouseEvent* e) {
    int row = rowAt(e->position());
    if (row >= 0 && e->button() == Qt::LeftButton) {
        // The second press of a double click arrives as this event alone.
        CatalogueMousePressed(p_, form_, row, true);
        CatalogueDoubleClicked(p_, form_, row);
        refresh();
    }
}

void CatalogueView::mouseMoveEvent(QMouseEvent*) {
    CatalogueMouseMoved(p_);
}

void CatalogueView::wheelEvent(QWheelEvent* e) {
    // The wheel turns the scroll bars, whose changes scroll as a drag would.
    bool sideways = e->angleDelta().x() != 0 && e->angleDelta().y() == 0;
    // Delivered at once, so the bar's valueChanged handler has run by the time this returns. A
    // diagonal turn such as (40, 120) goes to the vertical bar; only a purely sideways one goes to
    // the horizontal bar.
    QCoreApplication::sendEvent(sideways ? hbar_ : vbar_, e);
}

void CatalogueView::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    CatalogueFocused(p_, form_);
}

void CatalogueView::closeEvent(QCloseEvent* e) {
    e->ignore();
    // The signal comes last: a directly connected receiver may free the slot, so nothing of the
    // window is used after it.
    Q_EMIT closeRequested(form_);
}

void CatalogueView::dragEnterEvent(QDragEnterEvent* e) {
    takeFileDrag(p_, e);
}

void CatalogueView::dragMoveEvent(QDragMoveEvent* e) {
    // Qt asks again at each move of the drag, so moves get the same answer as the entry.
    takeFileDrag(p_, e);
}

void CatalogueView::dropEvent(QDropEvent* e) {
    takeFileDrop(p_, e, this);
}

} // namespace kestrin
