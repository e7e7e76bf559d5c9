// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kestrin {

// What the logic of every dialog and modal form has in common: it is shown until it has
// ended, and it says how it ended. A dialog's logic also has load(), which fills its controls
// from the program and opens it again, and one handler per control; OK and Cancel (Esc, the
// close box) are the two every dialog has. Frame::runDialog shows one, whatever it is.
class DialogLogic {
public:
    enum class Ending { Open, Accepted, Cancelled };

    virtual ~DialogLogic() = default;

    // OK: a dialog whose OK may refuse what was entered stays open.
    virtual void onOk() { end(Ending::Accepted); }
    virtual void onCancel() { end(Ending::Cancelled); }

    bool ended() const { return ending_ != Ending::Open; }
    bool accepted() const { return ending_ == Ending::Accepted; }
    Ending ending() const { return ending_; }

protected:
    void end(Ending how) { ending_ = how; }
    // load() opens the dialog again.
    void reopen() { ending_ = Ending::Open; }

private:
    Ending ending_ = Ending::Open;
};

} // namespace kestrin
