// The client import file's checks and the record of a checked line (see
// client_import_record.h).
#include "clients/client_import_record.h"

#include "datamodel/string_resources.h"
#include "platform/base/format.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "quillory/tax_year.h"

#include <algorithm>

namespace clients {
namespace client_import_record {
namespace {

// How a field of the layout becomes column values.
enum class FieldRule : uint8_t {
    AsGiven,   // the text as split
    Upper,     // upper-cased
    Zip,       // Zip / ZipExt from a five- or nine-digit code
    Flag,      // True exactly for "X"
    FirstChar, // optional: its first character
    Telephone, // empty becomes kUnknownTelephone
};

// One field of the layout (from field 2; field 1 is the Id): its number
// from 1, the column it fills and a second column that gets the same value
// (the ZIP's extension for the Zip rule).
struct LayoutField {
    size_t Number;
    std::string_view Column;
    std::string_view Second;
    FieldRule Rule;
};

// Ascending field numbers matter here, because MakeClientImportRecord walks the table in order and
// so fixes the order of the record's texts. Field 1 is handled apart, and the fields from 36 on
// are read as state pairs. The column names are literals, so the views copied into a record stay
// valid for the whole run of the program.
constexpr LayoutField kLayout[] = {
    {2, "Name1", {}, FieldRule::AsGiven},
    {3, "Name2", {}, FieldRule::AsGiven},
    {4, "Street1", {}, FieldRule::AsGiven},
    {5, "Street2", {}, FieldRule::AsGiven},
    {6, "City", {}, FieldRule::AsGiven},
    {7, "State", {}, FieldRule::Upper},
    {8, "Zip", "ZipExt", FieldRule::Zip},
    {9, "CorporateName1", {}, FieldRule::AsGiven},
    {10, "CorporateName2", {}, FieldRule::AsGiven},
    {11, "CorporateStreet1", {}, FieldRule::AsGiven},
    {12, "CorporateStreet2", {}, FieldRule::AsGiven},
    {13, "CorporateCity", {}, FieldRule::AsGiven},
    {14, "CorporateState", {}, FieldRule::Upper},
    {15, "CorporateZip", "CorporateZipExt", FieldRule::Zip},
    {16, "CorporateApplies", {}, FieldRule::Flag},
    {17, "CFSP", {}, FieldRule::Flag},
    {18, "FinalReturn", {}, FieldRule::Flag},
    {19, "NameControl", {}, FieldRule::AsGiven},
    {20, "TINType", {}, FieldRule::AsGiven},
    {21, "TIN", {}, FieldRule::AsGiven},
    {22, "W2TypeOfEmployer", {}, FieldRule::FirstChar},
    {23, "W2KindOfEmployer", {}, FieldRule::FirstChar},
    {24, "RTN", {}, FieldRule::AsGiven},
    {25, "Telephone", "TelephoneForQuestions", FieldRule::Telephone},
    {26, "Contact", "ContactForQuestions", FieldRule::AsGiven},
    {27, "Fax", {}, FieldRule::AsGiven},
    {28, "EMail", {}, FieldRule::AsGiven},
    {29, "W2EstablishmentNumber", {}, FieldRule::AsGiven},
    {30, "W3OtherEIN", {}, FieldRule::AsGiven},
    {31, "ACAFirstName", {}, FieldRule::AsGiven},
    {32, "ACAMiddleInitial", {}, FieldRule::AsGiven},
    {33, "ACALastName", {}, FieldRule::AsGiven},
    {34, "ACASuffix", {}, FieldRule::AsGiven},
    {35, "ACATelephone", {}, FieldRule::AsGiven},
};

// These four numbers repeat the Number values of the TINType, TIN, W2TypeOfEmployer and
// W2KindOfEmployer rows in kLayout. Nothing ties the two together, so a moved field must be
// changed in both places.
constexpr size_t kTinTypeField = 20;
constexpr size_t kTinField = 21;
constexpr size_t kEmployerTypeField = 22;
constexpr size_t kEmployerKindField = 23;
constexpr size_t kTinLength = 9;
constexpr std::string_view kEmployerTypes = "AFHMQRX";
constexpr std::string_view kEmployerKinds = "FNSTY";

// Field `number` (from 1); empty past the end.
std::string_view FieldAt(std::span<const std::string> fields, size_t number) {
    // The lower bound keeps `number - 1` from wrapping around at 0. The view points into the
    // caller's strings and must not outlive them.
    return number >= 1 && number <= fields.size() ? std::string_view(fields[number - 1]) : std::string_view();
}

// Small letters fail, so the text has to be upper-cased beforehand. An empty text passes, which is
// why the caller tests for a missing Id first.
bool OnlyDigitsAndLetters(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

ClientImportFault Fault(ClientImportFault::Kind kind, int32_t resourceId, std::string shownId, std::string message) {
    return ClientImportFault{kind, resourceId, std::move(shownId), std::move(message)};
}

// The text of resource `id` serves as the format pattern, and the arguments fill it in the order
// given.
template <typename... Args>
std::string FromResource(int32_t id, const Args&... args) {
    return platform::Format(datamodel::LoadStr(id), args...);
}

// A non-blank code whose first character is not among `codes`: the refusal
// `what` followed by the field in double quotes.
std::optional<ClientImportFault> CheckCode(std::string_view field, std::string_view codes, std::string_view what) {
    // The blank test has to come first, because front() on an empty view is undefined. Only the
    // first character counts and its case matters: "F1" passes for a code F, while "f" is refused.
    if (platform::TrimView(field).empty() || codes.find(field.front()) != std::string_view::npos) return std::nullopt;
    return Fault(ClientImportFault::Kind::BadData, 0, {}, std::string(what) + "\"" + std::string(field) + "\"");
}

// The column is kept as a view, not copied, so callers must pass a name that outlives the record,
// such as a literal.
void AddText(ClientImportRecord& record, std::string_view column, std::string value) {
    record.Texts.push_back(ClientImportText{column, std::move(value)});
}

// Appends what one field yields, which may be nothing: a short ZIP or an empty employer code
// leaves its column out of the record, and Text() then answers null for it.
void AddField(ClientImportRecord& record, const LayoutField& layout, std::string_view field) {
    switch (layout.Rule) {
    case FieldRule::AsGiven:
        AddText(record, layout.Column, std::string(field));
        // Among the rows with this rule only Contact names a second column.
        if (!layout.Second.empty()) AddText(record, layout.Second, std::string(field));
        break;
    case FieldRule::Upper:
        AddText(record, layout.Column, platform::AnsiUpperCase(field));
        break;
    case FieldRule::Zip:
        // "12345" gives only the Zip. Both "123456789" and "12345-6789" give Zip "12345" and
        // extension "6789", since the extension is taken from the end and a dash in between does
        // not matter. "1234" sets neither column.
        if (field.size() > 4) AddText(record, layout.Column, std::string(field.substr(0, 5)));
        if (field.size() > 8) AddText(record, layout.Second, std::string(field.substr(field.size() - 4)));
        break;
    case FieldRule::Flag:
        // The flag is added even when it is false, so Flag() can tell a false flag from a column
        // that is no flag. A small "x" counts as false.
        record.Flags.push_back(ClientImportFlag{layout.Column, field == "X"});
        break;
    case FieldRule::FirstChar:
        if (!field.empty()) AddText(record, layout.Column, std::string(field.substr(0, 1)));
        break;
    case FieldRule::Telephone: {
        const std::string telephone(field.empty() ? kUnknownTelephone : field);
        AddText(record, layout.Column, telephone);
        AddText(record, layout.Second, telephone);
        break;
    }
    }
}

} // namespace
} // namespace client_import_record

// Checks run from the outside in and stop at the first fault, so each later check may rely on the
// earlier ones having passed.
std::optional<ClientImportFault> CheckClientImportFields(std::span<const std::string> fields, uint32_t lineNumber) {
    using client_import_record::FieldAt;
    using client_import_record::Fault;
    using client_import_record::FromResource;
    using Kind = ClientImportFault::Kind;

    if (fields.size() != kClientImportFieldCount) {
        if (lineNumber == 1) return Fault(Kind::NotAnImportFile, 0, {}, {});
        return Fault(Kind::BadData, datamodel::kStrBadSchema, {}, std::string(datamodel::LoadStr(datamodel::kStrBadSchema)));
    }

    const std::string_view id = FieldAt(fields, 1);
    if (id.empty())
        return Fault(Kind::ClientId, datamodel::kStrClientIdRequired, {},
                     FromResource(datamodel::kStrClientIdRequired, lineNumber));
    // The length is tested on the Id as given, so this message shows it before any upper-casing.
    if (id.size() > kClientIdMaxLength)
        return Fault(Kind::ClientId, datamodel::kStrClientIdTooLong, std::string(id),
                     FromResource(datamodel::kStrClientIdTooLong, id, lineNumber));
    // The character test knows only capitals, so the Id is converted first: "ab12" passes as
    // "AB12", while "ab-1" is refused and shown as "AB-1".
    const std::string upperId = platform::AnsiUpperCase(id);
    if (!client_import_record::OnlyDigitsAndLetters(upperId))
        return Fault(Kind::ClientId, datamodel::kStrClientIdBadCharacters, upperId,
                     FromResource(datamodel::kStrClientIdBadCharacters, upperId, lineNumber));

    const std::string_view tinType = FieldAt(fields, client_import_record::kTinTypeField);
    // The comparison is exact, so "ssn" and an empty field are both refused.
    if (tinType != "SSN" && tinType != "EIN" && tinType != "N/A")
        return Fault(Kind::BadData, datamodel::kStrUnknownTinType, {},
                     FromResource(datamodel::kStrUnknownTinType, tinType));
    const std::string_view tin = FieldAt(fields, client_import_record::kTinField);
    // The condition picks its test by type: "N/A" tolerates no TIN at all, the other two need
    // exactly nine characters. "SSN" with "123-45-6789" is refused because the dashes make it
    // eleven.
    if (tinType == "N/A" ? !tin.empty() : tin.size() != client_import_record::kTinLength)
        return Fault(Kind::BadData, datamodel::kStrTinTypeMismatch, {},
                     FromResource(datamodel::kStrTinTypeMismatch, tinType, tin));

    if (auto fault = client_import_record::CheckCode(FieldAt(fields, client_import_record::kEmployerTypeField),
                                                     client_import_record::kEmployerTypes,
                                                     "Unknown TYPE of employer "))
        return fault;
    // The last check's answer is the answer for the line, so an empty optional here means that
    // every check passed.
    return client_import_record::CheckCode(FieldAt(fields, client_import_record::kEmployerKindField),
                                           client_import_record::kEmployerKinds, "Unknown KIND of employer ");
}

// Builds the record without checking anything again. The Id is upper-cased once more because the
// check hands back only a fault, not the converted Id.
ClientImportRecord MakeClientImportRecord(std::span<const std::string> fields) {
    using client_import_record::FieldAt;
    ClientImportRecord record;
    record.Id = platform::AnsiUpperCase(FieldAt(fields, 1));
    // Room for 38 texts covers the largest record: 31 layout rows that are not flags, four second
    // columns, TaxYear and Id make 37, so the vector never has to grow.
    record.Texts.reserve(std::size(client_import_record::kLayout) + 4);
    client_import_record::AddText(record, "TaxYear", std::string(quillory::kTaxYear));
    client_import_record::AddText(record, "Id", record.Id);
    for (const client_import_record::LayoutField& layout : client_import_record::kLayout)
        client_import_record::AddField(record, layout, FieldAt(fields, layout.Number));

    for (size_t pair = 0; pair < kStatePairCount; ++pair) {
        // Pair 0 reads fields 36 and 37, and pair 49 reads fields 134 and 135, the last of the
        // line.
        const size_t number = kFirstStatePairField + 2 * pair;
        std::string state = platform::AnsiUpperCase(platform::TrimView(FieldAt(fields, number)));
        std::string stateId = platform::AnsiUpperCase(platform::TrimView(FieldAt(fields, number + 1)));
        // An incomplete pair is dropped without a fault. Only the length of the state is tested,
        // not whether such a state exists.
        if (state.size() == 2 && !stateId.empty())
            record.StateIds.push_back(ClientImportStateId{std::move(state), std::move(stateId)});
    }
    return record;
}

// The name must match in case as well. The pointer leads into Texts, so it is good only while the
// record lives and its texts are not changed.
const std::string* ClientImportRecord::Text(std::string_view column) const {
    for (const ClientImportText& text : Texts)
        if (text.Column == column) return &text.Value;
    return nullptr;
}

std::optional<bool> ClientImportRecord::Flag(std::string_view column) const {
    for (const ClientImportFlag& flag : Flags)
        if (flag.Column == column) return flag.Value;
    return std::nullopt;
}

} // namespace clients
