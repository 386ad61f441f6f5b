// The tables and rows of the engine-against-SQLite program (see
// information_returns.h).
#include "bench/engine_vs_sqlite/information_returns.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace qy_vs {

namespace {

// One column of RETURNS with its type in each SQL dialect. CreateReturnsSql turns the list of
// these into a CREATE TABLE statement, and the rows built by MakeReturn are bound by position to
// the columns it declares.
struct Column {
    const char* Name;
    const char* EngineType;
    const char* SqliteType;
};

// The order here is the order in which ReturnRow::Params must append its values, because
// InsertReturnSql names no columns. A new column needs an entry here, a larger kReturnColumns and
// a value at the same place in Params. Too many entries fail to compile, but too few leave null
// names at the end.
constexpr std::array<Column, kReturnColumns> kReturnColumnList{{
    {"ID", "INTEGER NOT NULL", "INTEGER PRIMARY KEY"},
    {"PAYER_ID", "INTEGER", "INTEGER"},
    {"TAX_YEAR", "INTEGER", "INTEGER"},
    {"FORM_TYPE", "VARCHAR(10)", "TEXT"},
    {"TIN", "VARCHAR(11)", "TEXT"},
    {"TIN_TYPE", "VARCHAR(1)", "TEXT"},
    {"ACCOUNT_NO", "VARCHAR(20)", "TEXT"},
    {"NAME1", "VARCHAR(40)", "TEXT"},
    {"NAME2", "VARCHAR(40)", "TEXT"},
    {"ADDRESS1", "VARCHAR(40)", "TEXT"},
    {"ADDRESS2", "VARCHAR(40)", "TEXT"},
    {"CITY", "VARCHAR(30)", "TEXT"},
    {"STATE", "VARCHAR(2)", "TEXT"},
    {"ZIP", "VARCHAR(10)", "TEXT"},
    {"COUNTRY", "VARCHAR(2)", "TEXT"},
    {"AMT01", "CURRENCY", "REAL"},
    {"AMT02", "CURRENCY", "REAL"},
    {"AMT03", "CURRENCY", "REAL"},
    {"AMT04", "CURRENCY", "REAL"},
    {"AMT05", "CURRENCY", "REAL"},
    {"AMT06", "CURRENCY", "REAL"},
    {"AMT07", "CURRENCY", "REAL"},
    {"AMT08", "CURRENCY", "REAL"},
    {"AMT09", "CURRENCY", "REAL"},
    {"AMT10", "CURRENCY", "REAL"},
    {"AMT11", "CURRENCY", "REAL"},
    {"AMT12", "CURRENCY", "REAL"},
    {"AMT13", "CURRENCY", "REAL"},
    {"AMT14", "CURRENCY", "REAL"},
    {"AMT15", "CURRENCY", "REAL"},
    {"STATE_PAYER_NO", "VARCHAR(20)", "TEXT"},
    {"STATE_INCOME", "CURRENCY", "REAL"},
    {"STATE_TAX", "CURRENCY", "REAL"},
    {"DATE_PAID", "DATE", "INTEGER"},
    {"DATE_FILED", "DATE", "INTEGER"},
    {"DATE_CORRECTED", "DATE", "INTEGER"},
    {"CORRECTED", "BOOLEAN", "INTEGER"},
    {"VOIDED", "BOOLEAN", "INTEGER"},
    {"FATCA", "BOOLEAN", "INTEGER"},
    {"SECOND_TIN_NOTICE", "BOOLEAN", "INTEGER"},
    {"DIRECT_SALES", "BOOLEAN", "INTEGER"},
    {"DIST_CODE", "VARCHAR(2)", "TEXT"},
    {"BATCH_NO", "INTEGER", "INTEGER"},
    {"FILING_STATUS", "VARCHAR(10)", "TEXT"},
    {"NOTES", "MEMO", "TEXT"},
}};

constexpr std::array<const char*, 5> kFormTypes{"1099-NEC", "1099-MISC", "1099-INT", "1099-DIV", "1099-R"};
// As in the other lists, the array size must equal the number of names: a missing one would leave
// a null pointer for Pick to return. Changing a list's length also changes which entry a given
// draw selects.
constexpr std::array<const char*, 40> kSurnames{
    "SMITH",  "JOHNSON", "WILLIAMS", "BROWN",   "JONES",    "GARCIA",   "MILLER", "DAVIS",  "RODRIGUEZ", "MARTINEZ",
    "HERNANDEZ", "LOPEZ", "GONZALEZ", "WILSON",  "ANDERSON", "THOMAS",   "TAYLOR", "MOORE",  "JACKSON",   "MARTIN",
    "LEE",    "PEREZ",   "THOMPSON", "WHITE",   "HARRIS",   "SANCHEZ",  "CLARK",  "RAMIREZ", "LEWIS",    "ROBINSON",
    "WALKER", "YOUNG",   "ALLEN",    "KING",    "WRIGHT",   "SCOTT",    "TORRES", "NGUYEN", "HILL",      "FLORES"};
constexpr std::array<const char*, 24> kGivenNames{"JAMES", "MARY",    "ROBERT", "PATRICIA", "JOHN",    "JENNIFER",
                                                  "MICHAEL", "LINDA", "DAVID",  "ELIZABETH", "WILLIAM", "BARBARA",
                                                  "RICHARD", "SUSAN", "JOSEPH", "JESSICA",  "THOMAS",  "SARAH",
                                                  "CHARLES", "KAREN", "DANIEL", "NANCY",    "MATTHEW", "LISA"};
constexpr std::array<const char*, 16> kStreets{"MAIN ST",   "OAK AVE",   "PINE RD",    "MAPLE DR",
                                               "CEDAR LN",  "ELM ST",    "LAKE VIEW",  "HILL CREST",
                                               "PARK BLVD", "RIVER RD",  "SUNSET AVE", "WASHINGTON ST",
                                               "FIRST AVE", "SECOND ST", "MILL RD",    "CHURCH ST"};
constexpr std::array<const char*, 20> kCities{"SPRINGFIELD", "RIVERSIDE", "FRANKLIN", "GREENVILLE", "BRISTOL",
                                              "CLINTON",     "FAIRVIEW",  "SALEM",    "MADISON",    "GEORGETOWN",
                                              "ARLINGTON",   "ASHLAND",   "BURLINGTON", "CLAYTON",  "DOVER",
                                              "HUDSON",      "KINGSTON",  "MARION",   "NEWPORT",    "OXFORD"};
constexpr std::array<const char*, 50> kStates{"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA",
                                              "HI", "ID", "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD",
                                              "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ",
                                              "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC",
                                              "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};
constexpr std::array<const char*, 3> kStatuses{"NEW", "SENT", "ACCEPTED"};

// Uses up exactly one draw. Taking the remainder directly, instead of using a standard
// distribution, keeps the choice the same across library implementations, since the standard fixes
// the output of mt19937_64 but not that of the distributions.
template <size_t N>
const char* Pick(const std::array<const char*, N>& list, std::mt19937_64& random) {
    return list[random() % N];
}

// Whole cents below `dollars`.
double Cents(std::mt19937_64& random, int64_t dollars) {
    return static_cast<double>(static_cast<int64_t>(random() % static_cast<uint64_t>(dollars * 100))) / 100.0;
}

// Pads with zeros on the left, so Digits(42, 5) is "00042". The width is a minimum: a longer value
// keeps all its digits, so callers reduce the value first.
std::string Digits(uint64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(value));
    return text;
}

// The engine gets its key as a table clause at the end. For SQLite the key must already stand in
// `columns` as INTEGER PRIMARY KEY, which makes ID the rowid itself rather than a separately
// indexed column.
std::string CreateSql(const char* table, const std::string& columns, Side side) {
    return std::string("CREATE TABLE ") + table + " (" + columns +
           (side == Side::Engine ? ", PRIMARY KEY (ID))" : ")");
}

} // namespace

