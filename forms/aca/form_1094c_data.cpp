// The 1094-C transmittal data and the ALE group members (see
// form_1094c_data.h).
#include "forms/aca/form_1094c_data.h"

#include "datamodel/data_module.h"
#include "datamodel/text_routines.h"
#include "engine/access/engine_error.h"
#include "engine/access/table.h"
#include "forms/aca/aca_codes.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/number_text.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <array>

namespace forms::aca {
namespace {

constexpr std::string_view kT94CBooleanSuffixes[] = {"MECY", "MECN", "AGI"};
constexpr std::string_view kT94CIntegerSuffixes[] = {"FTC", "TEC"};
constexpr std::size_t kT94C1094CImportFields = 72;
constexpr std::size_t kT94CALEImportFields = 6;

std::string T94CColumn(std::size_t row, std::string_view suffix) {
    return std::string(kMonthPrefixes[row]) + std::string(suffix);
}

bool T94CFlag(const platform::TDataSet& row, std::string_view column) {
    const platform::TField* field = row.FindField(column);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}
int T94CCount(const platform::TDataSet& row, std::string_view column) {
    const platform::TField* field = row.FindField(column);
    return field == nullptr || field->IsNull() ? 0 : field->AsInteger();
}
void T94CSetFlag(platform::TDataSet& row, std::string_view column, bool value) {
    platform::TField& field = row.FieldByName(column);
    if (field.IsNull() || field.AsBoolean() != value) field.SetAsBoolean(value);
}
void T94CSetCount(platform::TDataSet& row, std::string_view column, int value) {
    platform::TField& field = row.FieldByName(column);
    if (field.IsNull() || field.AsInteger() != value) field.SetAsInteger(value);
}
bool T94CEditing(const platform::TDataSet& row) {
    return row.State() == platform::dsEdit || row.State() == platform::dsInsert;
}

std::vector<std::string> T94CFields(std::string_view line) {
    std::vector<std::string> fields;
    datamodel::ParseCsvLine(line, fields);
    for (std::string& field : fields) field = platform::AnsiUpperCase(field);
    return fields;
}

std::string T94CQuoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

void Open1094CRow(zod::TZODTable& table, std::string_view clientId) {
    const std::string id = platform::TrimStr(std::string(clientId));
    if (table.Active()) table.Close();
    table.SetIndexName("IX_ID");
    table.Open();
    const std::array value{platform::Variant::FromString(id)};
    table.SetRange(value, value);
    table.First();
    if (!table.IsEmpty()) return;
    table.Append();
    table.FieldByName("Id").SetAsString(id);
    for (std::string_view column : {"Corrected", "DGE", "ATran", "MGroup", "QOM", "OM98"}) T94CSetFlag(table, column, false);
    T94CSetCount(table, "TotalALE", 0);
    for (std::size_t row = 0; row < kMonthPrefixes.size(); ++row) {
        for (std::string_view suffix : kT94CBooleanSuffixes) T94CSetFlag(table, T94CColumn(row, suffix), false);
        for (std::string_view suffix : kT94CIntegerSuffixes) T94CSetCount(table, T94CColumn(row, suffix), 0);
    }
    table.Post();
}

MonthlyInformation1094C Load1094CMonthlyInformation(const platform::TDataSet& row, std::string_view unchecked,
                                                    std::string_view checked) {
    MonthlyInformation1094C months;
    const auto mark = [&](std::size_t r, std::string_view suffix) {
        return std::string(T94CFlag(row, T94CColumn(r, suffix)) ? checked : unchecked);
    };
    const auto count = [&](std::size_t r, std::string_view suffix) {
        const int value = T94CCount(row, T94CColumn(r, suffix));
        if (r > 0 && T94CCount(row, T94CColumn(0, suffix)) > 0) return std::string();
        return r == 0 && value == 0 ? std::string() : std::to_string(value);
    };
    for (std::size_t r = 0; r < months.size(); ++r) {
        months[r].MECOfferYes = mark(r, "MECY");
        months[r].MECOfferNo = mark(r, "MECN");
        months[r].FullTimeCount = count(r, "FTC");
        months[r].TotalCount = count(r, "TEC");
        months[r].AggregatedGroup = mark(r, "AGI");
    }
    return months;
}

std::vector<TALEMember> LoadALEMembers(zod::TZODTable& members, bool formattedEIN) {
    std::vector<TALEMember> loaded;
    if (!members.Active()) return loaded;
    for (members.First(); !members.Eof() && loaded.size() < static_cast<std::size_t>(kMaxALEMembers);
         members.Next()) {
        const std::string tin = platform::TrimStr(members.FieldByName("TIN").AsString());
        std::string ein = tin;
        if (formattedEIN && tin.size() == 9) ein = tin.substr(0, 2) + "-" + tin.substr(2);
        loaded.push_back({members.FieldByName("Name1").AsString(), members.FieldByName("Name2").AsString(),
                          members.FieldByName("NameControl").AsString(), ein});
    }
    return loaded;
}

std::optional<Apply1094CRefusal> Check1094CApply(const platform::TDataSet& row, int computedCount) {
    constexpr std::string_view kCaption = "Authoritative Transmittal";
    const bool authoritative = T94CFlag(row, "ATran");
    if (T94CFlag(row, "Corrected") && !authoritative)
        return Apply1094CRefusal{0, std::string(kCaption),
                                 "Only the " + std::string(kCaption) + " can be corrected!", "Corrected"};
    if (authoritative && T94CCount(row, "TotalALE") < computedCount)
        return Apply1094CRefusal{1, std::string(kCaption),
                                 "The total number of forms filed cannot be less than " +
                                     std::to_string(computedCount) + ".",
                                 "TotalALE"};
    return std::nullopt;
}

void Apply1094CAllMonths(platform::TDataSet& row, std::string_view column) {
    if (!T94CEditing(row) || column.size() < 4) return;
    const std::string_view suffix = column.substr(3);
    if (suffix == "MECY" || suffix == "MECN") {
        if (!T94CFlag(row, "JTDMECY") && !T94CFlag(row, "JTDMECN")) return;
        for (std::size_t r = 1; r < kMonthPrefixes.size(); ++r) {
            T94CSetFlag(row, T94CColumn(r, "MECY"), false);
            T94CSetFlag(row, T94CColumn(r, "MECN"), false);
        }
    } else if (suffix == "FTC" || suffix == "TEC") {
        if (T94CCount(row, T94CColumn(0, suffix)) <= 0) return;
        for (std::size_t r = 1; r < kMonthPrefixes.size(); ++r) T94CSetCount(row, T94CColumn(r, suffix), 0);
    } else if (suffix == "AGI") {
        if (!T94CFlag(row, "JTDAGI")) return;
        for (std::size_t r = 1; r < kMonthPrefixes.size(); ++r) T94CSetFlag(row, T94CColumn(r, "AGI"), false);
    }
}

void Clear1094CPartner(platform::TDataSet& row, std::string_view column) {
    if (!T94CEditing(row) || column.size() != 7 || !T94CFlag(row, column)) return;
    std::string partner(column);
    if (partner[6] == 'Y') partner[6] = 'N';
    else if (partner[6] == 'N') partner[6] = 'Y';
    else return;
    T94CSetFlag(row, partner, false);
}

std::optional<T94CConflict> T94CConflictFor(int32_t engineErrorCode) {
    switch (engineErrorCode) {
    case zod::eecTableLocked: return T94CConflict{"1094-C Options table is locked!", true};
    case zod::eecRecordLocked: return T94CConflict{"1094-C Options record is locked by another user!", true};
    case -7:
    case -6:
        return T94CConflict{"1094-C Options were deleted by another user.\r\nFile will now be refreshed!", false, true};
    case -5:
    case -4:
        return T94CConflict{"1094-C Options were modified by another user and will be refreshed!", false, false,
                            true};
    default: return std::nullopt;
    }
}

std::vector<std::string> Find1094CImportLine(std::span<const std::string> lines, std::string_view clientId,
                                             std::string_view fileName) {
    const std::string id = platform::TrimStr(std::string(clientId));
    for (const std::string& line : lines) {
        std::vector<std::string> fields = T94CFields(line);
        if (fields.size() != kT94C1094CImportFields)
            throw E1094CImport("Bad 1094-C Schema:\r\n\r\n" + std::string(fileName));
        if (fields[0] == platform::AnsiUpperCase(id)) return fields;
    }
    throw E1094CImport(std::string(fileName) + ":" + "\r\n\r\n" + "A 1094-C record was not found for Client ID " +
                       T94CQuoted(id));
}

void Take1094CImportFields(platform::TDataSet& row, std::span<const std::string> fields) {
    if (fields.size() != kT94C1094CImportFields) throw E1094CImport("Bad 1094-C Schema");
    // Every count first, so that a field that is no integer leaves the row
    // as it was.
    const auto integer = [&fields](std::size_t fieldNumber) {
        int32_t value = 0;
        if (!platform::TryStrToInt(fields[fieldNumber - 1], value))
            throw E1094CImport("'" + fields[fieldNumber - 1] + "' is not a valid integer value");
        return value;
    };
    const int total = integer(4);
    std::array<std::array<int, 2>, 13> counts{};
    for (std::size_t r = 0; r < counts.size(); ++r) counts[r] = {integer(10 + 5 * r), integer(11 + 5 * r)};
    const auto flag = [&fields](std::size_t fieldNumber) { return fields[fieldNumber - 1] == "X"; };
    T94CSetFlag(row, "DGE", flag(2));
    T94CSetFlag(row, "ATran", flag(3));
    T94CSetCount(row, "TotalALE", total);
    T94CSetFlag(row, "MGroup", flag(5));
    T94CSetFlag(row, "QOM", flag(6));
    T94CSetFlag(row, "OM98", flag(7));
    for (std::size_t r = 0; r < counts.size(); ++r) {
        T94CSetFlag(row, T94CColumn(r, "MECY"), flag(8 + 5 * r));
        T94CSetFlag(row, T94CColumn(r, "MECN"), flag(9 + 5 * r));
        T94CSetCount(row, T94CColumn(r, "FTC"), counts[r][0]);
        T94CSetCount(row, T94CColumn(r, "TEC"), counts[r][1]);
        T94CSetFlag(row, T94CColumn(r, "AGI"), flag(12 + 5 * r));
    }
}

std::vector<ALEImportMember> ReadALEImportLines(std::span<const std::string> lines, std::string_view clientId,
                                                std::string_view fileName) {
    const std::string id = platform::TrimStr(std::string(clientId));
    std::vector<ALEImportMember> members;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = T94CFields(line);
        if (fields.size() != kT94CALEImportFields)
            throw E1094CImport("Bad ALE Group Schema:\r\n\r\n" + std::string(fileName));
        if (fields[0] != platform::AnsiUpperCase(id)) continue;
        ALEImportMember member;
        member.Name1 = platform::TrimStr(fields[1]);
        member.Name2 = platform::TrimStr(fields[2]);
        // An empty EIN stays empty, for the member's own check to refuse.
        if (const std::string ein = platform::TrimStr(fields[3]); !ein.empty()) {
            const std::string tin = datamodel::PadLeftZeros(9, ein);
            member.TIN = tin.substr(tin.size() - 9);
        }
        member.NameControl = platform::TrimStr(fields[4]);
        int32_t average = 0;
        member.MFTE = platform::TryStrToInt(fields[5], average) ? average : 1;
        members.push_back(std::move(member));
    }
    if (members.empty())
        throw E1094CImport(std::string(fileName) + ":" + "\r\n\r\n" +
                           "File does not contain ALE Group Members for Client ID " + T94CQuoted(id));
    if (members.size() > static_cast<std::size_t>(kMaxALEMembers))
        throw E1094CImport("A maximum of " + std::to_string(kMaxALEMembers) + " ALE Group members is allowed");
    return members;
}

} // namespace forms::aca
