// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/DialogLogic.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kestrin {

struct Program;
class Timer;

// The sound settings dialog frmSounds: a wave file, or none, for each of the sixteen sound
// events. Two styles, chosen by "WavPro" when it opens: the property sheet (an event list, a
// sorted combo box of one folder's wave files, browse and preview) and the older style (an
// event list, a file list that walks folders and drives, test, help and the on/off box).
// While it is open it keeps a folder (ending in "/") and a name (empty: no sound) per event;
// the events' files change only on OK.
class SoundDialog : public DialogLogic {
public:
    enum class Style { PropertySheet, Classic };
    static constexpr int kEvents = 16;
    static constexpr int kSheetHelpContext = 6;
    static constexpr int kClassicHelpContext = 5;

    // What an entry of the older style's file list stands for.
    enum class EntryKind { None, File, Parent, Folder, Drive };
    struct FileEntry {
        QString text; // as the list shows it
        EntryKind kind = EntryKind::None;
        QString target; // a folder's name, a drive's root path
    };

    explicit SoundDialog(Program& p);
    ~SoundDialog();

    // Splits each event's file, fills the event list and selects event 0.
    void load();

    // Selecting an event in either event list refills or reselects the file choice.
    void selectEvent(int e);

    // Property-sheet style.
    void FillSoundNames();         // refills the combo box for the selected event
    void onComboChosen(int index); // an entry of the combo box, -1 for none
    void onBrowse();               // "参照(&B)..."
    void onPreview();              // play, the picture, a double click or Enter on the events
    void onStop();

    // Older style.
    void FillSoundFiles();           // refills the file list for the selected event
    void onFileClicked(int index);   // a click on an entry of the file list
    void onFileActivated(int index); // a double click or Enter on an entry
    void onTest();                   // "ﾃｽﾄ(&T)", a double click or Enter on the events
    void onHelp();                   // "ﾍﾙﾌﾟ(&H)"

    void onOk() override;
    void onCancel() override; // also Esc

    // The folder and name an event's stored file opens with.
    struct Split {
        QString folder;
        QString name;
    };
    static Split splitSoundFile(const QString& stored, const QString& soundFolder);
    // The stored form of a folder and name: relative to the sound folder for a file inside it
    // ("bell.wav", "media/chord.wav"), else the full path; "not" for none.
    static QString joinSoundFile(const QString& folder, const QString& name,
                                 const QString& soundFolder);
    // A folder as the folder label shows it: without its trailing "/", except the root.
    static QString folderLabelOf(const QString& folder);

    Style style = Style::PropertySheet;
    QString caption;
    int helpContext = kSheetHelpContext;
    QStringList events; // List3 or List1
    int selectedEvent = -1;
    std::array<QString, kEvents> folder;
    std::array<QString, kEvents> name;
    QString folderLabel; // Label1(2): the folder the choice list shows

    // Property sheet: Combo1, the preview picture and the play and stop images. The picture
    // and both images follow one state.
    enum class Preview {
        Unset,   // no event shown yet: no picture, play and stop grey
        NoSound, // no sound chosen: no picture, play grey, stop lit
        Ready,   // a sound chosen: the picture, play lit, stop grey
        Playing, // from the click to the end of the preview: the picture, play grey, stop lit
    };
    // One look of the preview, read as a flag from the state and never stored apart from it.
    class PreviewLook {
    public:
        PreviewLook(const Preview& state, std::initializer_list<Preview> shownIn) : state_(state) {
            for (Preview s : shownIn)
                shownIn_ |= 1u << unsigned(s);
        }
        operator bool() const { return (shownIn_ >> unsigned(state_)) & 1u; }

    private:
        const Preview& state_;
        unsigned shownIn_ = 0;
    };
    QStringList comboEntries;
    int comboSelected = -1;
    Preview preview = Preview::Unset;
    const PreviewLook previewShown{preview, {Preview::Ready, Preview::Playing}};
    const PreviewLook playShown{preview, {Preview::Ready}};
    const PreviewLook playInactiveShown{preview,
                                        {Preview::Unset, Preview::NoSound, Preview::Playing}};
    const PreviewLook stopShown{preview, {Preview::NoSound, Preview::Playing}};
    const PreviewLook stopInactiveShown{preview, {Preview::Unset, Preview::Ready}};
    bool previewPending = false; // between the click and the end of the preview

    // Older style: List2 and the check box.
    std::vector<FileEntry> fileEntries;
    int fileSelected = -1;
    bool enableChecked = true;

    // The mounted volume roots the older style lists as drives (tests replace it).
    std::function<QStringList()> driveRoots;
    // Called when state changed outside a handler the view called (the preview's end). The
    // view that sets it clears it when it closes.
    std::function<void()> changed;

    // The bundled sound folder, "the folder" relative names are found in; ends in "/".
    const QString& soundFolder() const { return soundFolder_; }

private:
    void showComboChoice();
    void applyFileChoice();
    void endPreview();

    Program& p_;
    QString soundFolder_;
    QString listFolder_; // the folder whose files the choice list holds; ends in "/"
    bool refill_ = false;
    std::unique_ptr<Timer> previewTimer_;
};

} // namespace kestrin
