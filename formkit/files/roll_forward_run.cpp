// The roll forward's copying (see roll_forward_run.h).
#include "formkit/files/roll_forward_run.h"

#include "formkit/description/form_hooks.h"
#include "formkit/description/role_fields.h"
#include "platform/base/exception.h" // platform::EAbort
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/datetime/date_time.h"
#include "quillory/tax_year.h"

#include <array>
#include <exception>
#include <string>

namespace formkit {
namespace {

// Listed for every form, whatever the user chose. RollForwardReturns drops a name the target table
// lacks, so one list serves forms with different columns.
constexpr std::array<std::string_view, 15> kRollRecipient = {
    "TINType", "TIN",  "Name1", "Name2", "NameControl", "Street", "Street2",      "Street3",
    "Foreign", "Apartment", "City", "State", "Zip",   "ZipExt", "DeliveryPoint"};
constexpr std::array<std::string_view, 4> kRollMatching = {"SecondTINNotice", "BulkTinResult", "BulkTinId", "Email"};
constexpr std::array<std::string_view, 2> kRollNoticeDates = {"B1Date", "B2Date"};
// One carried field: where it is read and written, and how.
struct RollPair {
    const platform::TField* From = nullptr; // nullptr: not in the prior year
    // Not null in the pairs RollForwardReturns builds; a column the target lacks gets no pair.
    platform::TField* To = nullptr;
    // Marks the column whose code is checked by IsCfspState before it is copied.
    bool Cfsp = false;
};

// The target's type, not the source's, picks how the value is read and written. A column missing
// from the prior year is written as false, zero or empty text, which replaces any value the new
// record started with.
void RollCopy(const RollPair& pair) {
    platform::TField& to = *pair.To;
    const platform::TField* from = pair.From;
    switch (to.DataType()) {
    case platform::ftBoolean:
        to.SetAsBoolean(from != nullptr && from->AsBoolean());
        break;
    case platform::ftCurrency:
        to.SetAsCurrency(from != nullptr ? from->AsCurrency() : platform::TCurrency{});
        break;
    case platform::ftSmallint:
    case platform::ftInteger:
    case platform::ftWord:
        to.SetAsInteger(from != nullptr ? from->AsInteger() : 0);
        break;
    case platform::ftLargeint:
        to.SetAsLargeInt(from != nullptr ? from->AsLargeInt() : 0);
        break;
    case platform::ftFloat:
        to.SetAsFloat(from != nullptr ? from->AsFloat() : 0.0);
        break;
    case platform::ftDate:
    case platform::ftTime:
    case platform::ftDateTime:
        to.SetAsDateTime(from != nullptr ? from->AsDateTime() : 0);
        break;
    default:
        // Every type not named above travels as text.
        to.SetAsString(from != nullptr ? from->AsString() : std::string());
        break;
    }
}

// The program's tax year, whose January 1 the description's startOfYear
// dates take.
int RollProgramYear() { return std::stoi(std::string(quillory::kTaxYear)); }

} // namespace

// Gives the names in the order they will be copied, without looking at either table. The choices
// only leave names out, and a column left out keeps what the new record starts with.
std::vector<std::string> RollForwardCarriedFields(const FormDescription& form, const RollForwardChoices& choices) {
    std::vector<std::string> fields;
    const auto add = [&fields](const auto& names) {
        for (std::string_view name : names) fields.emplace_back(name);
    };
    const RoleColumns& roles = form.roles;
    // The form's roles in their places; a role the form lacks is left out.
    const auto addRole = [&fields](std::string_view column) {
        if (!column.empty()) fields.emplace_back(column);
    };
    // A return initialized for a new year does not take over the corrected and printed marks.
    if (!choices.ZeroNumerics) {
        addRole(roles.correctedG);
        addRole(roles.correctedC);
        addRole(roles.printed);
    }
    add(kRollRecipient);
    if (!form.accountUnused) addRole(roles.account);
    // Always listed here; whether the code is taken is decided for each row in RollForwardReturns.
    fields.emplace_back("CFSP");
    add(kRollMatching);
    addRole(roles.w9Date);
    add(kRollNoticeDates);
    add(form.files.rollForward.own);
    // Other checked means that these columns stay behind.
    if (!choices.Other) add(form.files.rollForward.unlessOther);
    if (!choices.EraseNotes) fields.emplace_back("Notes");
    if (!choices.ZeroNumerics) add(form.files.rollForward.amounts);
    return fields;
}

// Each source row is skipped, or appended and posted to the target. Of 10 rows with 2 void ones
// excluded and 1 refused by Post, 7 count as imported and 3 as excluded. No transaction is opened
// here: when an error or EAbort leaves the routine, the returns already posted are the caller's to
// roll back.
RollForwardCounts RollForwardReturns(platform::TDataSet& source, platform::TDataSet& target,
                                     const FormDescription& form, const RollForwardChoices& choices,
                                     const RollForwardHooks& hooks) {
    // The fields are looked up once: the run's time goes to the rows.
    std::vector<RollPair> pairs;
    for (const std::string& name : RollForwardCarriedFields(form, choices)) {
        platform::TField* to = target.FindField(name);
        // Only the target decides whether a column takes part. One missing from the source still
        // gets a pair, with a null From, and is written empty.
        if (to == nullptr) continue;
        pairs.push_back({source.FindField(name), to, name == "CFSP"});
    }
    // Null when no such field is found, and then no row is excluded as void.
    const platform::TField* voidField = FindRoleField(source, form.roles.voided);
    // The dates that start the program's tax year.
    std::vector<platform::TField*> startOfYear;
    for (std::string_view name : form.files.rollForward.startOfYear)
        if (platform::TField* date = target.FindField(name)) startOfYear.push_back(date);
    // Worked out once, as all rows take the same January 1.
    const platform::TDateTime yearStart = platform::EncodeDate(RollProgramYear(), 1, 1);

    RollForwardCounts counts;
    int32_t read = 0;
    for (source.First(); !source.Eof(); source.Next()) {
        ++read;
        // The void test comes first, so the form's hook is not asked about a row already excluded.
        // Neither case opens a new record in the target.
        if ((choices.ExcludeVoids && voidField != nullptr && voidField->AsBoolean()) ||
            (form.hooks != nullptr && form.hooks->RollForwardSkips(source, form))) {
            ++counts.Excluded;
        } else {
            try {
                // The order from here to Post decides which value wins: start values, then the
                // year's first day, then the carried fields, then the form's hook. A date that is
                // both a start-of-year date and a carried field ends with the carried value.
                target.Append();
                if (hooks.OnNewRecord) hooks.OnNewRecord(target);
                for (platform::TField* date : startOfYear) date->SetAsDateTime(yearStart);
                for (const RollPair& pair : pairs) {
                    if (pair.Cfsp) {
                        // Only a code of the program comes along; the new
                        // return keeps its default otherwise.
                        const std::string code = pair.From != nullptr ? pair.From->AsString() : std::string();
                        // Skips this one field, not the row. Without an IsCfspState hook no code
                        // is carried at all.
                        if (code.empty() || !hooks.IsCfspState || !hooks.IsCfspState(code)) continue;
                    }
                    RollCopy(pair);
                }
                // Runs last before Post, so the form sees the copied values and may still change
                // them.
                if (form.hooks != nullptr) form.hooks->RollForwardRecord(DataSetRecordView(source), target, form);
                target.Post();
                ++counts.Imported;
                // Called only after Post succeeded, while both sets still stand on the matching
                // rows, so a refused return leaves no carried key.
                if (hooks.Carried) hooks.Carried(source, target);
            } catch (const std::exception&) {
                // Drops the half-filled record so that the next Append starts afresh. The error
                // itself is not passed on; it shows only in the excluded count.
                target.Cancel();
                ++counts.Excluded;
            }
        }
        // Asked after skipped and failed rows too, so the bar advances with every row read. It
        // stands outside the try block, so that the EAbort ends the run instead of being counted
        // as an excluded return.
        if (hooks.Progress && !hooks.Progress(read, counts)) {
            if (target.State() == platform::dsInsert) target.Cancel();
            throw platform::EAbort();
        }
    }
    return counts;
}

} // namespace formkit
