// The scaffolding of imports into a form window's table (see import_run.h).
#include "formkit/files/import_run.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_entry.h"
#include "formkit/window/tax_child_frame.h"
#include "platform/widgets/form_widget_routines.h"

#include <QLabel>

#include <functional>
#include <string_view>
#include <utility>

namespace formkit {

// Brackets an import with scope objects, so that a normal end and an exception leave the window by
// the same path. ImportRun's constructor switches the window into its importing state and starts
// the transaction; its destructor rolls back unless Commit succeeded, then reverses the state.
// ImportWindowRestore notes the index and position when made and puts them back when destroyed.
// The destructors swallow the errors of their steps, so the exception that ended the import stays
// the one the user sees.
clients::TRollForwardAvi* ImportProgressWindow(TTaxChild& window) {
    return OptionalDialog(window.Services().Dialogs.Progress);
}

ImportPostErrorsSilenced::ImportPostErrorsSilenced(platform::TDataSet& dataSet)
    : dataSet_(dataSet), saved_(std::exchange(dataSet.OnPostError, nullptr)) {}

// Hands back the handler taken by the constructor, so nested scopes on one data set must end in
// reverse order.
ImportPostErrorsSilenced::~ImportPostErrorsSilenced() { dataSet_.OnPostError = std::move(saved_); }

// States other than edit and insert, a closed data set included, count as browsing.
uint8_t ImportEditStateOf(const platform::TDataSet& dataSet) {
    switch (dataSet.State()) {
    case platform::dsEdit: return kEditStateEdit;
    case platform::dsInsert: return kEditStateInsert;
    default: return kEditStateBrowse;
    }
}

ImportRun::ImportRun(TTaxChild& window) : window_(window), silenced_(window.GetDataSet()) {
    platform::TDataSet& returns = window.GetDataSet();
    window.SetEditState(kEditStateInsert);
    returns.DisableControls();
    window.Busy().Importing = true;
    window.Entry().Run.emplace();
    try {
        window.Services().DataModule.StartTransaction();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the steps above are undone by hand
        // here; silenced_ is already built and restores the post-error handler itself.
        window.Entry().Run.reset();
        window.Busy().Importing = false;
        returns.EnableControls();
        window.SetEditState(ImportEditStateOf(returns));
        throw;
    }
}

ImportRun::~ImportRun() {
    platform::TDataSet& returns = window_.GetDataSet();
    // The half-filled row goes first, so that neither the rollback nor the refresh meets a pending
    // insert.
    ImportCancelQuietly(returns);
    if (!committed_) {
        try {
            window_.Services().DataModule.Rollback();
        } catch (...) {
            // The error that ended the import is the one to report.
        }
    }
    try {
        returns.EnableControls();
        // The rows posted before a rollback are gone.
        if (!committed_) returns.Refresh();
        returns.First();
    } catch (...) {
        // The window shows what the table holds at its next move.
    }
    // Cleared only after the refresh and the move to the first return, which therefore still run
    // with Importing set.
    window_.Busy().Importing = false;
    window_.Entry().Run.reset();
    try {
        window_.SetEditState(ImportEditStateOf(returns));
        window_.Services().MainWindow.HideBalloon();
    } catch (...) {
        // Cosmetic only.
    }
}

void ImportRun::Commit() {
    window_.Services().DataModule.Commit();
    // Reached only when the commit did not raise; otherwise the flag stays false and the
    // destructor rolls back.
    committed_ = true;
}

ImportWindowRestore::ImportWindowRestore(TTaxChild& window, ImportRestoreOptions options)
    : window_(window), options_(options), indexName_(window.ReturnTable().GetIndexName()),
      wasEmpty_(window.ReturnTable().IsEmpty()) {
    if (options_.KeepCurrentReturn && !wasEmpty_) bookmark_ = window.ReturnTable().GetBookmark();
}

ImportWindowRestore::~ImportWindowRestore() {
    FormHost& main = window_.Services().MainWindow;
    // An exception leaving a destructor would end the program, and one failed step must not keep
    // the later ones from running.
    const auto step = [](const auto& action) {
        try {
            action();
        } catch (...) {
            // The window shows what it can; the error that ended the
            // import is the one to report.
        }
    };
    step([&] { main.HideBalloon(); });
    step([&] { window_.ShowClientHeader(); });
    step([&] { main.ClearStatusMessage(); });
    step([&] { main.HideMeter(); });
    step([&] {
        zod::TZODTable& returns = window_.ReturnTable();
        if (!returns.Active()) returns.Open();
        // The index is set before the position, so the bookmark is applied in the order it was
        // taken in.
        returns.SetIndexName(indexName_);
        if (!options_.KeepCurrentReturn || wasEmpty_) {
            returns.First();
        } else if (!bookmark_.empty() && returns.BookmarkValid(bookmark_)) {
            returns.GotoBookmark(bookmark_);
        } else {
            returns.Refresh();
        }
    });
    step([&] { main.ShowReturnCount(window_.RecordCount()); });
    step([&] { FocusEntryControl(window_, "TIN"); });
    if (options_.PointAtStatePane) {
        step([&] {
            if (QLabel* pane = window_.Frame().StatePane) platform::ui::MoveMouseToControl(pane);
        });
    }
}

} // namespace formkit
