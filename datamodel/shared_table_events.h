// The event handlers of the data module's shared tables, internal to the
// data model: the data module binds them to its table components
// (data_module_events.cpp); tests may call them directly. Each takes the
// standard data-set event arguments, then what it reads or tells besides
// the row (the run's ProgramValues, the dialog service, the main window's
// services), and works on the row the data set stands on.
//
// Failures: the checks end with the silent abort (platform::EAbort) after
// their message (ErrorAbort, message_routines.h); the engine's and the
// field layer's own errors pass on.
//
// One user-interface thread.
#pragma once

#include "platform/dataset/data_set.h"

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

#include <span>
#include <string>
#include <string_view>

namespace datamodel {

class MainWindowServices;
class TLockWaitNotice;
struct ProgramValues;

// ---- Field layouts (shared_table_fields.cpp).
// The calculated fields one shared table carries besides its stored
// columns.
enum class SharedTableLayout { Client, Transmitter, ALEGroup, Sponsors, PA1667 };
// Gives a closed data set without field objects one persistent field per
// stored column (from the table's field definitions) and then the
// calculated fields of `layout`; a data set that has fields already is
// left alone, so the fields are made once and kept across close and open.
// Bound as BeforeOpen. The definitions' errors (a missing table) pass on,
// and then no field is left behind.
void EnsureSharedTableFields(platform::TDataSet& dataSet, SharedTableLayout layout);

// One calculated field: a string of `size` characters (its display width
// too), or a currency amount when `size` is 0.
struct CalculatedFieldSpec {
    std::string_view name;
    int size;
};
// The same for any table: one persistent field per stored column, then
// `calculated` in order; a data set that has fields already is left alone.
void EnsureFieldsWithCalculated(platform::TDataSet& dataSet, std::span<const CalculatedFieldSpec> calculated);

// ---- Calculated fields (shared_table_fields.cpp).
// ACAContact, DGEContact (names joined with blanks) and TaxPayerID (the TIN
// formatted by its type, without dashes when PrefSuppressDashes).
void ClientCalcFields(platform::TDataSet& dataSet, const ProgramValues& program);
// SubmitterEIN, and for each of Zip, CompanyZip and SubmitterZip the code
// and extension fields: a trimmed nine-character value gives "ddddd-dddd"
// and its last four; anything else is shown unchanged, without extension.
void TransmitterCalcFields(platform::TDataSet& dataSet, const ProgramValues& program);
// EIN: the TIN with its dash, always.
void ALEGroupCalcFields(platform::TDataSet& dataSet);
// TaxpayerID: the EIN with its dash; empty for a blank EIN.
void SponsorsCalcFields(platform::TDataSet& dataSet);
// TotalC, TotalT, TotalQC, TotalQT: the sums of the compensation and
// withholding columns.
void PA1667CalcFields(platform::TDataSet& dataSet);

// ---- Defaults of new rows (shared_table_rows.cpp).
// A new filer: TaxYear "2024", every password empty, LockedForms 64 "0",
// TINType "EIN", the W-2, W-3, 1098 and 1099-K defaults, and
// SuppressInstructionsA from PrefSuppressA.
void ClientAfterInsert(platform::TDataSet& dataSet, const ProgramValues& program);
// Makes the posted row's SuppressInstructionsA the preference for the next
// new filer, saving the "Desktop" preferences when it changed.
void ClientAfterPost(platform::TDataSet& dataSet, ProgramValues& program, MainWindowServices& mainWindow);
// ForeignEntity False, PreferredMethod "2", PreparerCode "S".
void TransmitterAfterInsert(platform::TDataSet& dataSet);
// ClientID = ActiveClientID.
void ALEGroupAfterInsert(platform::TDataSet& dataSet, const ProgramValues& program);
// Foreign False.
void SponsorsAfterInsert(platform::TDataSet& dataSet);

// ---- Checks (shared_table_rows.cpp).
// The number of members a client may have in its ALE group.
inline constexpr int kMaxALEGroupMembers = 30;
// Unless `unlimited`, refuses a new member when the data set (filtered to
// the client) holds kMaxALEGroupMembers rows or more: "A maximum of 30 ALE
// Group members is allowed."
void ALEGroupBeforeInsert(platform::TDataSet& dataSet, platform::ui::Dialogs& dialogs, bool unlimited);
// Name1, TIN and MFTE are required, checked in that order; each failure
// posts its Alt key ("A", "E", "M") to the active window first.
void ALEGroupBeforePost(platform::TDataSet& dataSet, platform::ui::Dialogs& dialogs, MainWindowServices& mainWindow);
// Id, Name1, EIN, Street1, then CountryCode for a foreign sponsor or City,
// State and Zip for another: the first blank one refuses the post with
// 'Field "<label>" requires input.'
void SponsorsBeforePost(platform::TDataSet& dataSet, platform::ui::Dialogs& dialogs);

// ---- The ACA transmission log (shared_table_transmissions.cpp).
// Keeps a production row with a receipt id (message, silent abort);
// otherwise deletes the row's transmittal and manifest files: without
// asking when they lie in AirFolder, else after a Yes to the
// question (Cancel keeps the row, No keeps the files). Missing files are
// skipped; another failure to delete passes on and keeps the row.
void TransmissionsBeforeDelete(platform::TDataSet& dataSet, platform::ui::Dialogs& dialogs,
                               const ProgramValues& program);
// Closes and reopens the data set when its last row is gone.
void TransmissionsAfterDelete(platform::TDataSet& dataSet);
// `folder` ending in a folder separator: unchanged when it ends in "\" or
// "/", else with "\" added when it holds a "\", and "/" otherwise.
std::string WithTrailingSeparator(std::string_view folder);

// ---- Conflicts (shared_table_error_handler.cpp).
// The shared OnPostError / OnEditError / OnDeleteError handler: turns the
// engine's lock and conflict errors into messages (a lock may be retried),
// shows any other error, and drops the failed operation silently.
// `refreshing` is the guard its owner (the data module) keeps for all its
// tables: set while the handler refreshes a data set after a conflict. A
// data set still editing the refused row posts it again before it
// refreshes; the error of that post comes back here and is dropped without
// a second message.
// A table-lock error after a wait that `lockWait` (when not null) saw
// cancelled tells the user that nothing was saved, without Retry.
void DataSetErrorHandler(platform::TDataSet& dataSet, platform::EDatabaseError& error, platform::TDataAction& action,
                         platform::ui::Dialogs& dialogs, MainWindowServices& mainWindow, bool& refreshing,
                         TLockWaitNotice* lockWait = nullptr);

// How an owner of data sets answers the engine's conflicts: the caption of
// the lock and conflict messages; whether a record deleted by another user
// closes and reopens the data set (else it is refreshed); the text shown
// for a record that cannot be prepared (empty: the error's own message, or
// the words of a return below); whether the records are returns, whose
// refused saves and deletes are told in the system's own words with what
// to do (record_change_messages.h) instead of the engine's text.
// A refused record lock names who keeps the record when that can be told.
struct DataSetConflictAnswers {
    std::string_view Caption;
    bool ReopenAfterDeletion = false;
    std::string_view ConstraintText = {};
    // The notice of the database's lock waits, asked whether a table-lock
    // error ended a wait the user cancelled; nullptr: never.
    TLockWaitNotice* LockWait = nullptr;
    // Whether the table holds returns: a refused save or delete is told in
    // the words of a return.
    bool Returns = false;
};
// The handler above with the answers of its owner: DataSetErrorHandler is
// this with {"Information", false, "Constraint violation: Already on
// file!"}; a form window's return table answers with its caption and
// reopens after a deletion.
void AnswerDataSetConflict(platform::TDataSet& dataSet, platform::EDatabaseError& error, platform::TDataAction& action,
                           platform::ui::Dialogs& dialogs, MainWindowServices& mainWindow, bool& refreshing,
                           const DataSetConflictAnswers& answers);

} // namespace datamodel
