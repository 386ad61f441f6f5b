// What a form window (TTaxChild) is handed when it is made: the desktop
// services, the main window and the data module it works with, the run's
// values, and the few commands of other windows it calls. The program start
// builds one per window through the form-window factory; tests build their
// own. Every reference must outlive the window.
//
// User-interface thread only.
#pragma once

#include "formkit/window/form_dialogs.h"
#include "formkit/window/form_host.h"
#include "formkit/window/form_image_replay.h"
#include "platform/ui/services.h"

#include <QPoint>

class QWidget;

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace report {
class ReportPrinter;
} // namespace report

namespace datamodel {
class TQLDM;
struct ProgramValues;
} // namespace datamodel

namespace formkit {

// What shows a control report the window has run: the program's report
// viewer, or the printer at once when `printNow` (control_report_run.h).
using ControlReportShow = std::function<void(report::ReportPrinter& printer, bool printNow)>;

// What the tab-stop dialog is asked when the user right-clicks a box: the
// caption it shows, where it opens (the box's top-left corner on the
// screen) and the current tab stop of each editor of the box, in order.
struct TabStopRequest {
    std::string BoxCaption;
    QPoint TopLeft;
    std::vector<bool> CurrentTabStops;
};
// Shows the tab-stop dialog; answers the choice (true: the box's editors
// are tab stops) or std::nullopt when the user cancels.
using TabStopChooser = std::function<std::optional<bool>(const TabStopRequest& request)>;

struct TaxChildServices {
    // The dialogs, the settings store, the clock, the screen and the
    // printer, and the rest a window's own windows need.
    platform::ui::Services Desktop;
    FormHost& MainWindow;
    datamodel::TQLDM& DataModule;
    datamodel::ProgramValues& Program;
    // Client management's Edit of the active client (File > Client); empty:
    // the window shows client management instead.
    std::function<void()> EditClient;
    // The tab-stop dialog; empty: a right click on a box changes nothing.
    TabStopChooser ChooseTabStop;
    // Whether the program is closing (then the last form window does not
    // bring client management back); empty: never.
    std::function<bool()> ProgramClosing;
    // The program's long-lived dialogs the window opens (form_dialogs.h);
    // empty: none.
    FormDialogs Dialogs = {};
    // The form images Print Forms draws the copies on; empty: the data
    // module's forms-overlay database.
    FormImageLoader LoadFormImage = {};
};

} // namespace formkit
