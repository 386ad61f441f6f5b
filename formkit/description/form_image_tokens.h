// The values of the "~" tokens of the form images: a text record of an
// image whose text starts with "~" is a token, and the form fill draws the
// token's value in its place (same font, colour and alignment). Here are
// the tokens every form window's fill knows (the filer, the recipient, the
// indicia and the check boxes), the tokens of the transmittal image (the
// 1096) and of the notice image (the second B notice), each as a pure
// function of a small struct of values, and the filter that turns an
// image's texts into what is drawn.
//
// Check boxes: "+" is a ticked box and "," an empty one (the image's
// tax-form font draws them).
//
// Pure functions; safe from any thread.
#pragma once

#include "formkit/description/form_amounts.h"
#include "platform/base/currency.h"
#include "platform/datetime/date_time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

// The value of a token (upper case, "~" included), or std::nullopt for a
// token the routine does not know.
using TokenValues = std::function<std::optional<std::string>(std::string_view token)>;

// What a text record of an image draws: a text that does not start with
// "~" as it stands; a token (the text upper-cased) its value from
// `values`, or the text itself when `values` does not know it.
std::string FillImageText(std::string_view text, const TokenValues& values);

// "+" when `ticked`, else ",".
std::string CheckBoxText(bool ticked);

// The values of the tokens every form window knows, for one return.
struct CommonTokenValues {
    // The return.
    bool CorrectedG = false;
    std::string TINType, TIN;
    int32_t Counter = 0;
    std::string Account;
    bool SecondTINNotice = false;
    bool Foreign = false;
    std::string Zip, ZipExt, DeliveryPoint;
    // The recipient's address block (six lines).
    std::array<std::string, 6> Recipient;
    // The filer: the address block (five lines), the telephone line, the
    // client's TIN and the preference that prints it without dashes.
    std::array<std::string, 5> Filer;
    std::string FilerTelephone;
    std::string ClientTINType, ClientTIN;
    bool SuppressDashes = false;
    // The indicia block, whether it is active, its endorsement and the
    // Intelligent Mail barcode ids.
    std::array<std::string, 5> Indicia;
    bool IndiciaActive = false;
    std::string Endorsement;
    std::string BarcodeId, ServiceTypeId, MailerId;
    // The print dialog: the copy prints truncated recipient TINs; "Include
    // ID #" is checked.
    bool TruncateTINs = false;
    bool IncludeId = false;
    // The form's name ("1099-MISC").
    std::string FormName;
    // The filer's block compacted to four lines (the second name dropped
    // when the five-line block fills its fifth line), for the quarter-sheet
    // copies whose payer box holds four lines and the telephone line.
    std::array<std::string, 4> FilerCompact;
};

// "~C", "~IND.1".."~IND.5", "~ASE", "~ASE.BELOW", "~F.1".."~F.6", "~FTIN",
// "~RTIN", "~ID", "~R.1".."~R.6", "~ADFT" (the bar letters of the
// Intelligent Mail barcode; empty when the address has none), "~OA",
// "~2TIN", "~QUORVEX" (always empty) and "~THISFORM". Also "~4F.1".."~4F.4"
// (the compact filer block) and "~4F.5" (the telephone line), which only
// the forms that list them as Common tokens print (CommonTokenNames leaves
// them out).
std::optional<std::string> CommonTokenValue(const CommonTokenValues& values, std::string_view token);

// The values of the transmittal image's tokens: the active client, the
// totals of the form window and its return type.
struct TransmittalTokenValues {
    bool CorrectedReturns = false;
    // Today's date in the short date format.
    std::string Today;
    std::array<std::string, 5> Filer;
    std::string Name1, Name2, Street1, Street2, Street3;
    bool Foreign = false;
    std::string City, State, Zip, ZipExt;
    std::string ForeignState, PostalCode;
    std::string Contact, Telephone, EMail, Fax;
    std::string TINType, TIN;
    int32_t FormCount = 0;
    platform::Currency TaxWithheld{};
    platform::Currency TotalReported{};
    std::string ReturnTypeCode;
    // The zero rules of the amounts.
    AmountZeroRules ZeroRules{};
};

// The return-type codes of the transmittal's type boxes ("~" + code).
inline constexpr std::array<std::string_view, 30> kTransmittalTypeCodes = {
    "W", "BT", "3", "X", "2", "8", "4", "B", "5", "P", "1", "F", "J", "6", "FP",
    "MC", "T", "A", "NE", "D", "7", "Q", "9", "S", "M", "N", "Z", "L", "V", "K"};

// "~C", "~F.1".."~F.5", "~FF.1".."~FF.5", "~CONTACT", "~PHONE", "~EMAIL",
// "~FAX", "~EIN", "~SSN", "~FORMS", "~FEDERAL", "~TOTAL" and the type
// boxes.
std::optional<std::string> TransmittalTokenValue(const TransmittalTokenValues& values, std::string_view token);

// The values of the notice image's tokens.
struct NoticeTokenValues {
    std::array<std::string, 5> Filer;
    std::string Telephone, Fax;
    std::array<std::string, 6> Recipient;
    // The current return of the form window.
    std::string Name1, Account, TaxpayerID;
    std::string ClientId;
    std::string FormName;
    platform::TDateTime Today = 0;
};

// "~F.1".."~F.5", "~PHONE", "~FAX", "~R.1".."~R.6", "~NAME", "~ACCT",
// "~TIN", "~CLIENT", "~FORM" and "~DATE" (the first weekday from 30 days
// after today, "mm/dd/yyyy").
std::optional<std::string> NoticeTokenValue(const NoticeTokenValues& values, std::string_view token);

// The tokens each routine knows, in the order of its table (for the
// checks of the shipped images).
std::vector<std::string> CommonTokenNames();
std::vector<std::string> TransmittalTokenNames();
std::vector<std::string> NoticeTokenNames();

} // namespace formkit
