// The RIRIDE import's record reader, counting pass and store of payees into
// a return table (see riride_import_step.h).
#include "formkit/files/riride_import_step.h"

#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "formkit/files/import_value_check.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formkit {
namespace {

// Reads an IRS FIRE file record by record, counts the filer's returns and inserts one table row
// per payee record. RirideRecordFile feeds blocks of the file to a splitter; the counting pass and
// the store both rewind it and put every record through a fresh RirideFilerRecords, so they pick
// the same payees. The store turns a record into a RiridePayee, then inserts, fills, checks and
// posts the row. No transaction is opened here: undoing rows already posted after an error is up
// to the caller.
constexpr std::string_view kStepDefaultIndex = "IX_DEFAULT";
// The TIN type a new return has when the window remembers none.
constexpr std::string_view kStepBaseTinType = "SSN";
// 65536 bytes hold 87 whole 750-character records and part of another; the splitter keeps that
// part until the next block is read.
constexpr std::size_t kStepReadBlock = 64 * 1024;

std::string StepText(const platform::TDataSet& dataSet, std::string_view name) {
    const platform::TField* field = dataSet.FindField(name);
    return field != nullptr ? field->AsString() : std::string();
}

// A column the table lacks is passed over, which lets one StorePayee serve forms with different
// columns.
void SetText(platform::TDataSet& dataSet, std::string_view name, const std::string& value) {
    if (platform::TField* field = dataSet.FindField(name)) field->SetAsString(value);
}
// std::nullopt writes nothing, so the column keeps what ClearRememberedDefaults or the start
// values put there.
void SetText(platform::TDataSet& dataSet, std::string_view name, const std::optional<std::string>& value) {
    if (value) SetText(dataSet, name, *value);
}

// A new return from the table's start values, less what a form window
// remembers of the last return typed (its address and TIN type): nothing
// of another recipient stays on an imported return.
void ClearRememberedDefaults(platform::TDataSet& returns) {
    // Has to run between Insert and StorePayee. A foreign payee carries no City, for example, so
    // the empty text set here is what stays.
    for (const std::string_view name : {"City", "State", "Zip", "ZipExt", "Street3"})
        SetText(returns, name, std::string());
    SetText(returns, "TINType", std::string(kStepBaseTinType));
}

// The payee's values into the return being inserted, the account and the
// state line by the columns `form` names for them.
void StorePayee(platform::TDataSet& returns, const RiridePayee& payee, const FormDescription& form) {
    if (platform::TField* foreign = returns.FindField("Foreign")) foreign->SetAsBoolean(payee.Foreign);
    SetText(returns, "TINType", payee.TINType);
    SetText(returns, "TIN", payee.TIN);
    SetText(returns, "Name1", payee.Name1);
    SetText(returns, "Name2", payee.Name2);
    SetText(returns, "NameControl", payee.NameControl);
    SetText(returns, "Street", payee.Street);
    SetText(returns, "Street2", payee.Street2);
    SetText(returns, "City", payee.City);
    SetText(returns, "State", payee.State);
    SetText(returns, "Zip", payee.Zip);
    SetText(returns, "ZipExt", payee.ZipExt);
    SetText(returns, "Street3", payee.Street3);
    if (!form.roles.account.empty() && !form.accountUnused) SetText(returns, form.roles.account, payee.Account);
    SetText(returns, "CFSP", payee.CFSP);
    for (const RiridePayee::Flag& flag : payee.Flags)
        if (platform::TField* field = returns.FindField(flag.Field)) field->SetAsBoolean(flag.Set);
    for (const RiridePayee::Text& text : payee.Texts) SetText(returns, text.Field, text.Value);
    // A date of 0 means none was given; the column then keeps its start value instead of receiving
    // day zero.
    for (const RiridePayee::Date& date : payee.Dates)
        if (platform::TField* field = returns.FindField(date.Field); field != nullptr && date.Value != 0)
            field->SetAsDateTime(date.Value);
    for (const RiridePayee::Count& count : payee.Counts)
        if (platform::TField* field = returns.FindField(count.Field)) field->SetAsLargeInt(count.Value);
    const StateLineColumns firstLine = RirideStateLine(form);
    bool stateTax = false;
    for (const RiridePayee::Amount& amount : payee.Amounts) {
        platform::TField* field = returns.FindField(amount.Field);
        if (field == nullptr) continue;
        field->SetAsCurrency(amount.Value.Scaled());
        // Without payment information Amounts is empty, so stateTax stays false and no state is
        // written. A withheld amount of zero does not count either.
        if (amount.Field == firstLine.withheld && amount.Value.Scaled() != 0) stateTax = true;
    }
    // The state of the tax withheld, on the first state line: the
    // combined-filing state, else the payee's.
    if (stateTax && !firstLine.state.empty()) {
        // Read back from the row, not from the payee, so a start value counts where the payee gave
        // none. With CFSP "CA" and State "NV" the line gets "CA"; with a blank CFSP it gets "NV".
        const std::string cfsp = datamodel::TrimStr(StepText(returns, "CFSP"));
        SetText(returns, firstLine.state, cfsp.empty() ? datamodel::TrimStr(StepText(returns, "State")) : cfsp);
    }
}

} // namespace

