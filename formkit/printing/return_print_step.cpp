// The token values of one return, the plan of copies and the print step
// without a window (see return_print_step.h).
#include "formkit/printing/return_print_step.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/description/box_date_text.h"
#include "formkit/printing/detail_return_printer.h"
#include "formkit/description/description_join.h"
#include "formkit/description/form_amounts.h"
#include "formkit/printing/form_catalog_checks.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "formkit/printing/form_print_job.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/window/recipient_address.h"
#include "formkit/description/state_line_id.h"
#include "formkit/window/tax_child.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/print/printer.h"
#include "platform/text/trim.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// The pictures of a form's own amount tokens.
constexpr std::string_view kRecordAmountFormat = "00000000.00;(0000000.00)";
constexpr std::string_view kRecordAmount9Format = "000000000.00;(00000000.00)";
constexpr std::string_view kRecordAmount10Format = "0000000000.00;(000000000.00)";

// The description lines of the columns listed in `fields` ("Description1,
// Description2"), joined into the one text of description_join.h.
std::string JoinedColumnsText(const platform::TDataSet& returns, std::string_view fields) {
    std::vector<std::string> texts;
    // Runs while from is at most the size, so an empty list still gives one empty text. For "A,B"
    // the names are cut at 0 and 2, then from becomes 4, past the size of 3. Names are not
    // trimmed, so the list must have no blanks around its commas.
    for (std::size_t from = 0; from <= fields.size();) {
        std::size_t comma = fields.find(',', from);
        if (comma == std::string_view::npos) comma = fields.size();
        const platform::TField* column = returns.FindField(fields.substr(from, comma - from));
        // A column the table lacks still adds an empty text, so the lines after it keep their
        // places.
        texts.push_back(column != nullptr ? column->AsString() : std::string());
        from = comma + 1;
    }
    const std::vector<std::string_view> lines(texts.begin(), texts.end());
    return JoinDescriptionLines(lines);
}

// The values of the tokens every form knows, for the current return.
CommonTokenValues RecordCommonValues(const ReturnTokenInputs& inputs) {
    datamodel::TQLDM& module = inputs.Module;
    const platform::TDataSet& returns = inputs.Returns;
    const platform::TDataSet& client = module.Client();
    datamodel::TPrintBlocks& blocks = module.PrintBlocks();
    // A snapshot of the return the table stands on; the values do not follow the cursor when it
    // moves.
    CommonTokenValues values;
    const RoleColumns& roles = inputs.Form.roles;
    values.CorrectedG = ReturnFlag(returns, roles.correctedG);
    values.TINType = ReturnText(returns, "TINType");
    values.TIN = ReturnText(returns, "TIN");
    if (const platform::TField* counter = returns.FindField("Counter")) values.Counter = counter->AsInteger();
    values.Account = ReturnText(returns, roles.account);
    values.SecondTINNotice = ReturnFlag(returns, "SecondTINNotice");
    values.Foreign = ReturnFlag(returns, "Foreign");
    values.Zip = ReturnText(returns, "Zip");
    values.ZipExt = ReturnText(returns, "ZipExt");
    values.DeliveryPoint = ReturnText(returns, "DeliveryPoint");
    values.Recipient = BuildRecipientAddress(AddressFieldsOf(returns), false, false).Lines;
    const datamodel::TClientAddressRecord& filer = blocks.FilerAddress;
    // The print blocks are just read here, so the filer's lines must have been filled before;
    // PrintReturnsStep does this with its two GetFilerAddress40 calls.
    values.Filer = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
    const datamodel::TClientAddressRecord& compact = blocks.FilerAddress4;
    values.FilerCompact = {compact.Line1, compact.Line2, compact.Line3, compact.Line4};
    values.FilerTelephone = module.GetFilerTelephoneLine(true);
    values.ClientTINType = ReturnText(client, "TINType");
    values.ClientTIN = ReturnText(client, "TIN");
    values.SuppressDashes = inputs.Program.PrefSuppressDashes;
    const datamodel::TIndiciaRecord& indicia = blocks.IndiciaInfo;
    values.Indicia = {indicia.Line1, indicia.Line2, indicia.Line3, indicia.Line4, indicia.Line5};
    values.IndiciaActive = indicia.Active;
    try {
        values.Endorsement = module.GetIndiciaEndorsement();
    } catch (const platform::Exception&) {
        values.Endorsement.clear(); // no indicia row: no endorsement
    }
    values.BarcodeId = blocks.IndiciaBarcodeId;
    values.ServiceTypeId = blocks.IndiciaServiceTypeId;
    values.MailerId = blocks.IndiciaMailerId;
    values.TruncateTINs = inputs.TruncateTINs;
    values.IncludeId = inputs.IncludeId;
    values.FormName = inputs.FormName;
    return values;
}

