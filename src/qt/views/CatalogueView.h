// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QWidget>

#include <cstdint>

class QScrollBar;

namespace kestrin {

struct Program;
struct FontSetting;

// The catalogue window frmChild of one slot: paints the three header lines and the visible
// rows straight from the slot (it keeps no copy of the entries), and hands every event to the
// catalogue logic. The main window places it in a QMdiSubWindow and calls refresh() whenever
// Frame::catalogueChanged(form) arrives for its form.
class CatalogueView : public QWidget {
    Q_OBJECT
public:
    CatalogueView(Program& p, int form, QWidget* parent = nullptr);

    int form() const { return form_; }

    // Takes the scroll ranges and values, caption and font from the slot and repaints.
    void refresh();
    // While held, the window has no caption: its frame measures the caption at every step of
    // being placed, shown and maximised, and takes it once it stands. Letting go takes it.
    void holdCaption(bool hold);
    bool captionHeld() const { return captionHeld_; }

    // Where entry row r (0..54) is drawn, in this widget's coordinates.
    QRect rowRect(int row) const;
    int rowHeight() const { return rowHeight_; }

    QSize sizeHint() const override;

    // The display font of a stored font setting (size in points).
    static QFont displayFont(const FontSetting& setting);
    // A colour number &H00BBGGRR& (red in the low byte); -1 gives the fallback.
    static QColor colourOf(int64_t number, const QColor& fallback);

Q_SIGNALS:
    // The user asked to close the window (its sub-window's close box, Ctrl+F4, ...). The
    // window stays open; the receiver decides through the program's close procedure and
    // destroys the window when the slot is freed.
    void closeRequested(int form);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Files dropped onto the window open as the open command opens them.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Font, row height, scroll bars and visible rows after a resize or a font change.
    void layOut();
    bool takeFont();
    double rowRight() const; // where the rows end, in pixels
    int rowAt(const QPointF& pos) const;
    double panelLeft() const;

    Program& p_;
    const int form_;
    QScrollBar* vbar_;
    QScrollBar* hbar_;
    QFont font_;
    int64_t fontColour_ = -1;
    bool fontSet_ = false;
    bool captionHeld_ = false;
    int rowHeight_ = 16;
    double ascent_ = 12;
};

} // namespace kestrin
