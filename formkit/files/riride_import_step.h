// The store of the RIRIDE import without a window: the records of an IRS
// FIRE file read in turn, the payer and payee records of one filer counted,
// and each of the filer's payees stored as a new return of a return table.
// The form window's File > Import > RIRIDE File... (riride_import.h) asks
// for the file and the options and runs these steps inside its import
// transaction; tests and other callers run them on a table of their own.
//
// Any thread that owns the table.
#pragma once

#include "formkit/files/riride_import.h"
#include "platform/files/file_stream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

struct FormDescription;

// Reads a file's records in turn (RirideRecordSplitter's cut). Opening a
// file that cannot be read raises the file stream's error.
class RirideRecordFile {
public:
    explicit RirideRecordFile(const std::string& fileName);

    int64_t Size();
    // Back to the first record.
    void Rewind();
    // The next record; false at the end of the file.
    bool Next(std::string& record);

private:
    platform::TFileStream stream_;
    std::vector<char> block_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    RirideRecordSplitter splitter_;
};

// The counting pass: every record of `file` from its start, `recordRead`
// (may be empty) after each, and the filer's payer and payee records
// counted.
RirideCounts CountRirideReturns(RirideRecordFile& file, const RirideFiler& filer,
                                const std::function<void()>& recordRead = {});

// What the import pass stores and where.
struct RirideImportInputs {
    // The table the returns go to (open; its index becomes IX_DEFAULT).
    zod::TZODTable& Returns;
    // The form whose positions the payee records are read by.
    const FormDescription& Form;
    // Whom the returns are for: the client's TIN and the form's type of
    // return.
    RirideFiler Filer;
    // The payment amounts and state taxes read too (the options dialog's
    // "include payment information").
    bool IncludeAmounts = true;
    // After each return is posted; may be empty.
    std::function<void()> Posted = {};
    // The active client's state, which a form's hooks may give a return
    // (FormHooks::RirideStored).
    std::string ClientState = {};
};

// The import pass: every payee record of the filer in `file`, from its
// start, stored as a new return (the table's start values, less any
// remembered address, then the payee's values), its values checked against
// the rules of the form's boxes (import_value_check.h) and posted; answers
// the number of returns stored. A value a box does not take raises
// EImportValueRefused naming the payee record ("Payee record 2: box ...").
// An error (that one, a post the table refuses, a file that cannot be
// read) passes on with the returns posted so far left to the caller's
// transaction.
int64_t StoreRirideReturns(RirideRecordFile& file, const RirideImportInputs& inputs);

} // namespace formkit
