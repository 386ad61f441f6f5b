// The 1094 image tokens (see aca_transmittal_tokens.h).
#include "forms/aca/aca_transmittal_tokens.h"

#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace forms::aca {
namespace {

// The filer's EIN, empty for a filer of another TIN type.
std::string TransmittalEin(const Aca1094Values& values) {
    if (platform::TrimView(values.Client.TINType) != "EIN") return {};
    return datamodel::FormatTIN(values.Client.TINType, values.Client.TIN, values.SuppressDashes);
}

// The filer's city: the first 27 characters of Street3 when foreign.
std::string TransmittalCity(const AcaClientValues& client) {
    return client.Foreign ? client.Street3.substr(0, std::min<std::size_t>(27, client.Street3.size())) : client.City;
}
std::string TransmittalState(const AcaClientValues& client) {
    return client.Foreign ? client.ForeignState : client.State;
}
std::string TransmittalZip(const AcaClientValues& client) {
    return client.Foreign ? client.CountryCode + " " + client.PostalCode
                          : datamodel::FormatZip(client.Zip, client.ZipExt);
}

std::string TransmittalCount(int32_t count) { return count == 0 ? std::string() : std::to_string(count); }

// The row number and suffix of "~" + row + suffix; std::nullopt when the
// token has no row number.
std::optional<std::pair<int32_t, std::string_view>> TransmittalRow(std::string_view token) {
    if (token.size() < 3 || token[0] != '~') return std::nullopt;
    int32_t row = 0;
    const char* begin = token.data() + 1;
    const auto [end, error] = std::from_chars(begin, token.data() + token.size(), row);
    if (error != std::errc() || end == begin) return std::nullopt;
    return std::pair{row, token.substr(static_cast<std::size_t>(end - token.data()))};
}

constexpr std::string_view kMonthSuffixes[] = {".Y", ".N", ".B", ".C", ".D", ".E"};

} // namespace

std::optional<std::string> Form1094BTokenValue(const Aca1094Values& values, std::string_view token) {
    const AcaClientValues& client = values.Client;
    if (token == "~1.1") return client.Name1;
    if (token == "~1.2") return client.Name2;
    if (token == "~2") return TransmittalEin(values);
    if (token == "~3") return values.Contact;
    if (token == "~4") return values.AcaTelephone;
    if (token == "~5.1") return client.Street1;
    if (token == "~5.2") return client.Street2;
    if (token == "~6") return TransmittalCity(client);
    if (token == "~7") return TransmittalState(client);
    if (token == "~8") return TransmittalZip(client);
    if (token == "~9") return std::to_string(values.FormCount);
    if (token == "~TITLE") return values.Title;
    return std::nullopt;
}

std::optional<std::string> Form1094CTokenValue(const Aca1094CValues& values, std::string_view token) {
    const Aca1094Values& common = values.Common;
    const AcaClientValues& client = common.Client;
    const auto mark = [&values](bool checked) { return checked ? values.Marks.Checked : values.Marks.Unchecked; };
    const auto dge = [&values](const std::string& text) { return values.Dge ? text : std::string(); };
    if (token == "~C") return mark(values.Corrected);
    if (token == "~1.1") return client.Name1;
    if (token == "~1.2") return client.Name2;
    if (token == "~2") return TransmittalEin(common);
    if (token == "~3.1") return client.Street1;
    if (token == "~3.2") return client.Street2;
    if (token == "~4") return TransmittalCity(client);
    if (token == "~5") return TransmittalState(client);
    if (token == "~6") return TransmittalZip(client);
    if (token == "~7") return common.Contact;
    if (token == "~8") return common.AcaTelephone;
    if (token == "~9.1") return dge(values.DName1);
    if (token == "~9.2") return dge(values.DName2);
    if (token == "~10") return dge(datamodel::FormatTIN("EIN", values.DEIN));
    if (token == "~11.1") return dge(values.DStreet1);
    if (token == "~11.2") return dge(values.DStreet2);
    if (token == "~12") return dge(values.DCity);
    if (token == "~13") return dge(values.DState);
    if (token == "~14") return dge(datamodel::FormatZip(values.DZip, values.DZipExt));
    if (token == "~15") return dge(values.DContact);
    if (token == "~16") return dge(values.DTelephone);
    if (token == "~18") return values.Corrected ? std::string("0") : std::to_string(common.FormCount);
    if (token == "~19") return mark(values.ATran);
    if (token == "~20") return values.ATran ? std::to_string(values.TotalAle) : std::string();
    if (token == "~21Y") return mark(values.ATran && values.MGroup);
    if (token == "~21N") return mark(values.ATran && !values.MGroup);
    if (token == "~22A") return mark(values.ATran && values.Qom);
    if (token == "~22B" || token == "~22C") return values.Marks.Unchecked;
    if (token == "~22D") return mark(values.ATran && values.Om98);
    if (token == "~TITLE") return common.Title;
    const std::optional<std::pair<int32_t, std::string_view>> row = TransmittalRow(token);
    if (!row) return std::nullopt;
    const auto [number, suffix] = *row;
    if (number >= 23 && number <= 35) {
        const Aca1094CMonth& month = values.Months[static_cast<std::size_t>(number - 23)];
        if (suffix == ".Y") return mark(month.MecYes);
        if (suffix == ".N") return mark(month.MecNo);
        if (suffix == ".B") return TransmittalCount(month.FullTime);
        if (suffix == ".C") return TransmittalCount(month.Total);
        if (suffix == ".D") return mark(month.Aggregated);
        if (suffix == ".E") return std::string();
        return std::nullopt;
    }
    if (number >= 36 && number <= 65) {
        const AcaAleMember& member = values.Members[static_cast<std::size_t>(number - 36)];
        if (suffix == ".1") return member.Name1;
        if (suffix == ".2") return member.Name2;
        if (suffix == ".EIN") return member.EIN;
    }
    return std::nullopt;
}

std::vector<std::string> Form1094BTokenNames() {
    return {"~1.1", "~1.2", "~2", "~3", "~4", "~5.1", "~5.2", "~6", "~7", "~8", "~9", "~TITLE"};
}

std::vector<std::string> Form1094CTokenNames(int32_t page) {
    std::vector<std::string> names;
    if (page == 1) {
        names = {"~C",    "~1.1", "~1.2", "~2",   "~3.1", "~3.2", "~4",   "~5",   "~6",   "~7",  "~8",
                 "~9.1",  "~9.2", "~10",  "~11.1", "~11.2", "~12", "~13",  "~14",  "~15",  "~16", "~18",
                 "~19",   "~20",  "~21Y", "~21N", "~22A", "~22B", "~22C", "~22D", "~TITLE"};
    } else if (page == 2) {
        for (int32_t row = 23; row <= 35; ++row)
            for (const std::string_view suffix : kMonthSuffixes)
                names.push_back("~" + std::to_string(row) + std::string(suffix));
    } else if (page == 3) {
        for (int32_t row = 36; row <= 65; ++row)
            for (const std::string_view suffix : {".1", ".2", ".EIN"})
                names.push_back("~" + std::to_string(row) + std::string(suffix));
    }
    return names;
}

} // namespace forms::aca
