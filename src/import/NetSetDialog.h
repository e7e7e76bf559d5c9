#pragma once

#include <QString>
#include <QStringList>

namespace kestrin {

struct Program;

// The library information dialog frmNetSet: its state and handlers. The view shows the state
// and forwards the user's actions.
class NetSetDialog {
public:
    explicit NetSetDialog(Program& p);

    // Fills the controls from CurrentForm (remembered to the end).
    void load();
    void onOk();
    void onCancel();
    void onAddNet(); // "ﾈｯﾄの追加(&A)"
    void refillNets();

    QString caption;        // the dialog caption
    QStringList netNames;   // Combo1
    int selectedNet = 0;    // index into netNames
    bool commandEnabled = true;
    QString command;        // Text1(0)
    QString msg1;           // Text1(1)
    QString msg2;           // Text1(2)
    bool addNetEnabled = false; // the net dialog comes later
    bool closed = false;
    bool accepted = false;
    QString loadError;

    static constexpr int kHelpContext = 103;
    static constexpr int kDesignWidth = 6855;
    static constexpr int kDesignHeight = 2280;

private:
    Program& p_;
    int form_ = 0;
};

} // namespace kestrin
