// The scaffolding every import into a form window's own table shares (the
// returns of another client, the roll forward): the program's progress
// window, a post-error handler kept quiet while rows are counted instead,
// a pending insert dropped without a word, and ImportRun, the scope that
// puts the window into its importing state inside one transaction of the
// current-year database and back out of it on every way out.
//
//   ImportRun run(window);          // controls off, Importing set, transaction
//   ... insert and post rows ...
//   run.Commit();                   // the rows appear together
//   // leaving the scope without Commit rolls every row back
//
// Qt's user-interface thread only; the window must outlive the objects.
#pragma once

#include "formkit/files/import_row_cancel.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/dataset_types.h"

#include <cstdint>
#include <string>

namespace clients {
class TRollForwardAvi;
} // namespace clients

namespace formkit {

class TTaxChild;

// The program's progress window ("RollForwardAvi", handed in the
// window's dialogs), when it has one.
clients::TRollForwardAvi* ImportProgressWindow(TTaxChild& window);

// A failed post during an import is counted, not shown: the data set's
// post-error handler is off while this lives.
class ImportPostErrorsSilenced {
public:
    explicit ImportPostErrorsSilenced(platform::TDataSet& dataSet);
    ~ImportPostErrorsSilenced();
    ImportPostErrorsSilenced(const ImportPostErrorsSilenced&) = delete;
    ImportPostErrorsSilenced& operator=(const ImportPostErrorsSilenced&) = delete;

private:
    platform::TDataSet& dataSet_;
    platform::TDataSetErrorEvent saved_;
};


// The window's edit state for the data set's state.
uint8_t ImportEditStateOf(const platform::TDataSet& dataSet);

class ImportRun {
public:
    // The window's controls off, its edit state Insert, Importing set, its
    // post errors silenced, what the run reads once kept from now on
    // (TaxChildEntry::Run), then a transaction started.
    explicit ImportRun(TTaxChild& window);
    // Without Commit: the transaction rolled back and the table re-read
    // (the rows posted meanwhile are gone). Then, always: a pending insert
    // dropped, the controls on, the first return current, Importing clear,
    // what the run read dropped, the edit state of the table, the tray
    // message hidden. Never raises.
    ~ImportRun();
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    // Commits the transaction; a failed commit leaves it to the destructor
    // to roll back, and passes on.
    void Commit();

private:
    TTaxChild& window_;
    ImportPostErrorsSilenced silenced_;
    bool committed_ = false;
};

// How an import from a file leaves the window on every way out.
struct ImportRestoreOptions {
    // Back on the return that was current before (the first when the table
    // was empty); otherwise on the first return.
    bool KeepCurrentReturn = false;
    // The mouse pointer onto the window's state pane.
    bool PointAtStatePane = false;
};

// Puts the window back when it goes: the tray balloon hidden, the client
// header redrawn, the status message cleared, the meter hidden, the
// table open again on its index and position, the return count shown, the
// caret in the TIN box. Each step is tried on its own; none raises.
class ImportWindowRestore {
public:
    ImportWindowRestore(TTaxChild& window, ImportRestoreOptions options);
    ~ImportWindowRestore();
    ImportWindowRestore(const ImportWindowRestore&) = delete;
    ImportWindowRestore& operator=(const ImportWindowRestore&) = delete;

private:
    TTaxChild& window_;
    ImportRestoreOptions options_;
    std::string indexName_;
    bool wasEmpty_ = true;
    platform::TBookmark bookmark_;
};

} // namespace formkit