int32_t DayNumber(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    // The calendar type counts days from 1970-01-01, so 0001-01-01 is -719,162 and becomes 1 after
    // the shift below; 2023-01-01 is 19,358 and becomes 738,521. A day past the end of its month
    // rolls over: 30 February 2023 counts as 2 March.
    const sys_days date = std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
    // 1970-01-01 is day 719,163 when 0001-01-01 is day 1.
    return static_cast<int32_t>(date.time_since_epoch().count() + 719163);
}

std::string CreateReturnsSql(Side side) {
    std::string columns;
    for (const Column& column : kReturnColumnList) {
        if (!columns.empty()) columns += ", ";
        columns += column.Name;
        columns += ' ';
        columns += side == Side::Engine ? column.EngineType : column.SqliteType;
    }
    return CreateSql("RETURNS", columns, side);
}

// The column order must match PayerRow::Params, and the number of columns must match the
// placeholders in InsertPayerSql.
std::string CreatePayersSql(Side side) {
    return CreateSql("PAYERS",
                     side == Side::Engine
                         ? "ID INTEGER NOT NULL, NAME VARCHAR(40), TIN VARCHAR(11), STATE VARCHAR(2), PHONE VARCHAR(14)"
                         : "ID INTEGER PRIMARY KEY, NAME TEXT, TIN TEXT, STATE TEXT, PHONE TEXT",
                     side);
}

