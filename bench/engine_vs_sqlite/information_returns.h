// The data of the engine-against-SQLite program: a table of information
// returns (RETURNS, 45 columns: recipient name lines, address, city, state
// and ZIP, TIN, account number, 17 money amounts, dates, flags, a MEMO),
// with four indexes (the primary key ID, TIN, NAME1, STATE+ZIP), a table of
// the payers who file them (PAYERS, 1,000 rows, joined on PAYER_ID) and a
// table of attached documents (DOCUMENTS, a 100 KB BLOB each).
//
// Types: amounts are CURRENCY in the engine (an IEEE double) and REAL in
// SQLite; dates are DATE in the engine and INTEGER day numbers in SQLite
// (0001-01-01 = 1 on both sides); flags are BOOLEAN and INTEGER 0/1; text
// is VARCHAR(n) and TEXT; the MEMO is TEXT in SQLite. Text values are never
// empty (missing ones are NULL), since the engine stores empty text as NULL.
//
// Rows are made from their number alone (a fixed pseudo-random sequence),
// so both sides and every run get the same rows.
#pragma once

#include "bench/engine_vs_sqlite/sql_values.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qy_vs {

enum class Side { Engine, Sqlite };

constexpr int32_t kReturnColumns = 45;
constexpr int32_t kAmountColumns = 15; // AMT01 .. AMT15
constexpr int32_t kPayers = 1000;
constexpr int32_t kBatches = 10;       // BATCH_NO 0 .. 9, not indexed

// The statements that create the three tables and the indexes of RETURNS,
// in the side's SQL.
std::string CreateReturnsSql(Side side);
std::string CreatePayersSql(Side side);
std::string CreateDocumentsSql(Side side);
// CREATE INDEX statements of RETURNS besides its primary key.
std::array<std::string, 3> CreateReturnIndexesSql();

// "INSERT INTO RETURNS VALUES (?, ... ?)" with one "?" per column.
std::string InsertReturnSql();

struct ReturnRow {
    int32_t Id = 0;
    int32_t PayerId = 0;
    int32_t TaxYear = 0;
    std::string FormType, Tin, TinType, AccountNo, Name1;
    std::optional<std::string> Name2;
    std::string Address1;
    std::optional<std::string> Address2;
    std::string City, State, Zip, Country;
    std::array<double, kAmountColumns> Amounts{};
    std::string StatePayerNo;
    double StateIncome = 0, StateTax = 0;
    int32_t DatePaid = 0, DateFiled = 0;
    std::optional<int32_t> DateCorrected;
    bool Corrected = false, Voided = false, Fatca = false, SecondTinNotice = false, DirectSales = false;
    std::optional<std::string> DistCode;
    int32_t BatchNo = 0;
    std::string Status;
    std::optional<std::string> Notes;

    // The 45 parameters of InsertReturnSql, borrowing this row's text.
    SqlParams Params() const;
};

// Return `id` (1-based).
ReturnRow MakeReturn(int32_t id);

// The TIN text of a TIN number below 10^9 ("123-45-6789"); every return's
// TIN is TinText of a distinct number.
std::string TinText(int64_t number);

struct PayerRow {
    int32_t Id = 0;
    std::string Name, Tin, State, Phone;
    SqlParams Params() const;
};
PayerRow MakePayer(int32_t id);
std::string InsertPayerSql();

// `size` pseudo-random bytes (all 256 values) for document `id`.
std::string MakeDocument(int32_t id, int32_t size);

// The day number of a date (0001-01-01 = 1).
int32_t DayNumber(int year, unsigned month, unsigned day);

} // namespace qy_vs
