// The walk of an Electronic Reporting run and the form writers it hands
// the returns to (see efile_return_walk.h).
#include "formkit/efile/efile_return_walk.h"

#include "datamodel/message_routines.h"
#include "efile/fire_state_rules.h"
#include "datamodel/text_routines.h"
#include "formkit/description/fire_fields.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// The state of the Pennsylvania file; its lines are summed for the line
// whatever the run's state.
constexpr std::string_view kEfileWalkPennsylvania = "PA";
// The type of return whose TIN an Iowa file wants nine digits long.
constexpr std::string_view kEfileWalkNecType = "NE";
constexpr std::string_view kEfileWalkIowa = "IA";
constexpr int kEfileWalkTinDigits = 9;

constexpr std::string_view kEfileWalkNegative =
    "ID # %d: the amount in \"%s\" is negative.\r\n\r\n"
    "Negative amounts cannot be reported. Correct the return and run Electronic Reporting again.";
constexpr std::string_view kEfileWalkBothCorrections =
    "ID # %d: the return of %s (TIN %s) is marked both CORR (G) and CORR (C).\r\n\r\n"
    "Clear one of them and run Electronic Reporting again.";

constexpr std::string_view kEfileWalkNoCfsf =
    "ID # %d: the Combined Federal/State Filing state \"%s\" has no code.\r\n\r\n"
    "Choose another state for the return, or clear it, and run Electronic Reporting again.";
constexpr std::string_view kEfileWalkRequiredCount = "Record ID = %d\r\nRecipient = %s\r\n\r\n%s";

std::string EfileWalkText(const platform::TField* field) {
    return field != nullptr ? field->AsString() : std::string();
}
bool EfileWalkFlag(const platform::TField* field) { return field != nullptr && field->AsBoolean(); }
platform::Currency EfileWalkAmount(const platform::TField* field) {
    return field != nullptr ? platform::Currency::FromScaled(field->AsCurrency()) : platform::Currency();
}
std::string EfileWalkUpper(const platform::TField* field) { return platform::AnsiUpperCase(EfileWalkText(field)); }

// The payer's state identification a line's special data carries: for the
// form's county-prefixed state the first two characters of the locality,
// trimmed and in two places, before the payer's number; else the number.
std::string EfileWalkStateIdentification(const FormDescription& form, std::string_view state,
                                         std::string_view locality, const std::string& number) {
    const StateLines* lines = form.frame.stateLines;
    if (lines == nullptr || lines->countyPrefixState.empty() ||
        platform::AnsiUpperCase(platform::TrimStr(state)) != lines->countyPrefixState)
        return number;
    std::string county = platform::TrimStr(locality.substr(0, 2));
    county.resize(2, ' ');
    return county + number;
}

} // namespace

// ---- The form writers -------------------------------------------------------------

std::unique_ptr<FireFormWriter> FireFormWriter::Make(std::string_view returnTypeCode, efile::MagServices services) {
    efile::FireFormWriterMade made = efile::MakeFireFormWriter(returnTypeCode, std::move(services));
    if (!made.writer) return nullptr;
    return std::make_unique<FireFormWriter>(MadeHere{}, std::move(made));
}

std::size_t FireAmountSlot(char code) noexcept {
    if (code >= '1' && code <= '9') return static_cast<std::size_t>(code - '0');
    if (code >= 'A' && code <= 'H') return static_cast<std::size_t>(code - 'A' + 10);
    return code == 'J' ? 18u : 0u;
}

// ---- The walk ---------------------------------------------------------------------

