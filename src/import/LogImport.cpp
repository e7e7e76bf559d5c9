#include "import/LogImport.h"

namespace kestrin {

void LogImportCommand(Program&) {}

} // namespace kestrin
