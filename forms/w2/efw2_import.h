// File > Import > "W2REPORT (EFW2) File..." of the W-2 window: the W-2s an
// SSA wage file (EFW2, 512-character records across any line breaks;
// efile/efw2_record_reader.h) holds for the active employer, added to the
// window's table.
//
// The command, in order:
//   1. The open dialog "Locate the SSA Transmittal for Client "<id>"" in
//      PrefImportFolder, W2REPORT files offered first; Cancel ends it. The
//      chosen folder becomes PrefImportFolder.
//   2. The counting pass: the employer (RE) records of the client (tax year
//      the current or the prior one; employer/agent EIN the client's TIN,
//      or its agent EIN when the record has an agent indicator) and the
//      employee (RW) records under them. None: "File specification ...
//      does not contain any W-2 returns for this filer." and nothing is
//      written.
//   3. "W2REPORT (EFW2) Import Options" with the two counts; anything but
//      Begin ends the command without a word.
//   4. The import pass in one transaction with the window importing
//      (import_run.h): one new W-2 per RW record of a matching employer,
//      names, SSN and address always, and with "Include wages and
//      withholding " its amounts, box 12 and 13, its RO amounts and its RS
//      state lines; all of them or none (a value one of the W-2's boxes
//      would not take rolls the whole run back). A fifth box 12 amount and a third
//      state of a W-2 are dropped, each with a line in the window's warning
//      log.
//   5. Always: the client header, the window's index and current return as
//      before, the control number focused.
//
// The pure parts and the steps over a table are public for the tests.
// Qt's user-interface thread only for the command.
#pragma once

#include "platform/base/currency.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

class TTaxChild;
struct FormDescription;

inline constexpr std::string_view kEfw2ImportOpenTitle = "Locate the SSA Transmittal for Client \"%s\"";
inline constexpr std::string_view kEfw2ImportFilter =
    "W2REPORT files|W2REPORT*.*|Text files (*.TXT)|*.TXT|All files (*.*)|*.*";
// The import shows the window's return count after every this many W-2s.
inline constexpr int32_t kEfw2ImportCountInterval = 100;

// Whom an import is for: the client's TIN and agent EIN.
struct Efw2ImportFiler {
    std::string Tin;
    std::string AgentEin;
};

// Whether the RE record `record` opens the filer's W-2s: tax year (3-6) the
// current or the prior one, employer/agent EIN (8-16) the filer's TIN, or
// its agent EIN when the agent indicator (7) is not blank.
bool IsEfw2FilerEmployer(std::string_view record, const Efw2ImportFiler& filer);

// The kinds of record the import reads; the others are passed over.
enum class Efw2ImportRecord : uint8_t { Other, Employer, Employee, Optional, State };
Efw2ImportRecord Efw2ImportRecordOf(std::string_view record);

struct Efw2ImportCounts {
    int64_t Employers = 0;
    int64_t Employees = 0;
    friend bool operator==(const Efw2ImportCounts&, const Efw2ImportCounts&) = default;
};

// Follows the records of a file in order: an RE record of the filer opens
// its block, any other RE closes it.
class Efw2FilerBlocks {
public:
    explicit Efw2FilerBlocks(Efw2ImportFiler filer) : filer_(std::move(filer)) {}
    // Takes the next record; answers its kind when it belongs to an open
    // block of the filer (an RE of the filer: Employer), else Other.
    Efw2ImportRecord Next(std::string_view record);
    const Efw2ImportCounts& Counts() const noexcept { return counts_; }

private:
    Efw2ImportFiler filer_;
    bool open_ = false;
    Efw2ImportCounts counts_;
};

// The counting pass over the file `fileName`; `recordRead` (may be empty)
// after each record. Raises the file stream's error for a file that cannot
// be read.
Efw2ImportCounts CountEfw2Returns(const std::string& fileName, const Efw2ImportFiler& filer,
                                  const std::function<void()>& recordRead = {});

// What the import pass stores and where.
struct Efw2ImportInputs {
    // The W-2 table the returns go to (open; its index becomes IX_DEFAULT).
    zod::TZODTable& Returns;
    // The W-2's description, whose boxes' rules each W-2's values meet
    // before it is posted (import_value_check.h).
    const FormDescription& Form;
    Efw2ImportFiler Filer;
    // Wages, withholding, box 12, 13, 14 and the state lines read too.
    bool IncludeAmounts = false;
    // The client's tax jurisdiction (MMREFTaxCode): "P" and the territories
    // take their wages and tax from the RO record.
    std::string TaxJurisdiction;
    // A line for the warning log (a dropped box 12 amount or state).
    std::function<void(std::string_view line)> Warn = {};
    // After each W-2 is posted; may be empty.
    std::function<void()> Posted = {};
};

// The import pass over the file `fileName`: every RW record of the filer
// stored as a new W-2, its RO and RS records added to it; answers the
// number of W-2s stored. A money field read is eleven digits of whole
// cents, or blanks for 0: anything else (a point, a sign, an exponent)
// raises platform::EConvertError naming the record (from 1) and the
// column (ImportFixedCents). A value of an RW or RO record that a box of
// the W-2 does not take raises EImportValueRefused naming the record
// ("Record 3: box ..."). An error (either one included) passes on with the
// W-2s posted so far left to the caller's transaction.
int64_t StoreEfw2Returns(const std::string& fileName, const Efw2ImportInputs& inputs);

// The command (see the top of this file).
void ImportW2ReportFile(TTaxChild& window);

} // namespace formkit