// The columns the walk reads, bound once; nullptr where the table has none.
struct EfileReturnWalk::Columns {
    struct Amount {
        std::size_t slot = 0;
        const platform::TField* field = nullptr;
        std::string_view name;
    };
    struct StateLine {
        const platform::TField* state = nullptr;
        const platform::TField* id = nullptr;
        const platform::TField* tax = nullptr;
        const platform::TField* income = nullptr;
        const platform::TField* localTax = nullptr;
        const platform::TField* locality = nullptr;
        std::string_view taxName, incomeName, localTaxName;
    };
    // The amounts the client's tax year reports.
    std::vector<Amount> amounts;
    // The form's own fields of the payee record.
    std::unique_ptr<FireFieldBinding> fields;
    // One per state line of the form, top to bottom.
    std::vector<StateLine> lines;
    std::vector<const platform::TField*> paAmounts;
    // The form's own columns of the Pennsylvania line, and which are texts.
    std::vector<std::pair<const platform::TField*, bool>> paOwn;
    const platform::TField *counter = nullptr, *mag = nullptr, *isVoid = nullptr, *correctedG = nullptr,
                           *correctedC = nullptr, *foreign = nullptr, *tinType = nullptr, *tin = nullptr,
                           *nameControl = nullptr, *name1 = nullptr, *name2 = nullptr, *street = nullptr,
                           *apartment = nullptr, *street2 = nullptr, *street3 = nullptr, *city = nullptr,
                           *state = nullptr, *zip = nullptr, *zipExt = nullptr, *account = nullptr, *cfsp = nullptr;
};

EfileReturnWalk::EfileReturnWalk(const FormDescription& form, platform::TDataSet& returns, FireFormWriter& writer,
                                 platform::ui::Dialogs& dialogs, EfileWalkSettings settings)
    : form_(form), returns_(returns), writer_(writer), dialogs_(dialogs), settings_(std::move(settings)),
      columns_(std::make_unique<Columns>()) {
    Columns& c = *columns_;
    const auto field = [&returns](std::string_view name) -> const platform::TField* {
        return name.empty() ? nullptr : returns.FindField(name);
    };
    const int32_t year = settings_.TaxYearNumber;
    for (const FireAmount& amount : form.efile.fireAmounts) {
        if (amount.fromYear != 0 && year < amount.fromYear) continue;
        if (amount.toYear != 0 && year > amount.toYear) continue;
        const std::size_t slot = FireAmountSlot(amount.code);
        if (slot == 0) continue;
        c.amounts.push_back({slot, field(amount.field), amount.field});
    }
    c.fields = std::make_unique<FireFieldBinding>(form.efile.fireFields, form.returnTypeCode, returns, writer.Made(),
                                                  settings_.Client);
    const std::span<const StateLineColumns> lines = StateLineColumnsOf(form);
    for (const StateLineColumns& names : lines)
        c.lines.push_back({field(names.state), field(names.payerStateId), field(names.withheld), field(names.income),
                           field(names.localTax), field(names.locality), names.withheld, names.income,
                           names.localTax});
    for (const std::string_view name : form.efile.paCsvAmounts) c.paAmounts.push_back(field(name));
    for (const PaCsvColumn& column : form.efile.paCsvColumns) c.paOwn.emplace_back(field(column.field), column.text);
    c.counter = field("Counter");
    c.mag = field("Mag");
    c.isVoid = field(form.roles.voided);
    c.correctedG = field(form.roles.correctedG);
    c.correctedC = field(form.roles.correctedC);
    c.foreign = field("Foreign");
    c.tinType = field("TINType");
    c.tin = field("TIN");
    c.nameControl = field("NameControl");
    c.name1 = field("Name1");
    c.name2 = field("Name2");
    c.street = field("Street");
    c.apartment = field("Apartment");
    c.street2 = field("Street2");
    c.street3 = field("Street3");
    c.city = field("City");
    c.state = field("State");
    c.zip = field("Zip");
    c.zipExt = field("ZipExt");
    c.account = field(form.roles.account);
    c.cfsp = field("CFSP");
}

EfileReturnWalk::~EfileReturnWalk() = default;

