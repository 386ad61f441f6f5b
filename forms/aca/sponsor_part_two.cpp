// Part II of a 1095-B return (see sponsor_part_two.h).
#include "forms/aca/sponsor_part_two.h"

#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "forms/aca/aca_codes.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

namespace forms::aca {
namespace {

std::string SponsorColumnText(const platform::TDataSet& row, std::string_view column) {
    const platform::TField* field = row.FindField(column);
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

} // namespace

SponsorRow SponsorRowOf(const platform::TDataSet& sponsors) {
    const platform::TField* foreign = sponsors.FindField("Foreign");
    return {.Id = SponsorColumnText(sponsors, "Id"),
            .Ein = SponsorColumnText(sponsors, "EIN"),
            .Name1 = SponsorColumnText(sponsors, "Name1"),
            .Street1 = SponsorColumnText(sponsors, "Street1"),
            .City = SponsorColumnText(sponsors, "City"),
            .State = SponsorColumnText(sponsors, "State"),
            .Zip = SponsorColumnText(sponsors, "Zip"),
            .ZipExt = SponsorColumnText(sponsors, "ZipExt"),
            .Foreign = foreign != nullptr && !foreign->IsNull() && foreign->AsBoolean(),
            .ForeignState = SponsorColumnText(sponsors, "ForeignState"),
            .PostalCode = SponsorColumnText(sponsors, "PostalCode"),
            .CountryCode = SponsorColumnText(sponsors, "CountryCode")};
}

std::string TextIfSponsorApplies(std::string_view text, bool sponsorFound, std::string_view origin) {
    if (!sponsorFound || !PartTwoApplies(platform::TrimStr(std::string(origin)))) return {};
    return platform::TrimStr(std::string(text));
}

PartTwo PartTwoOf(const SponsorRow* sponsor, std::string_view origin, bool truncateTins) {
    if (sponsor == nullptr) return {};
    const auto applies = [&](std::string_view text) { return TextIfSponsorApplies(text, true, origin); };
    const std::string ein = platform::TrimStr(sponsor->Ein);
    PartTwo part;
    part.Name = applies(sponsor->Name1);
    part.Ein = applies(ein.empty() ? std::string()
                                   : truncateTins ? datamodel::TruncateTIN("EIN", ein) : datamodel::FormatTIN("EIN", ein));
    part.Street = applies(sponsor->Street1);
    part.City = applies(sponsor->City);
    part.State = applies(sponsor->Foreign ? sponsor->ForeignState : sponsor->State);
    part.Zip = applies(sponsor->Foreign ? sponsor->CountryCode + " " + sponsor->PostalCode
                                        : datamodel::FormatZip(sponsor->Zip, sponsor->ZipExt));
    return part;
}

std::vector<std::string> PartTwoMemoLines(const PartTwo& part) {
    std::vector<std::string> lines{"", part.Name, part.Street,
                                   datamodel::FormatCityStateZip40(part.City, part.State, part.Zip, "")};
    if (!part.Ein.empty()) lines.push_back("EIN: " + part.Ein);
    if (lines.size() > 4) lines.erase(lines.begin());
    return lines;
}

} // namespace forms::aca
