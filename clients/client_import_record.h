// The client import file's layout and the pure steps of the client text
// import (client_text_import.h): checking one line's fields and turning a
// checked line into the values of one new Client row and its CSID rows.
// Nothing here touches a table, a file or a window.
//
// The file: plain text, one filer per line, no header line; each line is
// split by datamodel::ParseCsvLine (commas separate, a double quote toggles
// quoting and is dropped, fields trimmed) and must give exactly 135 fields.
// Field numbers below count from 1.
//
//   field  column(s) of Client                 rule
//   1      Id                                  required, at most 8
//                                              characters; upper-cased, then
//                                              only 0-9 and A-Z
//   2-6    Name1, Name2, Street1, Street2, City as given
//   7      State                               upper-cased
//   8      Zip, ZipExt                         longer than 4: Zip := first 5;
//                                              longer than 8: ZipExt := last 4
//   9-13   CorporateName1, CorporateName2,
//          CorporateStreet1, CorporateStreet2,
//          CorporateCity                       as given
//   14     CorporateState                      upper-cased
//   15     CorporateZip, CorporateZipExt       as field 8
//   16-18  CorporateApplies, CFSP, FinalReturn True exactly for "X"
//   19     NameControl                         as given
//   20     TINType                             "SSN", "EIN" or "N/A"
//   21     TIN                                 empty with "N/A", else 9
//                                              characters
//   22     W2TypeOfEmployer                    optional; its first character,
//                                              one of A F H M Q R X
//   23     W2KindOfEmployer                    optional; its first character,
//                                              one of F N S T Y
//   24     RTN                                 as given
//   25     Telephone, TelephoneForQuestions    empty: "999-999-9999"
//   26     Contact, ContactForQuestions        as given
//   27-35  Fax, EMail, W2EstablishmentNumber,
//          W3OtherEIN, ACAFirstName,
//          ACAMiddleInitial, ACALastName,
//          ACASuffix, ACATelephone             as given
//   36-135 50 (state, state id) pairs of CSID  trimmed and upper-cased; a pair
//                                              counts when its state has 2
//                                              characters and its id is not
//                                              empty
// Every imported filer gets TaxYear "2024" (the program's year); the
// columns the layout leaves alone, and Zip, ZipExt and the employer codes
// when their rule sets nothing, keep the defaults of a new Client row.
//
// Pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clients {

inline constexpr size_t kClientImportFieldCount = 135;
// The kind of file the refusal of a file that is no import file names.
inline constexpr std::string_view kClientImportFileKind = "CLIENT";
inline constexpr size_t kClientIdMaxLength = 8;
// The telephone number an imported filer without one gets.
inline constexpr std::string_view kUnknownTelephone = "999-999-9999";
// The state pairs: from field 36 to field 135.
inline constexpr size_t kFirstStatePairField = 36;
inline constexpr size_t kStatePairCount = 50;

// What is wrong with a line, as the checking pass finds it.
struct ClientImportFault {
    enum class Kind : uint8_t {
        // The first line has the wrong number of fields: this is no client
        // import file (raised as datamodel::EBadImportFile).
        NotAnImportFile,
        // A later line has the wrong number of fields, or a value the layout
        // refuses (raised as datamodel::EBadImportData with Message).
        BadData,
        // Field 1 refused: string resource ResourceId (1043, 1044 or 1045)
        // with ShownId and the line number, shown in the error box.
        ClientId,
    };
    Kind kind = Kind::BadData;
    // ClientId: 1043, 1044 or 1045; BadData: 1022 (count), 1024 or 1025, or
    // 0 for the employer codes' texts, which have no resource.
    int32_t ResourceId = 0;
    // ClientId 1044 and 1045: the Id as the message shows it (1045
    // upper-cased).
    std::string ShownId;
    // The whole message: the exception's text, or the filled resource.
    std::string Message;
};

// Checks the fields of line `lineNumber` (from 1), in this order: the
// field count; field 1 present, at most 8 characters, and only 0-9 and A-Z
// once upper-cased; the TIN type (field 20); the TIN type against the TIN
// (field 21); the employer's type (field 22, upper-case codes only) and
// kind (field 23). Answers the first fault, or nothing for a good line.
// Never raises but std::bad_alloc.
std::optional<ClientImportFault> CheckClientImportFields(std::span<const std::string> fields, uint32_t lineNumber);

// One value of the new Client row.
struct ClientImportText {
    std::string_view Column;
    std::string Value;
};
struct ClientImportFlag {
    std::string_view Column;
    bool Value = false;
};
// One CSID row of the new filer.
struct ClientImportStateId {
    std::string State;
    std::string StateId;

    friend bool operator==(const ClientImportStateId&, const ClientImportStateId&) = default;
};

// The values a checked line gives: Id upper-cased; the text columns
// (TaxYear first, then by field number, a column the rules leave unset
// absent); the three flags; the usable state pairs in file order (two
// pairs of one state both kept: the table's key keeps the first).
struct ClientImportRecord {
    std::string Id;
    std::vector<ClientImportText> Texts;
    std::vector<ClientImportFlag> Flags;
    std::vector<ClientImportStateId> StateIds;

    // The value the record gives `column`; null when it sets none.
    const std::string* Text(std::string_view column) const;
    // The flag's value; std::nullopt when `column` is no flag of the record.
    std::optional<bool> Flag(std::string_view column) const;
};

// The record of a line whose fields CheckClientImportFields passed. Fields
// missing at the end read as empty.
ClientImportRecord MakeClientImportRecord(std::span<const std::string> fields);

} // namespace clients