// The recipient's TIN of a return whose form says when it was applied for
// (an "AppliedFor" column, the employee's SSN of the W-2) while the TIN is
// blank: "APPLIED FOR" when it was, else nothing when the copy truncates
// TINs and zeros when it does not; std::nullopt otherwise.
std::optional<std::string> AppliedForTinText(const platform::TDataSet& returns, bool truncate) {
    if (returns.FindField("AppliedFor") == nullptr || !ReturnText(returns, "TIN").empty()) return std::nullopt;
    if (ReturnFlag(returns, "AppliedFor")) return std::string(datamodel::kAppliedForText);
    return truncate ? std::string() : std::string("000-00-0000");
}

// The overlay ids of a copy entry ("" none).
std::vector<std::string> EntryOverlays(const GdiCopyEntry& entry) {
    std::vector<std::string> ids;
    if (platform::TrimView(entry.Overlays).empty()) return ids;
    datamodel::ParseCsvLine(datamodel::DropTrailingBar(entry.Overlays), ids);
    return ids;
}

} // namespace

// Looks for the token in the form's own list, then asks the form's hooks. An empty string is an
// answer that prints nothing, while std::nullopt means the token is not settled here and the
// caller should look elsewhere. Column values come from the row the returns table stands on at the
// call.
std::optional<std::string> ReturnOwnTokenValue(const platform::TDataSet& returns, const platform::TDataSet& client,
                                               const FormDescription& form, const datamodel::ProgramValues& program,
                                               std::string_view token) {
    // SettingsTokenValue, which also sees the program's settings, goes first; TokenValue is asked
    // when it has no answer.
    const auto hookValue = [&]() -> std::optional<std::string> {
        if (form.hooks == nullptr) return std::nullopt;
        const DataSetRecordView record(returns);
        if (std::optional<std::string> value = form.hooks->SettingsTokenValue(record, program, token)) return value;
        return form.hooks->TokenValue(record, DataSetRecordView(client), form, token);
    };
    for (const Token& own : form.printing.tokens) {
        if (own.name != token) continue;
        // Formats that do not print one column of the return are settled in this first switch; the
        // others break out to the column lookup below.
        switch (own.format) {
        case TokenFormat::Hook:
            // A token listed as Hook ends here even when the hooks have no value: it prints blank
            // instead of being looked up among the common tokens.
            return hookValue().value_or(std::string());
        case TokenFormat::StateId:
            return StateIdText(StateLineNumbered(StateLineColumnsOf(form), own.field),
                               [&returns](std::string_view column) { return ReturnText(returns, column); });
        case TokenFormat::Blank:
            return std::string();
        case TokenFormat::AsWritten:
            return std::string(own.name);
        case TokenFormat::Joined:
            return JoinedColumnsText(returns, own.field);
        case TokenFormat::ClientColumn:
        case TokenFormat::ClientYear:
        case TokenFormat::Common:
            // The client's values and the common ones are read by the
            // return's fill (ReturnRecordTokens), which has them.
            return std::nullopt;
        default:
            break;
        }
        const platform::TField* column = returns.FindField(own.field);
        // A listed token whose column is missing prints blank; std::nullopt here would let
        // ReturnRecordTokens try the common values.
        if (column == nullptr) return std::string();
        // Wrapped in a function so that the currency value is read just for the formats that print
        // an amount, not for text, date or check box columns.
        const auto amount = [column] { return platform::Currency::FromScaled(column->AsCurrency()); };
        // A zero the form writes for this return goes through FormatAmountEx.
        const auto amountText = [&](std::string_view picture) {
            if (own.showZero != nullptr)
                return FormatAmountEx(program, picture, own.showZero(DataSetRecordView(returns)), amount());
            return FormatAmount(program, picture, amount());
        };
        switch (own.format) {
        case TokenFormat::Amount:
            return amountText(kRecordAmountFormat);
        case TokenFormat::Amount9:
            return amountText(kRecordAmount9Format);
        case TokenFormat::Amount10:
            return amountText(kRecordAmount10Format);
        case TokenFormat::Percent:
            return amountText("000");
        case TokenFormat::Tin:
        case TokenFormat::CopyTin:
            // CopyTin prints in full here. Truncation depends on the copy being printed, and
            // ReturnRecordTokens settles it before calling this function, so a direct caller gets
            // the whole number.
            return datamodel::FormatTIN(own.text, platform::TrimStr(column->AsString()), program.PrefSuppressDashes);
        case TokenFormat::CheckBox:
            return CheckBoxText(!column->IsNull() && column->AsBoolean());
        case TokenFormat::Text: {
            std::string text = platform::TrimStr(column->AsString());
            // A maxLength of 0 sets no limit. The cut comes after the trim: with 5, "  ABCDEFG"
            // becomes "ABCDE".
            if (own.maxLength > 0 && text.size() > own.maxLength) text.resize(own.maxLength);
            return text;
        }
        case TokenFormat::Date:
            return BoxDateText(ReturnDate(returns, own.field));
        case TokenFormat::Count:
            return column->IsNull() || column->AsInteger() == 0 ? std::string() : std::to_string(column->AsInteger());
        case TokenFormat::AmountIfAny:
            // Null and zero go blank before any formatting, so showZero has no say for this
            // format.
            return column->IsNull() || column->AsCurrency() == 0 ? std::string()
                                                                  : FormatAmount(program, kRecordAmountFormat, amount());
        case TokenFormat::TitleIfAny:
            return column->IsNull() || column->AsCurrency() == 0 ? std::string() : std::string(own.text);
        case TokenFormat::StateId:
        case TokenFormat::Blank:
        case TokenFormat::AsWritten:
        case TokenFormat::Joined:
        case TokenFormat::Hook:
        case TokenFormat::ClientColumn:
        case TokenFormat::ClientYear:
        case TokenFormat::Common:
            break;
        }
    }
    // Tokens missing from the form's list still get a chance with the hooks; without hooks the
    // answer is std::nullopt.
    return hookValue();
}

