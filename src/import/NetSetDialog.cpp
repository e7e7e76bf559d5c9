/*
 * Keeps a dialog's state: load remembers the current form, onOk marks it accepted and closed,
 * onCancel only closes it.
 */
#include "import/NetSetDialog.h"

#include "app/Program.h"

namespace kestrin {

NetSetDialog::NetSetDialog(Program& p) : p_(p) {}

void NetSetDialog::load() { form_ = p_.CurrentForm; }
void NetSetDialog::onOk() {
    accepted = true;
    closed = true;
}
void NetSetDialog::onCancel() { closed = true; }
void NetSetDialog::onAddNet() {}
void NetSetDialog::refillNets() {}

} // namespace kestrin
