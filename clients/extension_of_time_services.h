// What the extension-of-time window and its control report work with,
// handed in by the one who makes them (client management, the tests). All
// references are borrowed and must outlive the window.
// Qt's user-interface thread only.
#pragma once

#include "report/report_printer.h"

#include <cstdint>
#include <functional>

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel

namespace platform::print {
class Printer;
} // namespace platform::print

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace clients {

struct ExtensionOfTimeServices {
    // The year database: its Client and Transmitter tables, the work query
    // (the filers offered) and the work table (the control report's rows).
    datamodel::TQLDM& DataModule;
    // IrsFolder, PrintMethod and the report printers, the PDF folders.
    datamodel::ProgramValues& Program;
    // The tray messages and the busy cursor.
    datamodel::MainWindowServices& MainWindow;
    // Every prompt: the folder dialog, the questions, the printer setup.
    platform::ui::Dialogs& Dialogs;
    // The key "QUILLORY": the folder of the transmittal.
    platform::settings::SettingsStore& Settings;
    // The printer the control report goes to.
    platform::print::Printer& Printer;
    // Shows a help topic after the installation check; empty: the Help
    // button is disabled.
    std::function<void(int32_t helpContext)> ShowHelp = {};
    // The date and time the control report prints; empty: the system's.
    report::ReportPrinter::Clock ReportClock = {};
    // A number below 100,000,000 that names the report's memory table;
    // empty: a random one.
    std::function<uint32_t()> MemoryTableNumber = {};
};

} // namespace clients
