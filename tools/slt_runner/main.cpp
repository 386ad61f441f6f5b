// slt_runner: runs sqllogictest files against the engine's SQL processor.
//   slt_runner [--skip-list FILE] TEST_FILE...
// See slt_command_line.h for the output and the exit status.
#include "tools/slt_runner/processor_slt_engine.h"
#include "tools/slt_runner/slt_command_line.h"
#include "tools/slt_runner/slt_statement_factory.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const slt::SltStatementFactory factory;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return slt::RunSltCommand(
        args, [&factory] { return std::make_unique<slt::ProcessorSltEngine>(factory); }, std::cout, std::cerr);
}
