// The data module's read-only services over the current Client row (the
// filer's name, address and telephone line for printed forms and e-files),
// the postage indicia and endorsement, the country names and the
// combined-filing state test.
#include "datamodel/data_module.h"

#include "datamodel/reference_lists.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/text/ansi_case.h"
#include "platform/variant/variant.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace datamodel {
namespace {

// The longest telephone line with the contact's name.
constexpr size_t kFilerTelephoneLineMax = 40;

std::string FilerText(zod::TZODTable& table, std::string_view field) { return table.FieldByName(field).AsString(); }
bool FilerFlag(zod::TZODTable& table, std::string_view field) { return table.FieldByName(field).AsBoolean(); }
std::string FilerTrimmed(zod::TZODTable& table, std::string_view field) { return TrimStr(FilerText(table, field)); }

// The field itself, or its "Corporate" twin when the client's corporate
// address applies.
std::string FilerFieldName(zod::TZODTable& client, std::string_view field) {
    std::string name(field);
    if (FilerFlag(client, "CorporateApplies")) name.insert(0, "Corporate");
    return name;
}

// Moves lines `from`..4 (0-based) of `lines` up by one and empties the last.
void FilerMoveUp(std::span<std::string*, 5> lines, size_t from) {
    for (size_t i = from; i + 1 < lines.size(); ++i) *lines[i] = std::move(*lines[i + 1]);
    lines.back()->clear();
}

// Closes the gaps of a five-line block: an empty line takes the lines below
// it, from the first line down; each line is tried as many times as there
// are lines below it.
void FilerCloseGaps(TClientAddressRecord& address) {
    std::array<std::string*, 5> lines = {&address.Line1, &address.Line2, &address.Line3, &address.Line4,
                                         &address.Line5};
    for (size_t line = 0; line + 1 < lines.size(); ++line) {
        for (size_t pass = line; pass + 1 < lines.size(); ++pass) {
            if (lines[line]->empty()) FilerMoveUp(lines, line);
        }
    }
}

// Drops the second name line when all five lines are used, so that the
// block fits in four.
void FilerDropSecondName(TClientAddressRecord& address) {
    if (address.Line5.empty()) return;
    std::array<std::string*, 5> lines = {&address.Line1, &address.Line2, &address.Line3, &address.Line4,
                                         &address.Line5};
    FilerMoveUp(lines, 1);
}

enum class FilerCityLine { Width32, Width40 };

// The filer's own city line: foreign filers from Street3, the foreign state
// and the postal code (no ZIP extension), domestic ones from city, state
// and ZIP; trimmed.
std::string FilerCityLineOf(zod::TZODTable& client, FilerCityLine width) {
    std::string line;
    if (FilerFlag(client, "Foreign")) {
        const std::string city = FilerText(client, "Street3");
        const std::string state = FilerText(client, "MMREFForeignState");
        const std::string postal = FilerText(client, "MMREFPostalCode");
        line = width == FilerCityLine::Width32 ? FormatCityStateZip32(city, state, postal, "")
                                               : FitCityStateZip40(city, state, postal, "");
    } else {
        const std::string city = FilerText(client, "City");
        const std::string state = FilerText(client, "State");
        const std::string zip = FilerText(client, "Zip");
        const std::string zipExt = FilerText(client, "ZipExt");
        line = width == FilerCityLine::Width32 ? FormatCityStateZip32(city, state, zip, zipExt)
                                               : FormatCityStateZip40(city, state, zip, zipExt);
    }
    return TrimStr(line);
}

void FilerAddressBlock(zod::TZODTable& client, TClientAddressRecord& address, bool fiveLines, FilerCityLine width) {
    address.Line1 = FilerTrimmed(client, "Name1");
    address.Line2 = FilerTrimmed(client, "Name2");
    address.Line3 = FilerTrimmed(client, "Street1");
    address.Line4 = FilerTrimmed(client, "Street2");
    address.Line5 = FilerCityLineOf(client, width);
    FilerCloseGaps(address);
    if (!fiveLines) FilerDropSecondName(address);
}

} // namespace

bool TQLDM::GetFilerForeign() { return FilerFlag(*client_, FilerFieldName(*client_, "Foreign")); }
std::string TQLDM::GetFilerName1() { return FilerText(*client_, FilerFieldName(*client_, "Name1")); }
std::string TQLDM::GetFilerName2() { return FilerText(*client_, FilerFieldName(*client_, "Name2")); }
bool TQLDM::GetFilerTransferAgent() { return FilerFlag(*client_, FilerFieldName(*client_, "TransferAgent")); }
std::string TQLDM::GetFilerStreet1() { return FilerText(*client_, FilerFieldName(*client_, "Street1")); }
std::string TQLDM::GetFilerStreet3() { return FilerText(*client_, FilerFieldName(*client_, "Street3")); }
std::string TQLDM::GetFilerCity() { return FilerText(*client_, FilerFieldName(*client_, "City")); }
std::string TQLDM::GetFilerState() { return FilerText(*client_, FilerFieldName(*client_, "State")); }
std::string TQLDM::GetFilerZip() { return FilerText(*client_, FilerFieldName(*client_, "Zip")); }
std::string TQLDM::GetFilerZipExt() { return FilerText(*client_, FilerFieldName(*client_, "ZipExt")); }

