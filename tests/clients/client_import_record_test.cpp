// Tests of the client import file's checks and records, straight from
// lines of the file as ParseCsvLine splits them: a table of lines and the
// fault each gives (field count on the first and a later line, an empty
// line, the Client ID rules in their order, TIN type and TIN, the
// employer's type and kind with their upper-case codes), and a table of
// lines and the values of the row they make (ZIP rules, "X" flags, the
// telephone default, upper-cased states, optional employer codes, quoted
// commas), the state pairs that count and the ones that do not.
#include "clients/client_import_record.h"

#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace clients {
namespace client_import_record_test {
namespace {

using Fault = ClientImportFault::Kind;

// A good line of the layout with the fields of `changes` (by number from
// 1) put in; `count` fields in all.
std::string ImportLine(const std::map<size_t, std::string>& changes = {}, size_t count = kClientImportFieldCount) {
    // The base line passes the checks: field 1 is a valid Client ID, and EIN in field 20 goes with
    // the nine digits of field 21. Fields not named here are written empty, among them the
    // employer codes 22 and 23 and the state pairs from 36 on.
    std::map<size_t, std::string> fields = {{1, "ACME"},       {2, "Acme Corp"}, {4, "1 Main St"}, {6, "Albany"},
                                            {7, "NY"},         {8, "12207"},     {20, "EIN"},      {21, "123456789"},
                                            {25, "555-0100"}};
    // A change replaces a field of the base line or adds one to it. An empty value blanks the
    // field, which writes the same text as a field missing from the map: {{21, ""}} leaves two
    // commas side by side.
    for (const auto& [number, value] : changes) fields[number] = value;
    std::string line;
    for (size_t number = 1; number <= count; ++number) {
        // The comma goes before each field but the first, so 134 fields carry 133 commas even when
        // the last ones are empty. Values are written without quoting, so a value with a comma in
        // it has to bring its own quotes.
        if (number > 1) line += ',';
        const auto found = fields.find(number);
        if (found != fields.end()) line += found->second;
    }
    return line;
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    datamodel::ParseCsvLine(line, fields);
    return fields;
}

struct CheckCase {
    const char* what;
    std::string line;
    uint32_t lineNumber;
    std::optional<Fault> fault; // nothing: a good line
    // 0 where the fault names no string resource: the employer type and kind faults, whose Message
    // is still filled, and NotAnImportFile, whose Message is empty.
    int32_t resourceId;
    std::string message;
    // Filled only for an id that is there but refused: as typed when it is too long, upper-cased
    // when its characters are wrong. A missing id and the faults of other fields leave it empty.
    std::string shownId;
};

TEST(ClientImportRecordTest, LinesAreCheckedRuleByRuleInOrder) {
    // Some lines hold two faults to fix which rule speaks first. "ab-cdefgh" has nine characters
    // and a dash, and the length rule wins, with the id still in lower case; "ab-1" is within
    // eight, so it is upper-cased and then fails on the dash. Likewise the id comes before the TIN
    // type, and the employer's type before its kind.
    const CheckCase cases[] = {
        {"a good line", ImportLine(), 1, std::nullopt, 0, "", ""},
        {"134 fields on line 1", ImportLine({}, 134), 1, Fault::NotAnImportFile, 0, "", ""},
        {"134 fields on line 5", ImportLine({}, 134), 5, Fault::BadData, datamodel::kStrBadSchema, "Bad schema", ""},
        {"136 fields", ImportLine({}, 136), 2, Fault::BadData, datamodel::kStrBadSchema, "Bad schema", ""},
        {"an empty first line", "", 1, Fault::NotAnImportFile, 0, "", ""},
        {"an empty later line", "", 3, Fault::BadData, datamodel::kStrBadSchema, "Bad schema", ""},
        {"no Client ID", ImportLine({{1, "  "}}), 4, Fault::ClientId, datamodel::kStrClientIdRequired,
         "A Client ID is required on record 4", ""},
        {"nine characters", ImportLine({{1, "ABCDEFGHI"}}), 2, Fault::ClientId, datamodel::kStrClientIdTooLong,
         "Client ID \"ABCDEFGHI\" on record 2 exceeds 8 characters", "ABCDEFGHI"},
        {"too long before bad characters", ImportLine({{1, "ab-cdefgh"}}), 2, Fault::ClientId,
         datamodel::kStrClientIdTooLong, "Client ID \"ab-cdefgh\" on record 2 exceeds 8 characters", "ab-cdefgh"},
        {"ab-1 shown upper-cased", ImportLine({{1, "ab-1"}}), 3, Fault::ClientId, datamodel::kStrClientIdBadCharacters,
         "Client ID \"AB-1\" on record 3 contains unacceptable characters", "AB-1"},
        {"an inner blank", ImportLine({{1, "AB 1"}}), 1, Fault::ClientId, datamodel::kStrClientIdBadCharacters,
         "Client ID \"AB 1\" on record 1 contains unacceptable characters", "AB 1"},
        {"a lower-case id is upper-cased and passes", ImportLine({{1, "ab12"}}), 1, std::nullopt, 0, "", ""},
        {"the id before the TIN type", ImportLine({{1, "a.b"}, {20, "XYZ"}}), 1, Fault::ClientId,
         datamodel::kStrClientIdBadCharacters, "Client ID \"A.B\" on record 1 contains unacceptable characters", "A.B"},
        {"an empty TIN type", ImportLine({{20, ""}}), 1, Fault::BadData, datamodel::kStrUnknownTinType,
         "Unknown TIN Type \"\"\r(SSN, EIN, or N/A required)", ""},
        {"a TIN type in lower case", ImportLine({{20, "ein"}}), 1, Fault::BadData, datamodel::kStrUnknownTinType,
         "Unknown TIN Type \"ein\"\r(SSN, EIN, or N/A required)", ""},
        {"N/A with a TIN", ImportLine({{20, "N/A"}}), 6, Fault::BadData, datamodel::kStrTinTypeMismatch,
         "TIN Type \"N/A\" cannot be used with TIN = \"123456789\"", ""},
        {"N/A without a TIN", ImportLine({{20, "N/A"}, {21, ""}}), 6, std::nullopt, 0, "", ""},
        {"SSN with eight digits", ImportLine({{20, "SSN"}, {21, "12345678"}}), 1, Fault::BadData,
         datamodel::kStrTinTypeMismatch, "TIN Type \"SSN\" cannot be used with TIN = \"12345678\"", ""},
        {"EIN without a TIN", ImportLine({{21, ""}}), 1, Fault::BadData, datamodel::kStrTinTypeMismatch,
         "TIN Type \"EIN\" cannot be used with TIN = \"\"", ""},
        {"employer type r", ImportLine({{22, "r"}}), 1, Fault::BadData, 0, "Unknown TYPE of employer \"r\"", ""},
        {"employer type Z", ImportLine({{22, "Zed"}}), 1, Fault::BadData, 0, "Unknown TYPE of employer \"Zed\"", ""},
        {"employer type by its first letter", ImportLine({{22, "Regular"}, {23, "None"}}), 1, std::nullopt, 0, "", ""},
        {"employer kind x", ImportLine({{23, "x"}}), 1, Fault::BadData, 0, "Unknown KIND of employer \"x\"", ""},
        {"the type before the kind", ImportLine({{22, "q"}, {23, "q"}}), 1, Fault::BadData, 0,
         "Unknown TYPE of employer \"q\"", ""},
        {"every valid code", ImportLine({{22, "X"}, {23, "Y"}}), 1, std::nullopt, 0, "", ""},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ClientImportFault> fault = CheckClientImportFields(Split(c.line), c.lineNumber);
        // This must stop the test rather than only report: the lines below read both optionals,
        // and reading an empty one is undefined. An ASSERT leaves the whole test, so the cases
        // after a mismatch are not tried.
        ASSERT_EQ(fault.has_value(), c.fault.has_value());
        if (!fault) continue;
        EXPECT_EQ(fault->kind, *c.fault);
        EXPECT_EQ(fault->ResourceId, c.resourceId);
        EXPECT_EQ(fault->Message, c.message);
        EXPECT_EQ(fault->ShownId, c.shownId);
    }
}

// What one line gives one column: a value, or nothing (the new row's
// default stays).
struct ValueCase {
    const char* what;
    std::map<size_t, std::string> changes;
    // By column name. std::nullopt demands that the record has no entry for the column, which is
    // not the same as an empty text: N/A without a TIN expects "TIN" to be present and empty,
    // while a four-digit ZIP expects "Zip" to be absent.
    std::map<std::string, std::optional<std::string>> texts;
    std::map<std::string, bool> flags;
};

TEST(ClientImportRecordTest, FieldsBecomeTheValuesOfTheNewRow) {
    // The ZIP rules by example: nine digits, or five, a dash and four, give both columns;
    // "12207-12" is neither, so its first five characters give Zip and the rest is dropped; "1220"
    // is too short for either column. TaxYear is expected as 2024 though no field of the line
    // holds it.
    const ValueCase cases[] = {
        {"nine ZIP digits", {{8, "122071234"}}, {{"Zip", "12207"}, {"ZipExt", "1234"}}, {}},
        {"five digits, dash, four", {{8, "12207-1234"}}, {{"Zip", "12207"}, {"ZipExt", "1234"}}, {}},
        {"four digits leave both", {{8, "1220"}}, {{"Zip", std::nullopt}, {"ZipExt", std::nullopt}}, {}},
        {"five digits", {{8, "12207"}}, {{"Zip", "12207"}, {"ZipExt", std::nullopt}}, {}},
        {"eight characters", {{8, "12207-12"}}, {{"Zip", "12207"}, {"ZipExt", std::nullopt}}, {}},
        {"the corporate ZIP likewise",
         {{15, "10001-0002"}},
         {{"CorporateZip", "10001"}, {"CorporateZipExt", "0002"}},
         {}},
        {"X flags", {{16, "X"}, {17, "X"}, {18, "X"}}, {}, {{"CorporateApplies", true}, {"CFSP", true}, {"FinalReturn", true}}},
        {"x is not X", {{16, "x"}, {17, "XX"}, {18, "Y"}}, {}, {{"CorporateApplies", false}, {"CFSP", false}, {"FinalReturn", false}}},
        {"empty flags", {}, {}, {{"CorporateApplies", false}, {"CFSP", false}, {"FinalReturn", false}}},
        {"no telephone", {{25, ""}}, {{"Telephone", "999-999-9999"}, {"TelephoneForQuestions", "999-999-9999"}}, {}},
        {"a telephone and contact for questions too",
         {{25, "518-555-0100"}, {26, "Pat Doe"}},
         {{"Telephone", "518-555-0100"},
          {"TelephoneForQuestions", "518-555-0100"},
          {"Contact", "Pat Doe"},
          {"ContactForQuestions", "Pat Doe"}},
         {}},
        {"states upper-cased, cities as given",
         {{6, "albany"}, {7, "ny"}, {13, "newark"}, {14, "nj"}},
         {{"City", "albany"}, {"State", "NY"}, {"CorporateCity", "newark"}, {"CorporateState", "NJ"}},
         {}},
        {"employer codes left to their defaults",
         {{22, ""}, {23, ""}},
         {{"W2TypeOfEmployer", std::nullopt}, {"W2KindOfEmployer", std::nullopt}},
         {}},
        {"employer codes by their first letter",
         {{22, "Household"}, {23, "State"}},
         {{"W2TypeOfEmployer", "H"}, {"W2KindOfEmployer", "S"}},
         {}},
        {"a quoted comma",
         {{2, "\"Smith, Jones & Co\""}, {3, "\"c/o \"\"Legal\"\"\""}},
         {{"Name1", "Smith, Jones & Co"}, {"Name2", "c/o Legal"}},
         {}},
        {"the identity",
         {{1, "ab12"}, {19, "ACME"}, {20, "N/A"}, {21, ""}},
         {{"Id", "AB12"}, {"TaxYear", "2024"}, {"NameControl", "ACME"}, {"TINType", "N/A"}, {"TIN", ""}},
         {}},
        {"the rest as given",
         {{5, "Suite 4"},  {9, "Acme Holdings"}, {10, "Two"},        {11, "9 Elm"},       {12, "Fl 2"},
          {24, "021000021"}, {27, "555-0199"},   {28, "a@b.example"}, {29, "0001"},       {30, "987654321"},
          {31, "Pat"},       {32, "Q"},          {33, "Public"},      {34, "Jr"},         {35, "555-0142"}},
         {{"Street2", "Suite 4"},
          {"CorporateName1", "Acme Holdings"},
          {"CorporateName2", "Two"},
          {"CorporateStreet1", "9 Elm"},
          {"CorporateStreet2", "Fl 2"},
          {"RTN", "021000021"},
          {"Fax", "555-0199"},
          {"EMail", "a@b.example"},
          {"W2EstablishmentNumber", "0001"},
          {"W3OtherEIN", "987654321"},
          {"ACAFirstName", "Pat"},
          {"ACAMiddleInitial", "Q"},
          {"ACALastName", "Public"},
          {"ACASuffix", "Jr"},
          {"ACATelephone", "555-0142"}},
         {}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> fields = Split(ImportLine(c.changes));
        // The record is made only from fields that passed the checks, an order this test keeps for
        // each case. It also catches a table line that would be refused before it became a record,
        // such as one with an unknown employer code.
        ASSERT_FALSE(CheckClientImportFields(fields, 1).has_value());
        const ClientImportRecord record = MakeClientImportRecord(fields);
        for (const auto& [column, expected] : c.texts) {
            SCOPED_TRACE(column);
            const std::string* value = record.Text(column);
            ASSERT_EQ(value != nullptr, expected.has_value());
            if (value != nullptr) {
                EXPECT_EQ(*value, *expected);
            }
        }
        for (const auto& [column, expected] : c.flags) EXPECT_EQ(record.Flag(column), expected) << column;
    }
}

TEST(ClientImportRecordTest, EachColumnIsSetOnceAndTaxYearFirst) {
    // Nine digits in both ZIP fields, 8 and 15, so that ZipExt and CorporateZipExt are set too and
    // enter the count below; with five digits they would be missing.
    const ClientImportRecord record = MakeClientImportRecord(Split(ImportLine({{8, "122071234"}, {15, "122071234"}})));
    ASSERT_FALSE(record.Texts.empty());
    EXPECT_EQ(record.Texts.front().Column, "TaxYear");
    std::map<std::string, int> seen;
    for (const ClientImportText& text : record.Texts) ++seen[std::string(text.Column)];
    for (const ClientImportFlag& flag : record.Flags) ++seen[std::string(flag.Column)];
    for (const auto& [column, times] : seen) EXPECT_EQ(times, 1) << column;
    // TaxYear and Id, the columns of fields 2-35, the two ZIP extensions
    // and the two copies for questions, less the employer codes left
    // unset.
    EXPECT_EQ(seen.size(), 2u + 34u + 2u + 2u - 2u);
}

// A pair needs both halves after trimming: a state of exactly two letters and an id that is not
// empty. A pair that fails is skipped without ending the scan: NJ with nj-1 in 46/47 still counts
// after four pairs in a row that do not.
TEST(ClientImportRecordTest, StatePairsCountWithTwoLetterStatesAndAnId) {
    // Fields 36/37 .. 134/135.
    const ClientImportRecord record = MakeClientImportRecord(Split(ImportLine({
        {36, " ny "},  {37, " ab-12 "}, // trimmed and upper-cased
        {38, "NYS"},   {39, "1"},       // three letters
        {40, "N"},     {41, "2"},       // one letter
        {42, "NJ"},    {43, ""},        // no id
        {44, ""},      {45, "3"},       // no state
        {46, "NJ"},    {47, "nj-1"},    // counts
        {48, "NY"},    {49, "second"},  // the same state again: kept here, refused by the table's key
        {134, "ca"},   {135, "last"},   // the last pair
    })));
    // Four of the eight pairs filled in, in the order of their fields, because vectors are
    // compared element by element. The pair 134/135 shows that the reading runs to the last of the
    // fifty pairs.
    const std::vector<ClientImportStateId> expected = {
        {"NY", "AB-12"}, {"NJ", "NJ-1"}, {"NY", "SECOND"}, {"CA", "LAST"}};
    EXPECT_EQ(record.StateIds, expected);
    EXPECT_TRUE(MakeClientImportRecord(Split(ImportLine())).StateIds.empty());
}

} // namespace
} // namespace client_import_record_test
} // namespace clients