bool EfileReturnWalk::Reported() const {
    const Columns& c = *columns_;
    if (!EfileWalkFlag(c.mag) || EfileWalkFlag(c.isVoid)) return false;
    if (settings_.IsExcluded) {
        const bool foreign = EfileWalkFlag(c.foreign);
        // Left out when every state line's state is excluded; a form without
        // state lines is judged by the state of the recipient's address.
        const auto excluded = [&](const Columns::StateLine& line) {
            return settings_.IsExcluded(EfileWalkText(line.state), foreign);
        };
        if (c.lines.empty() ? settings_.IsExcluded(platform::TrimStr(EfileWalkText(c.state)), foreign)
                            : std::ranges::all_of(c.lines, excluded))
            return false;
    }
    return true;
}

bool EfileReturnWalk::Selected() const {
    if (!Reported()) return false;
    const Columns& c = *columns_;
    const bool g = EfileWalkFlag(c.correctedG);
    const bool corrected = g || EfileWalkFlag(c.correctedC);
    switch (settings_.FileType) {
    case 1:
        return g;
    case 2:
        return EfileWalkFlag(c.correctedC);
    default:
        return !corrected;
    }
}

void EfileReturnWalk::CheckCorrectionMarks() {
    // An originals run reports neither kind, so only a correction run can
    // meet a return that would go into both correction files.
    if (settings_.FileType == 0) return;
    const Columns& c = *columns_;
    for (returns_.First(); !returns_.Eof(); returns_.Next()) {
        if (!Reported() || !EfileWalkFlag(c.correctedG) || !EfileWalkFlag(c.correctedC)) continue;
        const int32_t counter = c.counter != nullptr ? c.counter->AsInteger() : 0;
        datamodel::ErrorAbortFmt(dialogs_, kEfileWalkBothCorrections, counter, platform::TrimStr(EfileWalkText(c.name1)),
                                 platform::TrimStr(EfileWalkText(c.tin)));
    }
}

void EfileReturnWalk::CheckNegativeAmounts() const {
    const Columns& c = *columns_;
    const auto refuse = [&](std::string_view column) {
        std::string name(column);
        for (const Box& box : form_.boxes)
            if (box.field == column && !box.caption.empty()) {
                name = std::string(box.caption.substr(0, box.caption.find('\n')));
                break;
            }
        const int32_t counter = c.counter != nullptr ? c.counter->AsInteger() : 0;
        datamodel::ErrorAbortFmt(dialogs_, kEfileWalkNegative, counter, name);
    };
    for (const Columns::Amount& amount : c.amounts)
        if (EfileWalkAmount(amount.field).Scaled() < 0) refuse(amount.name);
    for (const Columns::StateLine& line : c.lines) {
        if (EfileWalkAmount(line.tax).Scaled() < 0) refuse(line.taxName);
        if (EfileWalkAmount(line.income).Scaled() < 0) refuse(line.incomeName);
        if (EfileWalkAmount(line.localTax).Scaled() < 0) refuse(line.localTaxName);
    }
}

void EfileReturnWalk::CheckRequiredCount() const {
    const efile::TMagBase& w = writer_.Writer();
    const efile::FireRequiredCount& required = efile::FireStateRulesFor(w.EfileState).RequiredCount;
    if (required.TypeOfReturn.empty() || required.TypeOfReturn != w.TypeOfReturn) return;
    const efile::FireWriterSlot* slot = writer_.Made().SlotAt(required.At);
    if (slot == nullptr || slot->count == nullptr || *slot->count != 0) return;
    const Columns& c = *columns_;
    const int32_t counter = c.counter != nullptr ? c.counter->AsInteger() : 0;
    throw platform::Exception(platform::Format(kEfileWalkRequiredCount, counter, EfileWalkText(c.name1),
                                               required.Message));
}

