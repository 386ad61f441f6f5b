// Program entry: makes the Qt application and runs the program start
// (shell/program_start.h), which owns everything else.
#include "shell/program_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return shell::RunProgram({});
}
