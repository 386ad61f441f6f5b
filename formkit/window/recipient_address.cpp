// The recipient's address blocks (see recipient_address.h) and TTaxChild's
// builders over its current return.
#include "formkit/window/recipient_address.h"

#include "datamodel/data_module.h"
#include "datamodel/text_routines.h"
#include "formkit/window/tax_child.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <cstddef>
#include <utility>

namespace formkit {
namespace {

using platform::TrimStr;

// A missing column and a null value both come back as an empty string, so the builders need only
// one test for absent text.
std::string AddressFieldText(const platform::TDataSet& returns, std::string_view name) {
    const platform::TField* field = returns.FindField(name);
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

// The domestic city line, trimmed.
std::string AddressCityLine(const AddressFields& fields) {
    return TrimStr(datamodel::FormatCityStateZip40(fields.City, fields.State, fields.Zip, fields.ZipExt));
}

} // namespace

// Reads the record the data set stands on at this moment and copies the text out, so the result
// does not follow later moves of the cursor. Nothing is trimmed here.
AddressFields AddressFieldsOf(const platform::TDataSet& returns) {
    AddressFields fields;
    fields.Name1 = AddressFieldText(returns, "Name1");
    fields.Name2 = AddressFieldText(returns, "Name2");
    fields.Street = AddressFieldText(returns, "Street");
    fields.Street2 = AddressFieldText(returns, "Street2");
    fields.Street3 = AddressFieldText(returns, "Street3");
    fields.Apartment = AddressFieldText(returns, "Apartment");
    fields.City = AddressFieldText(returns, "City");
    fields.State = AddressFieldText(returns, "State");
    fields.Zip = AddressFieldText(returns, "Zip");
    fields.ZipExt = AddressFieldText(returns, "ZipExt");
    const platform::TField* foreign = returns.FindField("Foreign");
    // Read apart from the text columns because it picks the domestic or foreign branch in the
    // builders; a missing or null flag counts as domestic.
    fields.Foreign = foreign != nullptr && !foreign->IsNull() && foreign->AsBoolean();
    fields.ForeignCity = AddressFieldText(returns, "ForeignCity");
    fields.ForeignState = AddressFieldText(returns, "ForeignState");
    fields.ForeignPostalCode = AddressFieldText(returns, "ForeignPostalCode");
    fields.CountryCode = AddressFieldText(returns, "CountryCode");
    return fields;
}

void CompactAddress(TRecipientAddressRecord& address) {
    // Invariant: the slots before `next` hold the non-empty lines met so far, and `next` never
    // passes the line being read, so no unread line is overwritten. {"A", "", "B", "", "", ""}
    // becomes "A", "B" with `next` at 2.
    std::size_t next = 0;
    for (std::string& line : address.Lines) {
        if (line.empty()) continue;
        // Skips moving a line onto itself, which would leave its text unspecified; this happens
        // while no blank line has been met yet.
        if (&address.Lines[next] != &line) address.Lines[next] = std::move(line);
        ++next;
    }
    // Lines that were moved from hold unspecified text, so the tail is cleared explicitly rather
    // than taken to be empty.
    for (; next < address.Lines.size(); ++next) address.Lines[next].clear();
}

// Puts each part in a fixed slot first and leaves the gaps to CompactAddress, so that no branch
// has to work out where the next free line is.
TRecipientAddressRecord BuildRecipientAddress(const AddressFields& fields, bool noApartment, bool aptOnStreet) {
    TRecipientAddressRecord address;
    auto& lines = address.Lines;
    lines[0] = TrimStr(fields.Name1);
    lines[1] = TrimStr(fields.Name2);
    lines[3] = TrimStr(fields.Street);
    lines[4] = TrimStr(fields.Street2);
    const std::string apartment = TrimStr(fields.Apartment);
    if (!noApartment && !apartment.empty()) {
        if (aptOnStreet) {
            // Street "12 MAIN ST" with apartment "4B" gives "12 MAIN ST APT 4B", and slot 2 stays
            // blank for the compaction to close.
            lines[3] += " APT " + apartment;
        } else {
            lines[2] = "APT " + apartment;
        }
    }
    lines[5] = fields.Foreign ? TrimStr(fields.Street3) : AddressCityLine(fields);
    CompactAddress(address);
    // Must follow the compaction, which would close up the blank first line again. The sixth line
    // being empty means that the move down pushes no text out of the block.
    if (!aptOnStreet && lines[5].empty()) {
        // Runs from the bottom up so that each line is moved on before its slot is overwritten:
        // "A", "B", "C" become "", "A", "B", "C".
        for (std::size_t i = lines.size() - 1; i > 0; --i) lines[i] = std::move(lines[i - 1]);
        lines[0].clear();
    }
    return address;
}

// The foreign lines go to slots 3 and 4 and the domestic city line to slot 2; the compaction makes
// either follow directly on the last street line.
TRecipientAddressRecord BuildStreetAddress(const AddressFields& fields, std::string_view foreignLine1,
                                           std::string_view foreignLine2) {
    TRecipientAddressRecord address;
    auto& lines = address.Lines;
    lines[0] = TrimStr(fields.Street);
    lines[1] = TrimStr(fields.Street2);
    if (fields.Foreign) {
        lines[3] = TrimStr(foreignLine1);
        // Kept as given, so a text of blanks alone counts as a line and survives the compaction.
        lines[4] = std::string(foreignLine2);
    } else {
        lines[2] = AddressCityLine(fields);
    }
    CompactAddress(address);
    return address;
}

TRecipientAddressRecord BuildACAAddress(const AddressFields& fields, std::string_view name,
                                        std::string_view countryName) {
    TRecipientAddressRecord address;
    auto& lines = address.Lines;
    lines[0] = std::string(name);
    lines[1] = TrimStr(fields.Street);
    lines[2] = TrimStr(fields.Street2);
    if (fields.Foreign) {
        // City "Toronto", state "ON" and postal code "M5V" give "Toronto, ON M5V".
        lines[3] = TrimStr(fields.ForeignCity + ", " + fields.ForeignState + " " + fields.ForeignPostalCode);
        lines[4] = std::string(countryName);
    } else {
        lines[3] = AddressCityLine(fields);
    }
    CompactAddress(address);
    return address;
}

void TTaxChild::BuildRecipientAddress(bool noApartment, bool aptOnStreet) {
    // The `formkit::` is needed: inside the class the member of the same name hides the free
    // function. The block is a snapshot and has to be built again after the record changes.
    recipientAddress_ = formkit::BuildRecipientAddress(AddressFieldsOf(GetDataSet()), noApartment, aptOnStreet);
}

void TTaxChild::BuildStreetAddress(std::string_view foreignLine1, std::string_view foreignLine2) {
    recipientAddress_ = formkit::BuildStreetAddress(AddressFieldsOf(GetDataSet()), foreignLine1, foreignLine2);
}

void TTaxChild::BuildACAAddress(std::string_view name) {
    const AddressFields fields = AddressFieldsOf(GetDataSet());
    // The country is looked up for foreign addresses only, since the domestic branch of the
    // builder does not read it.
    const std::string country = fields.Foreign ? services_.DataModule.GetCountryName(fields.CountryCode) : std::string();
    recipientAddress_ = formkit::BuildACAAddress(fields, name, country);
}

} // namespace formkit
