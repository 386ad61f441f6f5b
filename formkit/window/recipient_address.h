// The recipient's address block that the form images ("~R.1".."~R.6") and
// the preprinted drawers print: six lines built from a return's name,
// street and city fields in one of three shapes (the 1099 windows, the W-2
// windows whose names print apart, the 1095 windows), blank lines closed up.
//
// The builders are pure functions over AddressFields; AddressFieldsOf reads
// those fields from a data set's current record. Safe from any thread; the
// data set only from its own.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// Six lines, line 1 first.
struct TRecipientAddressRecord {
    std::array<std::string, 6> Lines;
    bool operator==(const TRecipientAddressRecord&) const = default;
};

// The columns of a return that the address builders read (as stored; the
// builders trim).
struct AddressFields {
    std::string Name1, Name2;
    std::string Street, Street2, Street3, Apartment;
    std::string City, State, Zip, ZipExt;
    bool Foreign = false;
    std::string ForeignCity, ForeignState, ForeignPostalCode, CountryCode;
};

// The fields of `returns`' current record; a column the table does not
// have reads as empty (false for Foreign).
AddressFields AddressFieldsOf(const platform::TDataSet& returns);

// Moves the non-empty lines up in their order; the rest become empty.
void CompactAddress(TRecipientAddressRecord& address);

// The 1099 block: Name1, Name2, the apartment line ("APT " + Apartment,
// or with `aptOnStreet` " APT " + Apartment after the street; none with
// `noApartment` or a blank Apartment), Street, Street2 and the city line
// (Street3 for a foreign address, else the 40-character city, state and
// ZIP), compacted. Without `aptOnStreet`, a block whose sixth line is
// still empty moves down one line, leaving line 1 empty.
TRecipientAddressRecord BuildRecipientAddress(const AddressFields& fields, bool noApartment, bool aptOnStreet);

// The W-2 block (no names): Street, Street2, then the city line, or for a
// foreign address `foreignLine1` (trimmed) and `foreignLine2` (as given)
// on lines 4 and 5; compacted.
TRecipientAddressRecord BuildStreetAddress(const AddressFields& fields, std::string_view foreignLine1,
                                           std::string_view foreignLine2);

// The 1095 block: `name`, Street, Street2, then the city line, or for a
// foreign address ForeignCity + ", " + ForeignState + " " +
// ForeignPostalCode and `countryName` (the name of CountryCode; empty
// when unknown); compacted.
TRecipientAddressRecord BuildACAAddress(const AddressFields& fields, std::string_view name,
                                        std::string_view countryName);

} // namespace formkit
