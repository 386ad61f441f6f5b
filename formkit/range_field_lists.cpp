// The per-form field lists of the range selection dialog (see
// range_field_lists.h). The common captions are named once; a form's list
// names them in its own order with the few captions of its own between
// them. Forms that share a list point at the same array.
#include "formkit/range_field_lists.h"

#include "datamodel/string_resources.h"

#include <array>
#include <iterator>

namespace formkit {
namespace {

// Captions that mean the same column on every form.
constexpr RangeField kRfAccount{"Account Number", "Account"};
// The first string is the caption the user reads, the second the column it stands for. W-2 pairs
// the same column with the caption "SSN" and so has an entry of its own.
constexpr RangeField kRfTin{"Taxpayer ID", "TIN"};
constexpr RangeField kRfNameControl{"Name Control", "NameControl"};
constexpr RangeField kRfApartment{"Apartment Number", "Apartment"};
constexpr RangeField kRfCity{"City", "City"};
constexpr RangeField kRfState{"State", "State"};
constexpr RangeField kRfZip{"Zip Code", "Zip"};
// Listed only for forms that have the column. It comes before the zip code in those lists except
// 1099-MISC, where it follows it.
constexpr RangeField kRfCfsp{"CFSP Reporting State", "CFSP"};
// The two reporting states appear together or not at all. They are independent of CFSP: 1099-NEC
// and W-2 have them without it, while 1099-PATR and 5498 have CFSP without them.
constexpr RangeField kRfState1{"Reporting State #1", "State1"};
constexpr RangeField kRfState2{"Reporting State #2", "State2"};
// 1098-C and W-2G are the lists without this entry.
constexpr RangeField kRfEmail{"Email Address", "Email"};
// Every list has the two dates, side by side and in this order.
constexpr RangeField kRfCreated{"Date Created", "CreateDay"};
constexpr RangeField kRfUpdated{"Date Updated", "UpdateDay"};
// Where a list has this entry it is the last one. The lists for 3921, W-2, W-2C, 1095-B and 1095-C
// leave it out.
constexpr RangeField kRfTinResult{"TIN Response Code", "BulkTinResult"};

// Gives the Name1 column the caption that fits the form, such as donor, student or debtor. The
// entry keeps a view of `caption` and does not copy it, so pass a string literal. W-2, W-2C and
// the 1095 forms use LastName instead.
constexpr RangeField Name1(std::string_view caption) { return {caption, "Name1"}; }

constexpr RangeField kRf1098[] = {kRfAccount, Name1("Payer/Borrower Name"), kRfTin, kRfNameControl, kRfApartment,
                                  kRfCity, kRfState, kRfZip, kRfEmail, kRfCreated, kRfUpdated, kRfTinResult};
// Has no account entry. Some columns are named after the form's boxes, so the caption is the only
// hint of the content: Box1 holds the contribution date here but the winnings on W-2G.
constexpr RangeField kRf1098C[] = {Name1("Donor's Name"), kRfTin, kRfNameControl, kRfApartment, kRfCity, kRfState,
                                   kRfZip, {"Date of Contribution", "Box1"}, {"Vehicle ID", "Box3"}, kRfCreated,
                                   kRfUpdated, kRfTinResult};
// Differs from the 1098 list only in the name caption, as do 1098-T, 1099-LTC, 5498-ESA and
// 5498-SA. The caption sits inside the array, so each needs its own, and a change to the common
// columns has to be made in all of them.
constexpr RangeField kRf1098E[] = {kRfAccount, Name1("Borrower's Name"), kRfTin, kRfNameControl, kRfApartment,
                                   kRfCity, kRfState, kRfZip, kRfEmail, kRfCreated, kRfUpdated, kRfTinResult};
// Like 1098-C it has no account entry; its own two columns sit between the e-mail address and the
// dates.
constexpr RangeField kRf1098F[] = {Name1("Payer's Name"), kRfTin, kRfNameControl, kRfApartment, kRfCity, kRfState,
                                   kRfZip, kRfEmail, {"Date of Order", "OrderDate"}, {"Court or Entity", "Court"},
                                   kRfCreated, kRfUpdated, kRfTinResult};
constexpr RangeField kRf1098T[] = {kRfAccount, Name1("Student's Name"), kRfTin, kRfNameControl, kRfApartment,
                                   kRfCity, kRfState, kRfZip, kRfEmail, kRfCreated, kRfUpdated, kRfTinResult};
// The 1098-E sequence with the acquisition date put in before the two record dates.
constexpr RangeField kRf1099A[] = {kRfAccount, Name1("Borrower's Name"), kRfTin, kRfNameControl, kRfApartment,
                                   kRfCity, kRfState, kRfZip, kRfEmail, {"Acquisition Date", "Acquired"},
                                   kRfCreated, kRfUpdated, kRfTinResult};
// 1099-B and 1099-INT.
constexpr RangeField kRf1099B[] = {kRfAccount, {"CUSIP Number", "CUSIP"}, Name1("Recipient's Name"), kRfTin,
                                   kRfNameControl, kRfApartment, kRfCity, kRfState, kRfCfsp, kRfZip, kRfState1,
                                   kRfState2, kRfEmail, kRfCreated, kRfUpdated, kRfTinResult};
// Two columns of its own, the event's date and its code, go between the e-mail address and the
// record dates.
constexpr RangeField kRf1099C[] = {kRfAccount, Name1("Debtor's Name"), kRfTin, kRfNameControl, kRfApartment,
                                   kRfCity, kRfState, kRfZip, kRfEmail, {"Date of Identifiable Event", "Canceled"},
                                   {"Event Code", "ECode"}, kRfCreated, kRfUpdated, kRfTinResult};
constexpr RangeField kRf1099Cap[] = {kRfAccount, Name1("Shareholder's Name"), kRfTin, kRfNameControl, kRfApartment,
                                     kRfCity, kRfState, kRfZip, kRfEmail, {"Transaction Date", "TransactionDate"},
                                     kRfCreated, kRfUpdated, kRfTinResult};
// 1099-DIV, 1099-G and 1099-OID.
constexpr RangeField kRf1099Div[] = {kRfAccount, Name1("Recipient's Name"), kRfTin, kRfNameControl, kRfApartment,
                                     kRfCity, kRfState, kRfCfsp, kRfZip, kRfState1, kRfState2, kRfEmail,
                                     kRfCreated, kRfUpdated, kRfTinResult};
// The 1099-DIV sequence with another name caption and the merchant code added after the e-mail
// address.
constexpr RangeField kRf1099K[] = {kRfAccount, Name1("Payee's Name"), kRfTin, kRfNameControl, kRfApartment,
                                   kRfCity, kRfState, kRfCfsp, kRfZip, kRfState1, kRfState2, kRfEmail,
                                   {"Merchant category code", "MCC"}, kRfCreated, kRfUpdated, kRfTinResult};
constexpr RangeField kRf1099Ltc[] = {kRfAccount, Name1("Policyholder's Name"), kRfTin, kRfNameControl, kRfApartment,
                                     kRfCity, kRfState, kRfZip, kRfEmail, kRfCreated, kRfUpdated, kRfTinResult};
// Holds the same entries as the 1099-DIV list but with the zip code ahead of CFSP. A list's order
// is part of its content, so the two cannot share an array.
constexpr RangeField kRf1099Misc[] = {kRfAccount, Name1("Recipient's Name"), kRfTin, kRfNameControl, kRfApartment,
                                      kRfCity, kRfState, kRfZip, kRfCfsp, kRfState1, kRfState2, kRfEmail,
                                      kRfCreated, kRfUpdated, kRfTinResult};
// The 1099-MISC list without CFSP.
constexpr RangeField kRf1099Nec[] = {kRfAccount, Name1("Recipient's Name"), kRfTin, kRfNameControl, kRfApartment,
                                     kRfCity, kRfState, kRfZip, kRfState1, kRfState2, kRfEmail, kRfCreated,
                                     kRfUpdated, kRfTinResult};
constexpr RangeField kRf1099Patr[] = {kRfAccount, Name1("Recipient's Name"), kRfTin, kRfNameControl, kRfApartment,
                                      kRfCity, kRfState, kRfCfsp, kRfZip, kRfEmail, kRfCreated, kRfUpdated,
                                      kRfTinResult};
// The distribution code's column is DistCode here and on 1099-R, but DistributionCode on 1099-SA.
// The captions are equal and the columns are not, which is why the entry is written out in each
// list and not shared.
constexpr RangeField kRf1099Q[] = {kRfAccount, Name1("Recipient's Name"), kRfTin, kRfNameControl, kRfApartment,
                                   kRfCity, kRfState, kRfZip, kRfEmail, {"Distribution Code", "DistCode"},
                                   kRfCreated, kRfUpdated, kRfTinResult};
// The payment date stands second, ahead of the name, as the closing date does on 1099-S.
constexpr RangeField kRf1099R[] = {kRfAccount, {"Date of payment", "DateOfPayment"}, Name1("Recipient's Name"),
                                   kRfTin, kRfNameControl, kRfApartment, kRfCity, kRfState, kRfCfsp, kRfZip,
                                   {"Distribution Code", "DistCode"}, kRfState1, kRfState2, kRfEmail, kRfCreated,
                                   kRfUpdated, kRfTinResult};
constexpr RangeField kRf1099S[] = {kRfAccount, {"Date of Closing", "Closing"}, Name1("Transferor's Name"), kRfTin,
                                   kRfNameControl, kRfApartment, kRfCity, kRfState, kRfZip, kRfEmail, kRfCreated,
                                   kRfUpdated, kRfTinResult};
constexpr RangeField kRf1099Sa[] = {kRfAccount, Name1("Recipient's Name"), kRfTin, kRfNameControl, kRfApartment,
                                    kRfCity, kRfState, kRfZip, {"Distribution Code", "DistributionCode"}, kRfEmail,
                                    kRfCreated, kRfUpdated, kRfTinResult};
// 3921 and 3922: no TIN matching result.
constexpr RangeField kRf3921[] = {kRfAccount, Name1("Employee's Name"), kRfTin, kRfNameControl, kRfApartment,
                                  kRfCity, kRfState, kRfZip, kRfEmail, kRfCreated, kRfUpdated};
// Has CFSP, which the ESA and SA variants below lack, so it cannot share their sequence.
constexpr RangeField kRf5498[] = {kRfAccount, Name1("Participant's Name"), kRfTin, kRfNameControl, kRfApartment,
                                  kRfCity, kRfState, kRfCfsp, kRfZip, kRfEmail, kRfCreated, kRfUpdated, kRfTinResult};
constexpr RangeField kRf5498Esa[] = {kRfAccount, Name1("Beneficary's Name"), kRfTin, kRfNameControl, kRfApartment,
                                     kRfCity, kRfState, kRfZip, kRfEmail, kRfCreated, kRfUpdated, kRfTinResult};
constexpr RangeField kRf5498Sa[] = {kRfAccount, Name1("Participant's Name"), kRfTin, kRfNameControl, kRfApartment,
                                    kRfCity, kRfState, kRfZip, kRfEmail, kRfCreated, kRfUpdated, kRfTinResult};
// Opens with the winnings' own columns rather than an account. Its single reporting state comes
// from Box13, so the shared State1 and State2 entries do not apply.
constexpr RangeField kRfW2G[] = {{"Transaction", "Box5"}, Name1("Winner's Name"), {"Date Won", "Box2"},
                                 {"Reportable Winnings", "Box1"}, kRfTin, kRfNameControl, kRfApartment, kRfCity,
                                 kRfState, kRfZip, {"Reporting State", "Box13"}, kRfCreated, kRfUpdated,
                                 kRfTinResult};
// The box letters map to numbered columns: 12A to 12D are B12Code1 to B12Code4, and 14A to 14D are
// B14Line1 to B14Line4. There are no name control or apartment entries.
constexpr RangeField kRfW2[] = {{"Control Number", "Control"}, {"Employee ID", "EmployeeID"},
                                {"Payment Entity", "PaymentEntity"}, {"Last Name", "LastName"}, {"SSN", "TIN"},
                                kRfCity, kRfState, kRfZip, {"Box 12A", "B12Code1"}, {"Box 12B", "B12Code2"},
                                {"Box 12C", "B12Code3"}, {"Box 12D", "B12Code4"}, {"Box 14A", "B14Line1"},
                                {"Box 14B", "B14Line2"}, {"Box 14C", "B14Line3"}, {"Box 14D", "B14Line4"},
                                kRfState1, kRfState2, {"Reporting Local #1", "Local1"},
                                {"Reporting Local #2", "Local2"}, kRfEmail, kRfCreated, kRfUpdated};
// The social security number is in a column called SSN here, whereas W-2 keeps it in TIN. States
// and localities come in pairs of previous (P) and corrected (C) columns, so the shared State1 and
// State2 entries would name the wrong ones.
constexpr RangeField kRfW2C[] = {{"Last Name", "LastName"}, {"SSN", "SSN"}, kRfCity, kRfState, kRfZip,
                                 {"Correct SSN", "SSN"}, {"Incorrect SSN", "IncorrectSSN"},
                                 {"Previous Reporting State #1", "PState1"},
                                 {"Previous Reporting State #2", "PState2"}, {"Previous Local #1", "PLocal1"},
                                 {"Previous Local #2", "PLocal2"}, {"Corrected Reporting State #1", "CState1"},
                                 {"Corrected Reporting State #2", "CState2"}, {"Corrected Local #1", "CLocal1"},
                                 {"Corrected Local #2", "CLocal2"}, kRfEmail, kRfCreated, kRfUpdated};
// The sponsor entry takes its caption from a string resource, given as the third member. Code that
// shows captions must go through RangeFieldCaption, since reading Caption directly would miss this
// one.
constexpr RangeField kRf1095B[] = {{"Control Number", "Control"},
                                   {"Origin of Health Coverage Code", "OriginOfPolicy"},
                                   {"Last Name", "LastName"},
                                   kRfCity,
                                   kRfState,
                                   kRfZip,
                                   {"", "SponsorID", datamodel::kStrSponsorIdRangeCaption},
                                   kRfEmail,
                                   kRfCreated,
                                   kRfUpdated,
                                   {"Unique Record ID", "CorrectedRecordID"}};
// Shares its closing CorrectedRecordID entry with 1095-B but has an employee ID in place of the
// coverage and sponsor columns.
constexpr RangeField kRf1095C[] = {{"Control Number", "Control"}, {"Employee ID", "EmployeeID"},
                                   {"Last Name", "LastName"},      kRfCity,
                                   kRfState,                       kRfZip,
                                   kRfEmail,                       kRfCreated,
                                   kRfUpdated,                     {"Unique Record ID", "CorrectedRecordID"}};

// Ties a form's name to its list. The span carries the array's length, so lists of different
// lengths fit in one table, and it stays valid because the arrays are static.
struct FormRangeFields {
    std::string_view FormName;
    std::span<const RangeField> Fields;
};

// The one place where a form is tied to its list. A new form needs a row here and, unless it
// shares one, an array above; the name list below grows by itself. Row order is also the order in
// which RangeFieldForms gives the names.
constexpr FormRangeFields kRfForms[] = {
    {"1098", kRf1098},         {"1098-C", kRf1098C},       {"1098-E", kRf1098E},     {"1098-F", kRf1098F},
    {"1098-T", kRf1098T},      {"1099-A", kRf1099A},       {"1099-B", kRf1099B},     {"1099-C", kRf1099C},
    {"1099-CAP", kRf1099Cap},  {"1099-DIV", kRf1099Div},   {"1099-G", kRf1099Div},   {"1099-INT", kRf1099B},
    {"1099-K", kRf1099K},      {"1099-LTC", kRf1099Ltc},   {"1099-MISC", kRf1099Misc}, {"1099-NEC", kRf1099Nec},
    {"1099-OID", kRf1099Div},  {"1099-PATR", kRf1099Patr}, {"1099-Q", kRf1099Q},     {"1099-R", kRf1099R},
    {"1099-S", kRf1099S},      {"1099-SA", kRf1099Sa},     {"3921", kRf3921},        {"3922", kRf3921},
    {"5498", kRf5498},         {"5498-ESA", kRf5498Esa},   {"5498-SA", kRf5498Sa},   {"W-2G", kRfW2G},
    {"W-2", kRfW2},            {"W-2C", kRfW2C},           {"1095-B", kRf1095B},     {"1095-C", kRf1095C},
};

// Copies the names out of the table at compile time. The array's size is taken from kRfForms, so
// names and rows cannot differ in number or order.
constexpr std::array<std::string_view, std::size(kRfForms)> FormNames() {
    std::array<std::string_view, std::size(kRfForms)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kRfForms[i].FormName;
    return names;
}

// Kept as a static array because RangeFieldForms returns a span over it, which has to outlive the
// call.
constexpr std::array<std::string_view, std::size(kRfForms)> kRfFormNames = FormNames();

} // namespace

// Scans the table for an exact match, case and hyphens included: "1099-G" stops at the eleventh
// row and gives the 15 entries it shares with 1099-DIV, while "1099G" gives an empty span. No list
// in the table is empty, so an empty answer means that the form is not known here.
std::span<const RangeField> RangeFieldsOf(std::string_view formName) {
    for (const FormRangeFields& form : kRfForms)
        if (form.FormName == formName) return form.Fields;
    return {};
}

// A resource number other than 0 wins over the literal caption. The result is a view, so the
// caller does not own the text.
std::string_view RangeFieldCaption(const RangeField& field) {
    return field.CaptionResource != 0 ? datamodel::LoadStr(field.CaptionResource) : field.Caption;
}

// The span covers static data and can be kept. Each name in it is one that RangeFieldsOf finds.
std::span<const std::string_view> RangeFieldForms() { return kRfFormNames; }

} // namespace formkit
