// The values the 1095-B and 1095-C form images print for their "~"
// tokens, as pure functions of small structs of values: the 1095-C form
// (the employee, the employer, the offer grid of lines 14 to 17 and the
// covered individuals of rows 18 to 30), the 1095-C IRS continuation sheet
// (rows 23 to 35), the 1095-B form and its continuation (the responsible
// individual, the origin and sponsor of Part II, the issuer and the
// covered individuals of rows 23 to 40), and the address panels both
// share (above the form, beside the instructions and on the mailer).
// A token the table does not know gives std::nullopt (the image prints it
// as written, upper-cased).
//
// Pure functions; any thread.
#pragma once

#include "formkit/description/detail_row_tokens.h"
#include "formkit/description/form_image_tokens.h"
#include "forms/aca/offer_grid.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms::aca {

// The fills of the 1095 images (formkit::PageImage::Fill).
inline constexpr uint8_t kAcaFormFill = 0;
inline constexpr uint8_t kAcaContinuationFill = 1;
inline constexpr uint8_t kAcaAddressFill = 2;

// The rows each form has room for.
inline constexpr int32_t k1095BRows = 18;
inline constexpr int32_t k1095CRows = 13;

// The active client: the filer, employer or issuer.
struct AcaClientValues {
    std::string Name1 = {}, Name2 = {}, TINType = {}, TIN = {};
    std::string Street1 = {}, Street2 = {}, Street3 = {}, City = {}, State = {}, Zip = {}, ZipExt = {};
    bool Foreign = false;
    std::string ForeignState = {}, CountryCode = {}, PostalCode = {};
    std::string Telephone = {};
};

// The person of a return: the employee, or the responsible individual.
struct AcaPersonValues {
    bool Corrected = false;
    // The full name (first name, middle initial, last name, suffix).
    std::string Name = {};
    std::string FirstName = {}, MiddleInitial = {}, LastName = {};
    std::string TINType = {}, TIN = {};
    // "YYYY-MM-DD", or empty.
    std::string BirthDate = {};
    std::string Street = {}, City = {}, State = {};
    // ZIP and extension ("12345-6789").
    std::string ZipCode = {};
    bool Foreign = false;
    std::string ForeignCity = {}, ForeignState = {}, ForeignPostalCode = {}, CountryCode = {};
};

// What the copy being printed decides.
struct AcaCopyValues {
    formkit::DetailRowMarks Marks{};
    bool TruncateTINs = false;
    bool SuppressDashes = false;
};

struct AcaEmployeeValues {
    AcaPersonValues Person = {};
    std::string Age = {}, PlanStart = {};
    bool SelfInsured = false;
    OfferAndCoverageRows Offers{};
};

struct AcaResponsibleValues {
    AcaPersonValues Person = {};
    std::string Origin = {};
    // Part II applies: the sponsor was found and the origin is A, B or D.
    // The sponsor's values as Part II prints them on the copy (its EIN
    // masked on a truncating copy, PartTwoOf); none prints unless Part II
    // applies.
    bool SponsorApplies = false;
    std::string SponsorName = {}, SponsorEIN = {}, SponsorStreet = {};
    std::string SponsorCity = {}, SponsorState = {}, SponsorZip = {};
};

// The address panels: the tokens every form knows (the filer and
// recipient blocks, "~ID", the barcode and the indicia), the control
// number and unique record ID, and whether "~PSD.C" follows
// PrefSuppressControlNumber (the 1095-C) or the control number alone.
struct AcaPanelValues {
    formkit::CommonTokenValues Common = {};
    std::string Control = {}, Urid = {};
    bool PsdFollowsPreference = false;
    bool SuppressControlNumber = false;
};

// The row rules of each image.
inline constexpr formkit::DetailRowTokenRules k1095CFormRows{
    .FirstLine = 18, .Lines = k1095CRows, .FirstNameLength = 10, .LastNameLength = 10};
inline constexpr formkit::DetailRowTokenRules k1095CSheetRows{
    .FirstLine = 23, .Lines = k1095CRows, .FirstNameLength = 11, .LastNameLength = 11, .NameLines = false};
inline constexpr formkit::DetailRowTokenRules k1095BFormRows{
    .FirstLine = 23, .Lines = k1095BRows, .FirstNameLength = 13, .LastNameLength = 11};

std::optional<std::string> Form1095CTokenValue(const AcaClientValues& client, const AcaEmployeeValues& employee,
                                               std::span<const formkit::DetailRowValues> rows,
                                               const AcaCopyValues& copy, std::string_view token);
std::optional<std::string> Sheet1095CTokenValue(const AcaEmployeeValues& employee,
                                                std::span<const formkit::DetailRowValues> rows,
                                                const AcaCopyValues& copy, std::string_view token);
std::optional<std::string> Form1095BTokenValue(const AcaClientValues& client, const AcaResponsibleValues& responsible,
                                               std::span<const formkit::DetailRowValues> rows,
                                               const AcaCopyValues& copy, std::string_view token);
std::optional<std::string> AcaPanelTokenValue(const AcaPanelValues& panel, std::string_view token);

// The tokens each table knows (for the checks of the shipped images).
std::vector<std::string> Form1095CTokenNames();
std::vector<std::string> Sheet1095CTokenNames();
std::vector<std::string> Form1095BTokenNames();
std::vector<std::string> AcaPanelTokenNames();

// The fill of a 1095 image: a token's value upper-cased, a token no table
// knows as written (upper-cased, "~" kept).
formkit::TokenValues AcaUpperCaseFill(formkit::TokenValues values);

} // namespace forms::aca