std::string CreateDocumentsSql(Side side) {
    return CreateSql("DOCUMENTS",
                     side == Side::Engine ? "ID INTEGER NOT NULL, RETURN_ID INTEGER, BODY BLOB"
                                          : "ID INTEGER PRIMARY KEY, RETURN_ID INTEGER, BODY BLOB",
                     side);
}

// Takes no Side because the same statements serve both databases.
std::array<std::string, 3> CreateReturnIndexesSql() {
    return {"CREATE INDEX IX_TIN ON RETURNS (TIN)", "CREATE INDEX IX_NAME ON RETURNS (NAME1)",
            "CREATE INDEX IX_STATE_ZIP ON RETURNS (STATE, ZIP)"};
}

std::string InsertReturnSql() {
    std::string sql = "INSERT INTO RETURNS VALUES (";
    for (int32_t i = 0; i < kReturnColumns; ++i) sql += i == 0 ? "?" : ", ?";
    return sql + ")";
}

// Pads to nine digits and then cuts them 3-2-4, so 112648 becomes "000-11-2648". The number must
// be from 0 to 999,999,999; a tenth digit would be dropped from the end and different numbers
// could give the same text.
std::string TinText(int64_t number) {
    const std::string digits = Digits(static_cast<uint64_t>(number), 9);
    return digits.substr(0, 3) + "-" + digits.substr(3, 2) + "-" + digits.substr(5, 4);
}

ReturnRow MakeReturn(int32_t id) {
    // The multiplier is odd, so distinct ids give distinct seeds modulo 2^64. All random fields
    // share this one generator: adding, removing or moving a draw changes the fields that follow
    // it.
    std::mt19937_64 random(static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull + 1);
    ReturnRow row;
    row.Id = id;
    // Gives 1 to 1000, matching the payers made by MakePayer for ids 1 to kPayers, so that the
    // join on PAYER_ID finds a row.
    row.PayerId = 1 + static_cast<int32_t>(random() % kPayers);
    row.TaxYear = 2023;
    row.FormType = Pick(kFormTypes, random);
    // 7,919 is prime to 10^9: distinct ids give distinct TINs, scattered.
    row.Tin = TinText((static_cast<int64_t>(id) * 7919 + 104729) % 1000000000);
    row.TinType = random() % 5 == 0 ? "E" : "S";
    // Also computed from the id alone: id 1 gives 104,746 and the text "AC0000104746".
    row.AccountNo = "AC" + Digits((static_cast<uint64_t>(id) * 104729u + 17) % 10000000000u, 10);
    row.Name1 = std::string(Pick(kSurnames, random)) + " " + Pick(kGivenNames, random);
    // The test always takes a draw, but the surname takes one only when the test succeeds, so rows
    // differ in how many draws they use. Four rows in five on average keep a NULL here.
    if (random() % 5 == 0) row.Name2 = std::string("C/O ") + Pick(kSurnames, random) + " TRUST";
    row.Address1 = std::to_string(1 + random() % 9999) + " " + Pick(kStreets, random);
    if (random() % 4 == 0) row.Address2 = "APT " + std::to_string(1 + random() % 500);
    row.City = Pick(kCities, random);
    row.State = Pick(kStates, random);
    row.Zip = Digits(random() % 100000, 5);
    row.Country = "US";
    // The first five amounts are always drawn, and the short-circuit spends no draw on the choice.
    // Each later one is 0.0 about half the time, stored as zero and not as NULL.
    for (int32_t i = 0; i < kAmountColumns; ++i)
        row.Amounts[static_cast<size_t>(i)] = i < 5 || random() % 2 == 0 ? Cents(random, 10000) : 0.0;
    row.StatePayerNo = "SP" + Digits(random() % 100000000, 8);
    row.StateIncome = Cents(random, 50000);
    row.StateTax = Cents(random, 2000);
    // Offsets 0 to 364 cover all of 2023. The filing offsets 0 to 59 run from 2 January to 1 March
    // 2024, a leap year, so a return is always filed after it is paid.
    row.DatePaid = DayNumber(2023, 1, 1) + static_cast<int32_t>(random() % 365);
    row.DateFiled = DayNumber(2024, 1, 2) + static_cast<int32_t>(random() % 60);
    row.Voided = random() % 100 == 0;
    row.Fatca = random() % 20 == 0;
    row.SecondTinNotice = random() % 50 == 0;
    row.DirectSales = random() % 10 == 0;
    // Only this form type carries a code; the others leave it NULL. The literal must stay spelled
    // as in kFormTypes.
    if (row.FormType == "1099-R") row.DistCode = random() % 2 == 0 ? "7" : "1";
    // Batches follow the id in rotation, so id 37 is in batch 7 and consecutive ids spread evenly
    // over all ten.
    row.BatchNo = id % kBatches;
    row.Status = Pick(kStatuses, random);
    // Must come after the name, city, state and year are set, since the note quotes them.
    if (random() % 10 == 0)
        row.Notes = "Recipient " + row.Name1 + " asked for a paper copy; address checked against the " +
                    std::to_string(row.TaxYear) + " return of " + row.City + ", " + row.State + ".";
    return row;
}

