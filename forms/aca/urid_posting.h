// "Post Unique Receipt IDs (URID)..." of the 1095-B and 1095-C windows: the
// lines of a transmission's XREF file name the unique record ID of each
// 1095 record beside its person; each line that finds exactly one return of
// the client (by the TIN's digits, or for a 1095-B line without TIN by
// birth date and upper-cased names) stores the ID in its CorrectedRecordID
// and clears its e-file indicator and sets its printed indicator. Returns
// the file does not match stay as they were. All the updates are one
// transaction: a failure leaves every return as before. Values are bound,
// never spliced into the SQL text.
//
// Qt's user-interface thread (the command); PostUniqueRecordIds needs only
// the data module.
#pragma once

#include "formkit/description/form_hooks.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
class TQLDM;
} // namespace datamodel
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace forms::aca {

inline constexpr std::string_view kPostingComplete = "Posting complete";
inline constexpr std::string_view kNotPostedNoMatch = "%s: Not Posted. Failed to find a matching recipient.";
inline constexpr std::string_view kNotPostedMatches = "%s: Not Posted. Found %u matching recipients.";

// The fewest fields a data line of the form's XREF file has: 7 for 1095-B
// ('B'), 6 for 1095-C.
int32_t XrefMinimumFields(char form) noexcept;

// Refuses, through the error box and the silent abort (platform::EAbort),
// an XREF file `lines` (header first) of one line or none ("<path>" +
// blank line + "Invalid Format"), a data line whose unique record ID is not
// of `receiptId` ("XREF File = <name>" + blank line + "Receipt ID (<id>)
// not found on record <n>") and one with too few fields ("Bad column count
// record <n>"); data lines count from 1.
void CheckXrefForPosting(platform::ui::Dialogs& dialogs, const std::string& path, std::string_view receiptId,
                         char form, std::span<const std::string> lines);

struct UridPostingResult {
    // Lines posted (each matched one return).
    int32_t Posted = 0;
    // The warnings of the lines not posted, in line order.
    std::vector<std::string> Warnings;
};

// Posts the data lines of `lines` (header first, checked) into the
// client's return table `tableName` of form `form` ('B' or 'C') in one
// transaction of `module`, rolled back when anything fails (the engine's
// error passes on). `progress` (may be empty) hears each line's 1-based
// number before it is posted. A 1095-C line without a TIN matches nothing.
UridPostingResult PostUniqueRecordIds(datamodel::TQLDM& module, std::string_view tableName, char form,
                                      std::span<const std::string> lines,
                                      const std::function<void(int32_t line)>& progress = {});

// The menu commands of the two windows: the receipt ID dialog, the XREF
// file dialog, the checks, the confirmation, the posting with the meter,
// "Posting complete" in the main window's message pane and the warnings in
// the window's warning log.
void RunPostUniqueRecordIds1095B(const formkit::FormCommandContext& context);
void RunPostUniqueRecordIds1095C(const formkit::FormCommandContext& context);

inline constexpr formkit::FormMenuItem kPostUridItem1095B = {
    .menu = formkit::FormMenu::File,
    .caption = "Post Unique Receipt IDs (URID)...",
    .name = "muMainFilePostURID",
    .run = &RunPostUniqueRecordIds1095B,
};
inline constexpr formkit::FormMenuItem kPostUridItem1095C = {
    .menu = formkit::FormMenu::File,
    .caption = "Post Unique Receipt IDs (URID)...",
    .name = "muMainFilePostURID",
    .run = &RunPostUniqueRecordIds1095C,
};

} // namespace forms::aca
