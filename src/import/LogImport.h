#pragma once

namespace kestrin {

struct Program;

// "データ追加＆更新(&A)": asks for communication logs and merges them into the data files.
void LogImportCommand(Program& p);

} // namespace kestrin