RirideRecordFile::RirideRecordFile(const std::string& fileName)
    : stream_(fileName, platform::fmOpenRead | platform::fmShareDenyNone), block_(kStepReadBlock) {}

int64_t RirideRecordFile::Size() { return stream_.GetSize(); }

// All three parts of the reading state go back together: the file position, the unread bytes of
// the block, and any half-built record in the splitter, which Take discards. A leftover would
// otherwise be joined to the first record of the next pass.
void RirideRecordFile::Rewind() {
    stream_.Seek(0, platform::soFromBeginning);
    begin_ = end_ = 0;
    atEnd_ = false;
    splitter_.Take();
}

bool RirideRecordFile::Next(std::string& record) {
    while (true) {
        std::string_view rest(block_.data() + begin_, end_ - begin_);
        const bool complete = splitter_.Fill(rest);
        // Fill shortens rest from the front, so what remains is the unread tail. If it leaves
        // 64784 of 65536 bytes, begin_ becomes 752 and the next call goes on from there.
        begin_ = end_ - rest.size();
        if (complete) {
            splitter_.Take(record);
            return true;
        }
        if (atEnd_) break;
        const int32_t read = stream_.Read(block_.data(), static_cast<int32_t>(block_.size()));
        begin_ = 0;
        end_ = read > 0 ? static_cast<std::size_t>(read) : 0;
        // Only a read that returns nothing ends the file; a block filled in part is still split
        // and followed by another read.
        atEnd_ = read <= 0;
    }
    // The last record may have no line end, so Fill never reports it complete; it is handed out
    // here once. The call after that finds the splitter empty and returns false.
    if (splitter_.Empty()) return false;
    splitter_.Take(record);
    return true;
}

RirideCounts CountRirideReturns(RirideRecordFile& file, const RirideFiler& filer,
                                const std::function<void()>& recordRead) {
    file.Rewind();
    RirideFilerRecords counting(filer);
    std::string record;
    while (file.Next(record)) {
        // The answer is not needed here, but the call is: it updates the open or closed state and
        // the counts returned below.
        counting.IsFilerPayee(record);
        if (recordRead) recordRead();
    }
    return counting.Counts();
}

int64_t StoreRirideReturns(RirideRecordFile& file, const RirideImportInputs& inputs) {
    zod::TZODTable& returns = inputs.Returns;
    // The table is left on this index; putting the earlier one back is the caller's part.
    returns.SetIndexName(kStepDefaultIndex);
    file.Rewind();
    RirideFilerRecords importing(inputs.Filer);
    int64_t stored = 0;
    std::string record;
    int64_t payeeNumber = 0;
    uint32_t recordNumber = 0;
    while (file.Next(record)) {
        // Counts every record, payers and other types included, while payeeNumber counts only the
        // filer's payees. In a file of T, A, B, B, with A a payer record of the filer, the last
        // record is number 4 but payee 2.
        ++recordNumber;
        if (!importing.IsFilerPayee(record)) continue;
        ++payeeNumber;
        RiridePayee payee;
        // Reading comes before Insert, so a record that cannot be converted starts no row. The
        // name in the message is cut from the raw record, which may be short; the length test
        // keeps substr from throwing out_of_range.
        try {
            payee = ReadRiridePayee(record, inputs.Form, inputs.IncludeAmounts, recordNumber);
        } catch (const platform::EConvertError& error) {
            // The import rolls back naming the record that stopped it.
            throw platform::EConvertError("Payee record " + std::to_string(payeeNumber) + " (" +
                                          datamodel::TrimStr(record.size() > 287 ? record.substr(287, 40) : std::string()) + "): " + error.what());
        }
        returns.Insert();
        ClearRememberedDefaults(returns);
        StorePayee(returns, payee, inputs.Form);
        // The hook runs after the common columns are stored, so it can build on them, and before
        // the check, so its own values are checked too.
        if (inputs.Form.hooks != nullptr)
            inputs.Form.hooks->RirideStored(returns, record, inputs.ClientState, inputs.IncludeAmounts);
        CheckImportedValues(inputs.Form, returns, "Payee record " + std::to_string(payeeNumber));
        returns.Post();
        // Counted only after Post returned, so the result and the Posted calls cover posted rows
        // alone.
        ++stored;
        if (inputs.Posted) inputs.Posted();
    }
    return stored;
}

} // namespace formkit
