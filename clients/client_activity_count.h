// The count behind the client activity report: for every client of a
// client table, in its order, and every form of the registry with a
// prior-year prefix, the returns in the current-year table (table prefix +
// client id) and in the prior-year table (prior-year prefix + client id),
// void returns left out on request. A form with returns in either year
// adds a row to the run's memory table; the client's first row carries its
// name and formatted taxpayer id.
//
// The count runs on the user-interface thread and lets pending events run
// once per client and once per form, so the user can ask it to stop (the
// request is seen at the next client: "Activity report has been
// terminated") and the program can close (seen at the next form: the count
// ends silently).
//
// User-interface thread only (the data module's).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace datamodel {
class MainWindowServices;
class TQLDM;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace zod {
class TZODTable;
} // namespace zod

namespace clients {

// The memory table's columns and index.
inline constexpr std::string_view kActivityIndexName = "IX_PRIMARY";
inline constexpr int32_t kActivityIdWidth = 8;
inline constexpr int32_t kActivityNameWidth = 40;
inline constexpr int32_t kActivityTinWidth = 11;
inline constexpr int32_t kActivityFormWidth = 10;
// The status message per client, in navy (0x00BBGGRR).
inline constexpr std::string_view kActivityWorkingOn = "Working on Client ID: ";
inline constexpr uint32_t kActivityNavy = 0x00800000;
inline constexpr std::string_view kActivityTerminated = "Activity report has been terminated";
// The filter of a count that leaves void returns out.
inline constexpr std::string_view kActivityVoidFilter = "Void=False";

// What the count works with, all borrowed.
struct ActivityCountServices {
    // Both year databases (the prior year connected or not).
    datamodel::TQLDM& DataModule;
    // The status message.
    datamodel::MainWindowServices& MainWindow;
    // The termination's error box.
    platform::ui::Dialogs& Dialogs;
    // Formats taxpayer ids without dashes.
    bool SuppressDashes = false;
    // Lets pending events run; may be empty.
    std::function<void()> ProcessEvents = {};
    // The user asked the count to stop; may be empty (never).
    std::function<bool()> TerminateRequested = {};
    // The program is closing; may be empty (never).
    std::function<bool()> ShuttingDown = {};
};

// Sets the memory table's field and index definitions (Counter
// auto-increment, Id, Name, TaxpayerID, Form, CCount, PCount; the primary
// unique index kActivityIndexName on Counter).
void DefineActivityMemoryTable(zod::TZODTable& memory);

// How a count ended.
enum class ActivityCountEnd : uint8_t { Finished, ShuttingDown };

// Counts every client of `clients` (open; read from its first row in its
// order) into `memory` (open, defined as above). A table that does not
// exist or cannot be read counts 0; so does a prior year that is not
// connected. A stop request raises the silent abort after the error box
// kActivityTerminated (the status message cleared first). Answers
// ShuttingDown when the program's exit stopped it, Finished otherwise.
ActivityCountEnd CountClientActivity(const ActivityCountServices& services, zod::TZODTable& clients,
                                     zod::TZODTable& memory, bool excludeVoids);

} // namespace clients