std::string TQLDM::GetEmployerBEN() { return PadLeftZeros(8, FilerTrimmed(*client_, "EmployerBEN")); }

std::string TQLDM::GetFilerTelephoneLine(bool show) {
    if (!show) return {};
    const std::string telephone = FilerText(*client_, "TelephoneForQuestions");
    const std::string contact = FilerTrimmed(*client_, "ContactForQuestions");
    if (FilerFlag(*client_, "PrintContact") && !contact.empty())
        return (telephone + "/" + contact).substr(0, kFilerTelephoneLineMax);
    return "Telephone: " + telephone;
}

void TQLDM::GetFilerAddress32(TClientAddressRecord& address, bool fiveLines) {
    FilerAddressBlock(*client_, address, fiveLines, FilerCityLine::Width32);
}

void TQLDM::GetFilerAddress40(TClientAddressRecord& address, bool fiveLines) {
    FilerAddressBlock(*client_, address, fiveLines, FilerCityLine::Width40);
}

void TQLDM::GetFilerAddress3(TClientAddressRecord& address) {
    address.Line1 = FilerTrimmed(*client_, "Name1");
    address.Line2 = FilerTrimmed(*client_, "Street1");
    const bool foreign = FilerFlag(*client_, "Foreign");
    address.Line3 = TrimStr(foreign ? FormatCityStateZip32(FilerText(*client_, "Street3"),
                                                           FilerText(*client_, "MMREFForeignState"),
                                                           FilerText(*client_, "MMREFPostalCode"), "")
                                    : FormatCityStateZip32(FilerText(*client_, "City"), FilerText(*client_, "State"),
                                                           FilerText(*client_, "Zip"), FilerText(*client_, "ZipExt")));
}

std::string TQLDM::GetCountryName(std::string_view code) {
    if (!country_->Active()) return {};
    const std::string wanted = platform::AnsiUpperCase(TrimStr(code));
    std::string name;
    try {
        country_->SetIndexName("IX_CODE");
        const std::array<platform::Variant, 1> key = {platform::Variant::FromString(wanted)};
        country_->FindNearest(key);
        if (FilerTrimmed(*country_, "Code") == wanted) name = platform::AnsiUpperCase(FilerText(*country_, "Country"));
    } catch (...) {
        country_->SetIndexName("IX_COUNTRY");
        throw;
    }
    country_->SetIndexName("IX_COUNTRY");
    return name;
}

bool TQLDM::IsCFSPState(std::string_view state) const {
    return std::any_of(cfspStates_.begin(), cfspStates_.end(),
                       [state](const std::string& entry) { return platform::AnsiSameText(entry, state); });
}

void TQLDM::BuildCfspStates() {
    // Built from the built-in list, not from the CFSPPS rows.
    cfspStates_.assign(1, std::string());
    for (const BuiltInStateRow& row : BuiltInStates)
        if (!row.CFSP.empty()) cfspStates_.emplace_back(row.Id);
    std::sort(cfspStates_.begin(), cfspStates_.end());
}

void TQLDM::LoadIndicia() {
    zod::TZODTable& indicia = *indicia_;
    indicia.First();
    printBlocks_.IndiciaBarcodeId = FilerTrimmed(indicia, "IMBBID");
    printBlocks_.IndiciaServiceTypeId = FilerTrimmed(indicia, "IMBSID");
    printBlocks_.IndiciaMailerId = FilerTrimmed(indicia, "IMBMID");
    TIndiciaRecord& info = printBlocks_.IndiciaInfo;
    info = TIndiciaRecord{};
    info.Active = FilerFlag(indicia, "Active");
    if (!info.Active) return;
    const std::array<std::string*, 5> lines = {&info.Line1, &info.Line2, &info.Line3, &info.Line4, &info.Line5};
    size_t next = 0;
    for (const char* field : {"Line1", "Line2", "Line3", "Line4", "Line5"}) {
        std::string line = FilerTrimmed(indicia, field);
        if (!line.empty()) *lines[next++] = std::move(line);
    }
}

std::string TQLDM::EndorsementText(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEndorsements = {{
        {"E", "ELECTRONIC"},
        {"A", "ADDRESS"},
        {"R", "RETURN"},
        {"C", "CHANGE"},
        {"F", "FORWARDING"},
    }};
    for (const auto& [key, word] : kEndorsements) {
        if (key == code) return std::string(word) + " SERVICE REQUESTED";
    }
    return {};
}

std::string TQLDM::GetIndiciaEndorsement() { return EndorsementText(FilerTrimmed(*indicia_, "ASE")); }

} // namespace datamodel