namespace {

// The values of the form's tokens of the active client's columns, read
// when the fill is made.
std::shared_ptr<const std::vector<std::pair<std::string_view, std::string>>>
RecordClientTokens(const ReturnTokenInputs& inputs) {
    auto values = std::make_shared<std::vector<std::pair<std::string_view, std::string>>>();
    for (const Token& own : inputs.Form.printing.tokens) {
        if (own.format != TokenFormat::ClientColumn && own.format != TokenFormat::ClientYear) continue;
        std::string text = ReturnText(inputs.Module.Client(), own.field);
        // Keeps the last two characters: "2024" has 4, so 2 are erased and "24" stays. A text of
        // two or fewer is kept whole.
        if (own.format == TokenFormat::ClientYear && text.size() > 2) text.erase(0, text.size() - 2);
        values->emplace_back(own.name, std::move(text));
    }
    return values;
}

} // namespace

// Makes the lookup that fills the tokens of one return. The common values and the client's columns
// are read now, the form's own columns when a token is asked for, so the fill must be made anew
// for each return and used while the table stands on it.
TokenValues ReturnRecordTokens(const ReturnTokenInputs& inputs) {
    auto common = std::make_shared<const CommonTokenValues>(RecordCommonValues(inputs));
    auto clientTokens = RecordClientTokens(inputs);
    // The references bind to the tables, form and program themselves, not to inputs, which is a
    // temporary in PrintReturnsStep; those objects must outlive the fill.
    return [&returns = inputs.Returns, &client = inputs.Module.Client(), &form = inputs.Form,
            &program = inputs.Program, common, clientTokens](std::string_view token) -> std::optional<std::string> {
        for (const auto& [name, text] : *clientTokens)
            if (name == token) return text;
        for (const Token& own : form.printing.tokens) {
            if (own.name != token) continue;
            // For a Common token own.field holds the name of the common value, which may differ
            // from the form's name for it.
            if (own.format == TokenFormat::Common) {
                if (own.field == "~RTIN")
                    if (std::optional<std::string> blank = AppliedForTinText(returns, common->TruncateTINs))
                        return blank;
                return CommonTokenValue(*common, own.field);
            }
            // A recipient's TIN the copy may print truncated.
            if (own.format == TokenFormat::CopyTin && common->TruncateTINs)
                return datamodel::TruncateTIN(own.text, ReturnText(returns, own.field));
        }
        // The form's answer wins over a common token of the same name even when it is empty;
        // std::nullopt alone goes on to the lookup below.
        if (std::optional<std::string> own = ReturnOwnTokenValue(returns, client, form, program, token)) return own;
        return CommonTokenValue(*common, token);
    };
}

