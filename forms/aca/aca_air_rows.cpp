// The row values of the 1095 AIR runs (see aca_air_rows.h).
#include "forms/aca/aca_air_rows.h"

#include "formkit/printing/form_record_tokens.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/text/trim.h"

#include <cstdio>

namespace forms::aca {

using formkit::ReturnText;

bool AirFlag(const platform::TDataSet& row, std::string_view field) {
    const platform::TField* found = row.FindField(field);
    return found != nullptr && !found->IsNull() && found->AsBoolean();
}

std::string AirDate(const platform::TDataSet& row, std::string_view field) {
    const platform::TField* found = row.FindField(field);
    if (found == nullptr || found->IsNull() || found->AsDateTime() == 0) return {};
    int year = 0;
    int month = 0;
    int day = 0;
    platform::DecodeDate(found->AsDateTime(), year, month, day);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

efile::TMailingAddressGrp AirClientAddress(const platform::TDataSet& client) {
    efile::TMailingAddressGrp address;
    address.AddressLine1 = ReturnText(client, "Street1");
    address.AddressLine2 = ReturnText(client, "Street2");
    address.City = ReturnText(client, "City");
    address.State = ReturnText(client, "State");
    address.ZIP = ReturnText(client, "Zip");
    address.ZIPExtension = ReturnText(client, "ZipExt");
    address.Foreign = AirFlag(client, "Foreign");
    address.ForeignCity = ReturnText(client, "Street3");
    address.ForeignProvince = ReturnText(client, "MMREFForeignState");
    address.ForeignPostalCode = ReturnText(client, "MMREFPostalCode");
    address.CountryCode = ReturnText(client, "MMREFCountryCode");
    return address;
}

efile::TCoveredIndividual AirCovered(const platform::TDataSet& row) {
    efile::TCoveredIndividual person;
    person.FirstName = ReturnText(row, "FirstName");
    person.MiddleInitial = ReturnText(row, "MiddleInitial");
    person.LastName = ReturnText(row, "LastName");
    person.Suffix = ReturnText(row, "Suffix");
    person.NameControl = ReturnText(row, "NameControl");
    person.TIN = platform::TrimStr(ReturnText(row, "TIN"));
    person.BirthDate = AirDate(row, "BirthDate");
    person.AllMonths = AirFlag(row, "JTD") ? "1" : "0";
    for (std::size_t month = 0; month < kAirMonths.size(); ++month)
        person.Months[month] = AirFlag(row, kAirMonths[month]) ? "1" : "0";
    return person;
}

} // namespace forms::aca
