// What the bulk TIN response window hands its two print commands: the
// response table in the window's order and filter (its current row is the
// selected recipient), the names the report and the print jobs are titled
// with, and the window's cancel request. The window calls the commands
// through hooks its maker binds (the factory gives them the printers and
// the form images); they are:
//
//   PreviewBulkTinResults  "&Print": the response report in the preview
//   PrintBulkTinNotices    "Print &W-9": the W-9 options, then the W-9s,
//                          W-9Ss and first B-notices of the chosen rows
//
// Both leave the table on the row it stood on. Qt's user-interface thread.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace datamodel {
class BulkTinResponseTable;
class MainWindowServices;
class TQLDM;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

struct BulkTinPrintContext {
    platform::ui::Dialogs& Dialogs;
    datamodel::MainWindowServices& MainWindow;
    datamodel::TQLDM& DataModule;
    // The response table as the window shows it (order and filter).
    datamodel::BulkTinResponseTable& Responses;
    // The file the user chose (a response file or its ZIP): the report's
    // "Response File: " line.
    std::string SourceFile;
    // The response file loaded (the window's file-name pane): the batch
    // print job's title.
    std::string LoadedFileName;
    // The digits after the first "." of the loaded file's name ("~TID").
    std::string TrackingDigits;
    // "Suppress IRS Matches" is checked.
    bool SuppressMatches = false;
    // The window, for placing the options dialog; may be null.
    QWidget* Window = nullptr;
    // Asked between the rows of a print run: true once the user confirmed
    // cancelling it (the window's Close reads "&Cancel" meanwhile).
    std::function<bool()> CancelRequested;
    // Told when a print run starts (true) and ends (false), whatever ends it.
    std::function<void(bool printing)> SetPrinting;
};

// The window's hooks; an empty hook leaves its button doing nothing.
struct BulkTinPrintHooks {
    std::function<void(const BulkTinPrintContext&)> PreviewResults;
    std::function<void(const BulkTinPrintContext&)> PrintNotices;
};

} // namespace formkit