// Builds a planned copy from the form's entry for the box. The sheet is copied, so switching it to
// two images for the instructions leaves the form's entry as it is.
ReturnPrintCopy DescribedCopy(const FormDescription& form, GdiBox box, std::string label,
                              std::optional<GdiBox> instructions) {
    const GdiFormCopies& copies = GdiCopiesOf(form);
    const GdiCopyEntry& entry = GdiEntryOf(copies, box);
    ReturnPrintCopy copy{.Label = std::move(label), .Sheet = entry.Sheet, .Overlays = EntryOverlays(entry)};
    if (instructions) {
        const GdiCopyEntry& pages = GdiEntryOf(copies, *instructions);
        // An instructions entry without images changes nothing. Otherwise its text is added as one
        // id, not split as in EntryOverlays, so it must name a single image.
        if (!platform::TrimView(pages.Overlays).empty()) {
            copy.Overlays.push_back(datamodel::DropTrailingBar(pages.Overlays));
            copy.Sheet.images = SheetImages::Two;
        }
    }
    return copy;
}

// next_ is the index of the first copy not yet printed. With 3 copies and next_ at 1 the answer is
// 2; the min keeps the unsigned difference from wrapping below zero.
int32_t PlannedPrintChoices::CountCheckedCopies() const {
    return static_cast<int32_t>(plan_.Copies.size() - std::min(next_, plan_.Copies.size()));
}

// Selects the copy at next_ without moving next_, so a second call before UncheckPrintedCopy gives
// the same copy again. The caller must check CountCheckedCopies first, as a plan with nothing left
// raises std::logic_error.
void PlannedPrintChoices::PrepareNextCopy() {
    if (next_ >= plan_.Copies.size()) throw std::logic_error("no copy left to print");
    current_ = next_;
    prepared_ = true;
}

// Counts from current_, so calling it twice for one copy advances once. Before the first
// PrepareNextCopy it does nothing, and Current still gives the printed copy afterwards.
void PlannedPrintChoices::UncheckPrintedCopy() {
    if (prepared_) next_ = current_ + 1;
}

const ReturnPrintCopy& PlannedPrintChoices::Current() const {
    if (!prepared_) throw std::logic_error("no copy prepared");
    return plan_.Copies[current_];
}

bool PlannedPrintChoices::IsRecordSelected(int32_t counter) const {
    return plan_.SingleRecordCounter <= 0 || plan_.SingleRecordCounter == counter;
}

