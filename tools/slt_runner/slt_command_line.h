// The slt_runner command: arguments, per-file and total lines, exit status.
//   slt_runner [--skip-list FILE] TEST_FILE...
// Prints "FILE: N passed, N failed, N skipped" for each file and "N
// passed, N failed" at the end on `out`; failures are described on `err`.
// Returns 0 when nothing failed, 1 when a record failed (or a file could
// not be read), 2 for a usage or skip-list error.
//
// One thread.
#pragma once

#include "tools/slt_runner/slt_engine.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace slt {

// Makes the engine for one file; each file starts with a fresh engine.
using SltEngineMaker = std::function<std::unique_ptr<SltEngine>()>;

int RunSltCommand(const std::vector<std::string>& args, const SltEngineMaker& makeEngine, std::ostream& out,
                  std::ostream& err);

} // namespace slt