// Appends exactly one value per column, NULLs included, in the order of kReturnColumnList; a
// skipped value would shift all later ones. The row must outlive the result and stay unchanged, so
// do not call this on a temporary whose parameters are used later.
SqlParams ReturnRow::Params() const {
    // Takes the optional by reference so that the view points into the row's own string; a
    // by-value parameter would leave it dangling on return.
    auto text = [](const std::optional<std::string>& value) -> SqlParam {
        return value ? SqlParam(std::string_view(*value)) : SqlParam(Null{});
    };
    SqlParams params;
    params.reserve(kReturnColumns);
    params.emplace_back(int64_t{Id});
    params.emplace_back(int64_t{PayerId});
    params.emplace_back(int64_t{TaxYear});
    params.emplace_back(std::string_view(FormType));
    params.emplace_back(std::string_view(Tin));
    params.emplace_back(std::string_view(TinType));
    params.emplace_back(std::string_view(AccountNo));
    params.emplace_back(std::string_view(Name1));
    params.push_back(text(Name2));
    params.emplace_back(std::string_view(Address1));
    params.push_back(text(Address2));
    params.emplace_back(std::string_view(City));
    params.emplace_back(std::string_view(State));
    params.emplace_back(std::string_view(Zip));
    params.emplace_back(std::string_view(Country));
    for (double amount : Amounts) params.emplace_back(Money{amount});
    params.emplace_back(std::string_view(StatePayerNo));
    params.emplace_back(Money{StateIncome});
    params.emplace_back(Money{StateTax});
    params.emplace_back(Day{DatePaid});
    params.emplace_back(Day{DateFiled});
    // An absent date is bound as NULL, never as day 0.
    params.push_back(DateCorrected ? SqlParam(Day{*DateCorrected}) : SqlParam(Null{}));
    params.emplace_back(Corrected);
    params.emplace_back(Voided);
    params.emplace_back(Fatca);
    params.emplace_back(SecondTinNotice);
    params.emplace_back(DirectSales);
    params.push_back(text(DistCode));
    params.emplace_back(int64_t{BatchNo});
    params.emplace_back(std::string_view(Status));
    params.push_back(text(Notes));
    return params;
}

PayerRow MakePayer(int32_t id) {
    // Uses other constants than MakeReturn, so a payer and a return with the same number do not
    // start from the same seed.
    std::mt19937_64 random(static_cast<uint64_t>(id) * 0xD1B54A32D192ED03ull + 7);
    PayerRow row;
    row.Id = id;
    // The id within the name keeps payers distinct even when the two surnames repeat.
    row.Name = std::string(Pick(kSurnames, random)) + " & " + Pick(kSurnames, random) + " " + std::to_string(id) +
               " LLC";
    // Payer 12 gets "900-00-0012". The sum stays within TinText's nine digits for ids below
    // 100,000,000.
    row.Tin = TinText(900000000 + id);
    row.State = Pick(kStates, random);
    // The first group runs from 200 to 999, and the whole text is always 14 characters, exactly
    // the engine's VARCHAR(14).
    row.Phone = "(" + Digits(200 + random() % 800, 3) + ") 555-" + Digits(random() % 10000, 4);
    return row;
}

// Follows the column order of CreatePayersSql and borrows the row's strings, so the row must
// outlive the parameters.
SqlParams PayerRow::Params() const {
    return {int64_t{Id}, std::string_view(Name), std::string_view(Tin), std::string_view(State),
            std::string_view(Phone)};
}

std::string InsertPayerSql() { return "INSERT INTO PAYERS VALUES (?, ?, ?, ?, ?)"; }

// Spends one draw per byte and keeps its low eight bits, so a shorter document is a prefix of a
// longer one with the same id. `size` must not be negative; zero gives an empty string. The bytes
// can include zeros, so use the string's size and not a terminator.
std::string MakeDocument(int32_t id, int32_t size) {
    std::mt19937_64 random(static_cast<uint64_t>(id) + 0x5EEDull);
    std::string bytes(static_cast<size_t>(size), '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

} // namespace qy_vs
