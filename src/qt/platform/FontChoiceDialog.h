// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QFontDialog;
class QLineEdit;
class QPushButton;

namespace kestrin {

// The font dialog of the two font commands: the toolkit's font dialog (face, style, size,
// strike-through, underline) with a colour choice beside it (the toolkit's colour dialog), and
// OK, Cancel and Help. It opens on the stored font; a face this machine lacks shows as its
// substitute, and choosing that substitute again keeps the stored name. Bold and italic have
// boxes of their own beside the colour: the toolkit draws them for any face, while its style
// list offers them only for faces that come in such styles (the IPA fonts do not). The boxes
// and the style list follow each other; the sample shows Japanese whatever writing system
// the toolkit's list names.
class FontChoiceDialog : public QDialog {
    Q_OBJECT
public:
    FontChoiceDialog(Platform& platform, const FontDialogRequest& request,
                     QWidget* parent = nullptr);

    // The choice: name, size rounded to whole points, the four styles, the colour number.
    FontSetting chosen() const;

    QFontDialog* fontDialog() const { return font_; }
    QPushButton* colourButton() const { return colourButton_; }
    QCheckBox* boldBox() const { return bold_; }
    QCheckBox* italicBox() const { return italic_; }
    QColor colour() const { return colour_; }
    // The sample text, drawn as OK would take the font: the styles of the boxes, the colour.
    QLineEdit* sample() const { return sample_; }
    // The user's choice of colour (the colour button's dialog calls it too).
    void setColour(const QColor& colour);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void followFont(const QFont& f);
    // The style list takes the style the boxes ask for, where the face has one.
    void followBoxes();
    void styleSample();
    void chooseColour();
    void showHelp();

    Platform& platform_;
    FontDialogRequest request_;
    QString resolvedFamily_; // what the stored name resolves to here
    QString shownFamily_;    // the face the dialog shows, to tell a new face from a new style
    QString shownStyle_;     // the style it shows, to tell a new style from a new size
    QFontDialog* font_;
    QPushButton* colourButton_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QLineEdit* sample_ = nullptr;
    QColor colour_;
    bool colourChosen_ = false; // else the stored colour is kept, "the system's" included
};

} // namespace kestrin
