// The sponsor list as a comma-separated file: reading and checking every
// line of an import before anything is written, the import itself (the
// optional erase and every insert in one transaction, an ID already on
// file logged and skipped), and the export SPONSORS.csv, whose header line
// the import skips so that an exported file reads back as it was written.
//
// A line has 15 fields: ID, EIN, name lines 1 and 2, street lines 1 and 2,
// city, state, ZIP, ZIP extension, "X" for a foreign address, foreign
// state, postal code, country code and telephone.
//
// No Qt; the thread that owns the database session.
#pragma once

#include "platform/base/exception.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zod {
class TZODTable;
} // namespace zod

namespace forms::aca {

inline constexpr int kSponsorFields = 15;
inline constexpr std::string_view kSponsorExportName = "SPONSORS.csv";

// One sponsor as the import stores it: ID upper-cased, EIN digits only,
// state upper-cased, an empty telephone "999-999-9999".
struct SponsorRecord {
    int Line = 0; // 1-based line of the file
    std::string Id = {}, Ein = {}, Name1 = {}, Name2 = {}, Street1 = {}, Street2 = {}, City = {}, State = {}, Zip = {},
        ZipExt = {};
    bool Foreign = false;
    std::string ForeignState = {}, PostalCode = {}, CountryCode = {}, Telephone = {};
    bool operator==(const SponsorRecord&) const = default;
};

// An ID or EIN the import refuses; the message names the value and the
// line ("Sponsor ID "S-1" on record 1 contains unacceptable characters").
class ESponsorRefused : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The sponsors of the file's `lines` (without line ends), every line
// checked first: a first line whose first field is "Sponsor ID" (the
// export's header) is skipped. Raises datamodel::EBadImportFile when the
// first line has another number of fields than 15, EBadImportData when a
// later one has, and ESponsorRefused for an ID or EIN the import refuses.
std::vector<SponsorRecord> ReadSponsorLines(std::span<const std::string> lines);
// The lines of the text file `fileName`, line ends removed.
std::vector<std::string> ReadTextLines(const std::string& fileName);

// What an import did: the sponsors stored, the rows left out and the
// warning log's lines.
struct SponsorImportTotals {
    int Imported = 0;
    int Excluded = 0;
    std::vector<std::string> Log;
};
// The transaction an import runs in.
struct SponsorTransaction {
    std::function<void()> Start;
    std::function<void()> Commit;
    std::function<void()> Rollback;
};
// Stores `sponsors` in `table` (table Sponsor, open): in one transaction,
// the table emptied first with `erase`; a sponsor whose ID is on file is
// logged (" is already on file") and skipped, one whose post fails is
// logged ("Failed to import Sponsor ID ...") and skipped; `step` runs
// before each sponsor. Any other failure (the erase, the commit) rolls
// everything back and passes on.
SponsorImportTotals ImportSponsors(zod::TZODTable& table, std::span<const SponsorRecord> sponsors, bool erase,
                                   const SponsorTransaction& transaction,
                                   const std::function<void(const SponsorRecord&)>& step = {});

// The export's lines: the header, then one line per sponsor of `table` in
// ID order, EIN, ZIP and ZIP extension enclosed in double quotes, each
// line in comma text (datamodel/comma_text.h). The table's position is
// kept.
std::vector<std::string> SponsorExportLines(zod::TZODTable& table);
// Writes `lines` to `fileName`, CR LF after each, replacing the file.
void WriteTextLines(const std::string& fileName, std::span<const std::string> lines);

} // namespace forms::aca
