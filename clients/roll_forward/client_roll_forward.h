// The client roll-forward: copies the filers of the prior-year database into
// the current-year database with their state ids (CSID) and ACA ALE group
// members (ALEGroup), leaving behind what the user excludes and resetting
// what must not carry over. It is the client management window's "Roll
// Forward..." action, which the window also offers by itself at its first
// show when its list is empty and the prior year has clients
// (CountPriorYearClients).
//
// A run, in order:
//   1. opens the prior-year Client, CSID and ALEGroup through the data
//      module's RollForwardTable, RollForwardTable1 and RollForwardTable2
//      (the first connects the prior-year database); a failure disconnects
//      and ends with "Failed to open prior year client information." and the
//      hint to locate the prior-year database (ErrorAbort), nothing
//      written;
//   2. offers the prior-year clients not yet in the current year
//      ("ID       : NAME1") in TqlRollClientDlg, with the current-year
//      Client and CSID post-error handlers off and the message timer
//      stopped; Cancel ends the run;
//   3. empties the warning log ("Roll Forward Warning Log") and shows the
//      progress window ("Importing 2023 Client (Filer) Information", one
//      part per prior-year client); per client, in table order: pending
//      events run and a confirmed Cancel stops before the next client; the
//      client's Name1 is the working-on text; an excluded client is counted
//      as such without a word; a client whose Id is already on file
//      (regardless of case) is refused before anything is written, with
//      the warning 'Client ID "X" is already on file'; any other client is
//      copied in one transaction of the current-year database: the Client
//      row column by column by name (not T98AcqDate; TaxYear the program
//      year, Notes emptied on request, LockedForms 64 "0", the 34 passwords
//      cleared without security), its CSID rows, the row posted, then its
//      ALEGroup rows (new counters, the 30-member limit off). A state id or
//      member that cannot be posted is left out silently; any other failure
//      rolls the whole client back (no state ids or members of a client
//      that is not on file) with a warning ("Client ID "X" is already on
//      file" for a duplicate key, "X: " + the engine's message for another
//      engine error, "Failed to Roll Client ID X: " + the message for
//      anything else) and counts it excluded;
//   4. at the end, also after an error: the handlers back on, the prior-year
//      tables closed and the database disconnected, Client and CSID (and the
//      window's Client list) cancelled and refreshed, "Import complete!"
//      with the totals unless cancelled, the warning log shown when it has
//      lines, the message timer started again.
//
// Qt's user-interface thread only.
#pragma once

#include <cstdint>
#include <functional>

class QWidget;

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace shell {
class TfmErrorLog;
} // namespace shell

namespace zod {
class TZODTable;
} // namespace zod

namespace clients {

class TRollForwardAvi;

// What a run works with, all borrowed: each must outlive the run.
struct ClientRollForwardServices {
    // The current-year Client, Csid and ALEGroup, the prior-year tables,
    // the transactions and the work query.
    datamodel::TQLDM& DataModule;
    // PriorYearDatabaseFile (shown in the dialog; the data module connects
    // it).
    datamodel::ProgramValues& Program;
    // The message timer, the busy cursor and the combo's tray messages.
    datamodel::MainWindowServices& MainWindow;
    // Every prompt.
    platform::ui::Dialogs& Dialogs;
    // The program's progress window.
    TRollForwardAvi& Progress;
    // The client management window's warning log.
    shell::TfmErrorLog& WarningLog;
    // The client management window's Client list, refreshed at the end;
    // may be null.
    zod::TZODTable* ClientList = nullptr;
    // Shows a help topic; empty: the dialog's Help is disabled.
    std::function<void(int32_t helpContext)> ShowHelp = {};
    // The parent of the options dialog; may be null.
    QWidget* DialogParent = nullptr;
};

// Runs one roll-forward (see the top of the file). Raises platform::EAbort
// after the message when the prior year cannot be opened; errors of the
// run's own bookkeeping pass on after the finish. The clients' own failures
// are warnings, never exceptions.
void RunClientRollForward(const ClientRollForwardServices& services);

// The number of clients of the prior-year database, read through
// RollForwardTable (the prior-year database disconnected before and
// after); 0 when it cannot be read. The client management window offers
// the roll-forward at its first show when its own list is empty and this
// is above 0.
int32_t CountPriorYearClients(datamodel::TQLDM& dataModule);

} // namespace clients
