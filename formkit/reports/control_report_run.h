// The form window's Control Report command (File > Control Report, Ctrl+P,
// and the main window's control-report button): the form's filter dialog
// first when it has one (FormReports::controlReportFilter; Cancel ends
// the command, a filter that leaves no return ends it with the form's
// message and the period line), then the report printer chosen,
// the control-report dialog asked (preview or print now, truncated TINs),
// the record being edited posted, then the form's control report (its
// FormReports::controlReport) run over a cursor of its own on the
// client's returns, in the window's order, narrowed by the filter. The
// window's table is neither moved nor filtered by the report; while the report runs the window is
// marked Printing, its data-aware controls are suspended and the main
// window's record toolbar is disabled, and all of it is given back however
// the run ends. One run per form at a time: a second request for the same
// form's report while one runs (its preview is open) does nothing.
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/window/tax_child_services.h"

#include <string_view>

namespace formkit {

class TTaxChild;
struct FormDescription;

// Shows the generated report in the preview (printNow false) or prints it
// at once (printNow true), returning once it is done.
// Whether the control report of `window`'s form is running now in its main
// window.
bool ControlReportRunning(const TTaxChild& window);

// The caption of the hint a form without a report of its own shows
// (FormReports::controlReportHint) in place of the report.
inline constexpr std::string_view kControlReportHintCaption = "To Print a Control Report...";

// Runs the command on `window` with `show` for the last step; a form with
// a hint in place of a report shows the hint (OK) and answers true.
// Answers true once the report has run, false when nothing happened (the form has no
// control report, or its report is running already). Cancel in the
// printer set-up or the report dialog, and a post the checks refuse (after
// their message), end the command through the silent platform::EAbort
// before any report is made; errors of the printer description end it the
// same way after their message. Errors of the report or of `show` pass on
// once the window is restored.
bool RunControlReport(TTaxChild& window, const ControlReportShow& show);

// The command as the window binds it: RunControlReport with the report
// preview (clients::RunPreview) or the print at once
// (clients::PrintReportNow) over the window's services.
void ControlReportCommand(TTaxChild& window);

} // namespace formkit
