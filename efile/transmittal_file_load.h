// The e-file viewer's loading of a finished electronic file, without
// windows: the check of the file's size and first record, then every line
// read as text, the records of the file's kind kept in file order, handed to
// the transmittal reader of the kind and placed in the tree of filers
// (payers, employers) by form with their payees (employees). The viewer
// shows what this builds; the benchmark measures it alone.
//
// The file is only read, never changed. One thread at a time per object.
#pragma once

#include "efile/transmittal_file_check.h"
#include "efile/transmittal_options.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace efile {

// A payee or employee node: its caption and the number of its record
// (1-based, counted over the accepted lines).
struct TransmittalTreePayee {
    std::string Caption;
    int Number = 0;
};

struct TransmittalTreeFiler {
    std::string Caption;
    int Number = 0;
    std::vector<TransmittalTreePayee> Payees;
};

struct TransmittalTreeCategory {
    std::string_view Caption;
    std::vector<TransmittalTreeFiler> Filers;
};

// The viewer's tree below its root (the file name): one category per form
// of the kind, in the order of TransmittalCategories, each with its filers
// in file order. A payee record before any filer record has no filer to go
// under; it is kept apart (LoosePayees) and shown beside the root.
class TransmittalTree {
public:
    // Every category of `kind`, none holding a filer yet.
    void Reset(TransmittalKind kind);
    // Places the accepted line `line` with its record number: a filer record
    // under its category (the new last filer), a payee record under the last
    // filer; other records are not shown.
    void AddRecord(std::string_view line, int number);
    // Frees every category without a filer.
    void RemoveEmptyCategories();

    TransmittalKind Kind() const noexcept { return kind_; }
    const std::vector<TransmittalTreeCategory>& Categories() const noexcept { return categories_; }
    const std::vector<TransmittalTreePayee>& LoosePayees() const noexcept { return loose_; }

private:
    TransmittalKind kind_ = TransmittalKind::Irs;
    std::vector<TransmittalTreeCategory> categories_;
    std::vector<TransmittalTreePayee> loose_;
    // The category and filer of the last filer record; -1 before the first.
    int lastCategory_ = -1;
    int lastFiler_ = -1;
};

// What the check of a file found.
enum class TransmittalCheck : std::uint8_t {
    Valid,
    // The file is not there (SystemError holds the system's text).
    Missing,
    // The file is there but cannot be opened for reading.
    NotReadable,
    // It fails the conditions of its kind.
    Bad
};

struct TransmittalFileHead {
    TransmittalCheck Check = TransmittalCheck::Missing;
    std::int64_t FileSize = 0;
    int RecordCount = 0;
    int LastPage = 0;
    // "(Error <n>) <text>" for a missing file; empty otherwise.
    std::string SystemError;
};

// Checks the file `path` for `kind`: opens it for reading, takes its size
// and its first record, and closes it again. For the SSA kinds the tax-year
// list of `data` is emptied first and the first record's resubmission
// indicator stored in it. Never raises.
TransmittalFileHead CheckTransmittalFile(const std::string& path, TransmittalKind kind, TransmittalData& data);

// Reads the file `path` as text, line by line (a line ends at CR LF, LF or
// CR; the last line may lack its end): each line that begins with a record
// id of `kind` is appended to `records`, read by the transmittal reader of
// the kind into `data` and placed in `tree` with its number. `step` (may be
// empty) is called once per line read. `tree` must have been Reset for the
// kind; `records` is emptied first. Raises platform::EInOutError when the
// file cannot be read.
void ReadTransmittalRecords(const std::string& path, TransmittalKind kind, TransmittalData& data,
                            std::vector<std::string>& records, TransmittalTree& tree,
                            const std::function<void()>& step);

} // namespace efile