void EfileReturnWalk::HandOver() {
    efile::TMagBase& w = writer_.Writer();
    // The forms whose record carries a sign keep it.
    if (settings_.RefuseNegativeAmounts && !efile::FireTypeAllowsNegative(w.TypeOfReturn)) CheckNegativeAmounts();
    const Columns& c = *columns_;

    // Payment amounts by code, zero where the form or the year has none.
    w.Amounts.fill(platform::Currency());
    for (const Columns::Amount& amount : c.amounts) w.Amounts[amount.slot] = EfileWalkAmount(amount.field);
    // State lines: the state file's totals, then the state and local tax
    // withheld (a state run's only from the lines of its state).
    const bool stateRun = !w.EfileState.empty();
    // Every sum checked: one beyond the range of the currency refuses the
    // run naming the return.
    const auto add = [&c](platform::Currency& sum, platform::Currency amount) {
        if (!platform::Currency::TryAdd(sum, amount, sum))
            throw platform::ECurrencyOverflow("Currency exceeds maximum allowed in the state amounts of " +
                                              platform::TrimStr(EfileWalkText(c.name1)) + " (TIN " +
                                              platform::TrimStr(EfileWalkText(c.tin)) + ")");
    };
    platform::Currency stateTax;
    platform::Currency localTax;
    platform::Currency stateIncome;
    platform::Currency paTax;
    platform::Currency paIncome;
    // The payer's number of each line: the table's, else the client's for
    // the line's state.
    std::vector<std::string>& ids = lineIds_;
    ids.clear();
    for (const Columns::StateLine& line : c.lines) {
        const std::string state = platform::TrimStr(EfileWalkText(line.state));
        ids.push_back(line.id != nullptr || !settings_.StateNumberOf || state.empty()
                          ? EfileWalkText(line.id)
                          : settings_.StateNumberOf(platform::AnsiUpperCase(state)));
    }
    for (std::size_t index = 0; index < c.lines.size(); ++index) {
        const Columns::StateLine& line = c.lines[index];
        const std::string state = platform::TrimStr(EfileWalkText(line.state));
        const platform::Currency tax = EfileWalkAmount(line.tax);
        const platform::Currency income = EfileWalkAmount(line.income);
        w.AddStateTotals(state, ids[index], tax.Scaled());
        if (state == kEfileWalkPennsylvania) {
            add(paTax, tax);
            add(paIncome, income);
        }
        const bool ofTheRun = !stateRun || state == w.EfileState;
        if (!ofTheRun) continue;
        add(stateTax, tax);
        add(localTax, EfileWalkAmount(line.localTax));
        if (stateRun) add(stateIncome, income);
    }
    w.StateTaxWithheld = stateTax;
    w.LocalTaxWithheld = localTax;
    // The form's own fields (a local tax of their own among them), then the
    // count the state of a state-only file requires.
    c.fields->Fill();
    CheckRequiredCount();
    add(stateRunIncome_, stateIncome);
    paTax_ = paTax;
    paIncome_ = paIncome;

    // Special data of the first state line that has some.
    std::string& special = writer_.SpecialData();
    special.clear();
    for (std::size_t index = 0; index < c.lines.size(); ++index) {
        const Columns::StateLine& line = c.lines[index];
        const std::string state = EfileWalkText(line.state);
        w.BuildStateSpecialData(state, EfileWalkStateIdentification(form_, state, EfileWalkText(line.locality), ids[index]),
                                settings_.ClientTINType, EfileWalkAmount(line.income).Scaled(), special);
        if (!special.empty()) break;
    }

    // Combined federal/state code: a domestic return of a CF/SF filer.
    const bool foreign = EfileWalkFlag(c.foreign);
    const bool ownStateCode = !form_.efile.filing.combinedStateFiles.empty();
    w.CfsfCode = 0;
    if ((!foreign || ownStateCode) && settings_.CombinedFederalState && settings_.CfsfCode) {
        // A form combined on its own states' files: the first line's state
        // when it is the file's (another state's return carries no code);
        // else the return's CFSP code.
        std::string code;
        if (!ownStateCode)
            code = platform::TrimStr(EfileWalkText(c.cfsp));
        else if (!c.lines.empty())
            code = platform::AnsiUpperCase(platform::TrimStr(EfileWalkText(c.lines.front().state)));
        if (ownStateCode && code != w.EfileState) code.clear();
        if (!code.empty()) w.CfsfCode = settings_.CfsfCode(code);
        if (w.CfsfCode == kEfileWalkNoCfsfCode) {
            const int32_t counter = c.counter != nullptr ? c.counter->AsInteger() : 0;
            datamodel::ErrorAbortFmt(dialogs_, kEfileWalkNoCfsf, counter, code);
        }
    }

    // The payee.
    w.PayeePaymentYear = settings_.TaxYear;
    w.CorrectedIndicator = EfileWalkFlag(c.correctedG) ? "G" : EfileWalkFlag(c.correctedC) ? "C" : "";
    w.PayeeNameControl = EfileWalkUpper(c.nameControl);
    w.PayeeTINType = EfileWalkText(c.tinType);
    w.PayeeTIN = EfileWalkText(c.tin);
    if (w.TypeOfReturn == kEfileWalkNecType && w.EfileState == kEfileWalkIowa)
        w.PayeeTIN = datamodel::PadLeftZeros(kEfileWalkTinDigits, platform::TrimView(w.PayeeTIN));
    w.AccountNumber = form_.accountUnused ? std::string() : EfileWalkUpper(c.account);
    w.OfficeCode = settings_.OfficeCode;
    w.PayeeForeign = foreign;
    w.PayeeName1 = EfileWalkUpper(c.name1);
    w.PayeeName2 = EfileWalkUpper(c.name2);
    w.PayeeAddress = platform::AnsiUpperCase(EfileWalkText(c.street) + " " + EfileWalkText(c.apartment));
    w.PayeeForeignAddress = EfileWalkUpper(c.street3);
    w.PayeeCity = EfileWalkUpper(c.city);
    w.PayeeState = EfileWalkUpper(c.state);
    w.PayeeZip = EfileWalkText(c.zip) + EfileWalkText(c.zipExt);
    // What the form's own fields cannot say.
    if (form_.hooks != nullptr) form_.hooks->FireExtras(DataSetRecordView(returns_), form_, w);
    if (form_.hooks != nullptr && settings_.Client != nullptr)
        form_.hooks->FireClientExtras(DataSetRecordView(returns_), DataSetRecordView(*settings_.Client), form_, w);
}

