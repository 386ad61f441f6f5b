// Program entry: makes the Qt application and runs the program start
// (shell/program_start.h), which owns everything else. The guarded
// application shows an error leaving any window's event handler and goes on.
// The one option of our own, --data-folder <folder>, names the user's data
// folder (shell/data_folder.h).
#include "shell/data_folder.h"
#include "shell/program_start.h"

#include "platform/widgets/qt_application.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    platform::ui::QtGuardedApplication application(argc, argv);
    // Qt has taken its own options out of argv by now.
    const std::vector<std::string> arguments(argv, argv + argc);
    shell::ProgramStartOptions options;
    options.Environment.DataFolder = shell::DataFolderOptionValue(arguments);
    return shell::RunProgram(std::move(options));
}
