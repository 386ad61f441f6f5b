// What the program start hands the factory of the transmission management
// window (Module > Manifest Management and Testing), which lives in a
// layer above the shell: the data module, the run's values, the main
// window and the desktop's services, all borrowed from the run (they
// outlive the window). Qt's user-interface thread only.
#pragma once

#include <functional>
#include <memory>

class QDialog;

namespace datamodel {
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace platform::ui {
struct Services;
} // namespace platform::ui

namespace shell {

class TqlMain;

struct ManifestingContext {
    datamodel::TQLDM& DataModule;
    datamodel::ProgramValues& Program;
    TqlMain& Main;
    const platform::ui::Services& Desktop;
};

// Makes the window over `context`, ready to run modally.
using ManifestingWindowFactory = std::function<std::unique_ptr<QDialog>(const ManifestingContext& context)>;

} // namespace shell