PaCsvPayee EfileReturnWalk::PaPayee() const {
    const Columns& c = *columns_;
    const efile::TMagBase& w = writer_.Writer();
    PaCsvPayee payee;
    payee.Tin = w.PayeeTIN;
    payee.TinType = EfileWalkText(c.tinType);
    payee.Account = w.AccountNumber;
    payee.Name1 = w.PayeeName1;
    payee.Address = w.PayeeAddress;
    payee.Address2 = EfileWalkUpper(c.street2);
    payee.City = w.PayeeCity;
    payee.State = w.PayeeState;
    payee.Zip = EfileWalkText(c.zip);
    payee.Corrected = w.CorrectedIndicator;
    for (std::size_t i = 0; i < c.paAmounts.size() && i < payee.Amounts.size(); ++i)
        payee.Amounts[i] = EfileWalkAmount(c.paAmounts[i]);
    for (const auto& [column, text] : c.paOwn)
        payee.OwnColumns.push_back(text ? platform::TrimStr(EfileWalkText(column))
                                        : PaCsvAmount(EfileWalkAmount(column)));
    payee.PaTax = paTax_;
    payee.PaIncome = paIncome_;
    return payee;
}

void EfileReturnWalk::Run(const std::function<void()>& each, const std::function<void()>& write) {
    CheckCorrectionMarks();
    for (returns_.First(); !returns_.Eof(); returns_.Next()) {
        if (each) each();
        if (!Selected()) continue;
        HandOver();
        if (write) write();
    }
}

} // namespace formkit