// Once the plan's function has answered true, a later false does not take the cancel back. The
// function may be empty.
void PlannedPrintChoices::Poll() {
    if (plan_.Cancelled && plan_.Cancelled()) cancelled_ = true;
}

void PlannedPrintChoices::StepMeter() {
    if (plan_.ReturnWalked) plan_.ReturnWalked();
}

// Prints the planned copies without a form window, by building the services and source the job
// loop needs and running PrintReturns over the plan. The answer lists the files in the order the
// jobs reported them; an exception passes on and no list comes back.
std::vector<std::string> PrintReturnsStep(ReturnPrintInputs& inputs) {
    datamodel::TQLDM& module = inputs.Module;
    // Must come before the run, since RecordCommonValues copies five lines from the first block
    // and four from the second.
    module.GetFilerAddress40(module.PrintBlocks().FilerAddress, true);
    module.GetFilerAddress40(module.PrintBlocks().FilerAddress4, false);
    TaxChildFields fields;
    platform::print::Printer& printer = inputs.Printer;
    // Read from the printer as it is now, so it must be selected and set up before the call.
    fields.PixelsPerInchX = printer.DotsPerInchX();
    fields.PixelsPerInchY = printer.DotsPerInchY();
    fields.PhysicalOffsetX = printer.PhysicalOffsetX();
    fields.PhysicalOffsetY = printer.PhysicalOffsetY();
    std::vector<std::string> files;
    // A LoadImage from the caller takes precedence over the module's overlays. The lambdas hold
    // module and files by reference; both outlive the run below.
    const FormPrintJobServices services{
        .Dialogs = inputs.Dialogs,
        .Program = inputs.Program,
        .MainWindow = inputs.MainWindow,
        .Printer = printer,
        .LoadImage = inputs.LoadImage ? inputs.LoadImage
                                      : FormImageLoader([&module](std::string_view id, platform::print::TMetafile& image) {
                                            return module.LoadFormOverlay(id, image);
                                        }),
        .JobPrinted = [&files](const std::string& file) { files.push_back(file); },
    };
    // RecordTokens makes a fresh fill at each call, with the truncation and id choices given at
    // that moment.
    FormPrintSource source{
        .Returns = inputs.Returns,
        .Fields = fields,
        .Caption = inputs.Caption,
        .Layout = FormSheetLayoutOf(inputs.Form),
        .Roles = inputs.Form.roles,
        .RecordTokens =
            [&inputs](const ReturnPrintChoices& choices) {
                return ReturnRecordTokens(ReturnTokenInputs{.Returns = inputs.Returns,
                                                            .Form = inputs.Form,
                                                            .FormName = inputs.FormName,
                                                            .Module = inputs.Module,
                                                            .Program = inputs.Program,
                                                            .TruncateTINs = choices.TruncateTINs(),
                                                            .IncludeId = choices.SequenceChecked()});
            },
        .DrawPreprinted = {},
        .PrintTransmittal = {},
        .SetWindowPrinting = {},
        .Pdf = nullptr,
        .Warning = inputs.Warning,
    };
    // A form whose returns print pages by their detail rows: its pages, and
    // its printer of the run, as in the window (without one).
    std::unique_ptr<DetailReturnPrinter> detail;
    if (inputs.Form.printing.detailPages != nullptr && inputs.Form.hooks != nullptr) {
        detail = inputs.Form.hooks->DetailPrinter(DetailPrintContext{.Returns = inputs.Returns,
                                                                     .Form = inputs.Form,
                                                                     .Module = module,
                                                                     .Program = inputs.Program,
                                                                     .Dialogs = inputs.Dialogs,
                                                                     .MainWindow = inputs.MainWindow,
                                                                     .Caption = inputs.Caption,
                                                                     .Window = nullptr});
        source.DetailPages = inputs.Form.printing.detailPages;
        // source gets a bare pointer, so detail is declared outside this block and owns the
        // printer until PrintReturns is done.
        source.Detail = detail.get();
    }
    PlannedPrintChoices choices(inputs.Plan);
    PrintReturns(choices, services, source);
    return files;
}

} // namespace formkit
