// The SSA record layout tables of the tests (tests/efile/layouts/efw2.tsv
// and efw2c.tsv), read into memory: every field of every record type with
// its position, width, fill rule, source and condition. The tables are
// typed from the published EFW2/EFW2C layouts apart from the writers; the
// file header of each table explains its columns.
//
// Test-only; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace efile::testing {

enum class SsaFill {
    Const,  // the source is a literal in double quotes
    Blank,  // blanks
    Text,   // upper-cased, cut or padded with blanks
    Digits, // reduced to its digits, then as Text
    Ssn,    // as Text, "000000000" when blank
    Money,  // cents zero-filled; a negative as "-" and width - 1 digits
    Count,  // zero-filled count of records
    Flag,   // "1" or "0"
    Vendor, // the software vendor code
    Account, // a state account number cleaned by StateFIPS, then as Text
    Zeros,   // "0" characters (state files)
    ZeroFill, // as Text, trimmed, then "0" on the left (the rightmost width kept)
    RightJustify, // as Text, trimmed, then blanks on the left (the rightmost width kept)
    Dollars, // a money input rounded to whole dollars (half up), then as Money
    Whole,   // the whole dollars of a money input, zero-filled (the rightmost width kept)
};

// How the records of a file end: CR LF after each but the last (the federal
// file), after every one (some state files) or after none (Alabama).
enum class SsaTerminators { AllButLast, All, None };

struct SsaLayoutField {
    std::string record; // "RA", "RCW" ...
    int position = 0;   // 1-based
    int width = 0;
    SsaFill fill = SsaFill::Blank;
    std::string source; // "-" when the fill needs none
    std::string when;   // "-" for always
    int line = 0;       // line of the table file, for messages
};

// The record roles of a format: which types open the file, an employer and
// an employee, which follow an employee, which close an employer, and the
// final record. The structure checks and the scope of the inputs follow
// these roles.
struct SsaLayoutRoles {
    std::string submitter;      // RA / RCA
    std::string employer;       // RE / RCE
    std::string employee;       // RW / RCW
    std::string optional;       // RO / RCO: at most one, right after the employee
    std::string state;          // RS / RCS: at most two per employee
    std::string employerTotal;  // RT / RCT: one per employer
    std::string optionalTotal;  // RU / RCU: only (and always) when the employer has an optional record
    std::string stateTotal;     // RCV (empty for EFW2): only (and always) when the employer has a state record
    std::string final;          // RF / RCF
};

struct SsaLayout {
    std::string name;       // "EFW2", "EFW2C"
    int recordLength = 0;   // 512 / 1024, the CR LF not counted
    SsaLayoutRoles roles;
    std::vector<SsaLayoutField> fields; // in table order
    SsaTerminators terminators = SsaTerminators::AllButLast;
    // Record types of the base layout that this file leaves out (a state
    // file; see efw2_state_layout.h). They stay in `fields` for the sums.
    std::vector<std::string> omitted;

    // The fields of one record type in table order (empty for an unknown type).
    std::vector<const SsaLayoutField*> FieldsOf(std::string_view record) const;
    // The record types in the order they first appear in the table.
    std::vector<std::string> RecordTypes() const;
    // The first field of `record` whose source is exactly `source`, or null.
    const SsaLayoutField* FindSource(std::string_view record, std::string_view source) const;
};

// The folder that holds this test directory (tests/efile of the source
// tree): $QY_SOURCE_DIR/tests/efile when that is set (ctest sets it), else
// the first folder upwards of the test program or of the working folder
// that holds tests/efile/layouts. Throws std::runtime_error when none does.
std::filesystem::path SsaTestSourceDir();

// Reads a table file. Throws std::runtime_error naming the file and line on
// a line without six columns, a bad number or an unknown fill.
SsaLayout LoadSsaLayout(const std::filesystem::path& file, std::string name, int recordLength, SsaLayoutRoles roles);

// The fill named `text` in a table ("const", "money" ...); false when unknown.
bool ParseSsaFill(std::string_view text, SsaFill& fill);

// The two tables, read once from tests/efile/layouts.
const SsaLayout& Efw2Layout();
const SsaLayout& Efw2cLayout();

// What is wrong with a table itself, one line each: per record type the
// fields must cover 1..recordLength exactly, without gaps or overlaps
// (fields at the same position and width are alternatives), a constant must
// be as wide as its field, and a field needing a source must name one.
std::vector<std::string> CheckSsaLayoutConsistency(const SsaLayout& layout);

} // namespace efile::testing
