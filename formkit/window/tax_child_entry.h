// TTaxChild's entry (see tax_child.h): what the window keeps between
// returns while the user enters them: the address defaults of the last
// posted return, the edit state the data source was in, and the random
// source of the TIN-matching request ids. The TIN-match key itself is
// TaxChildFields::TinMatchKey.
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/window/bulk_tin_id.h"
#include "formkit/description/return_entry_checks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace formkit {

class TTaxChild;

// The address a new return starts with when PrefRepeatCSZ is set, and the
// TIN type it starts with.
struct EntryAddressDefaults {
    std::string TinType;
    std::string City;
    std::string State;
    std::string Zip;
    std::string ZipExt;
    // The city line of a foreign address (Street3).
    std::string ForeignLine;

    // Takes them from `record`: always the TIN type; of a foreign record
    // the foreign line only, of a domestic record city, state, ZIP and ZIP
    // extension only.
    void RememberFrom(const EntryRecordView& record);
};

// What an import reads once instead of at every return it adds: nothing
// that those returns change. Lives as long as the import's ImportRun.
struct EntryRunReads {
    // The client files corrections (its CorrectedReturns), once asked.
    std::optional<bool> CorrectionClient;
    // The user the stamps of the returns name, once asked.
    std::optional<std::string> UserName;
    // The ids the window's table holds, read at the first return the run
    // adds, and the ids of the returns it posted since.
    std::unique_ptr<BulkTinIdsInUse> BulkTinIds;
    // The id of the return being posted, taken into BulkTinIds once the
    // post went through.
    int32_t PostingId = 0;
};

struct TaxChildEntry {
    EntryAddressDefaults Address;
    // The data source's state at the last state change (a platform
    // TDataSetState), so that the TIN-change warning comes only when an
    // edit starts.
    uint8_t LastState = 0;
    // The address defaults were taken from the table once it opened.
    bool DefaultsTaken = false;
    // Draws the TIN-matching request ids; seeded from the clock.
    std::mt19937_64 Random;
    // Another source of those draws (a test's); empty: Random.
    std::function<uint64_t()> Source;

    // While an import runs (ImportRun): what it read once.
    std::optional<EntryRunReads> Run;

    uint64_t NextRandom() { return Source ? Source() : Random(); }
};

// Moves the focus to the control of column `field` of `window` when it is
// enabled ("CorrectedG": the CORR (G) check box of the frame), as entering
// it does: an edit that has the focus already selects its text, so that
// what is typed next replaces it.
void FocusEntryControl(TTaxChild& window, std::string_view field);
// Where a new return starts: the CORR (G) check box when it is enabled and
// shown (a correction client), else the TIN edit.
void FocusFirstEntryControl(TTaxChild& window);

} // namespace formkit
