// File > Import > RIRIDE File... of a form window (see riride_import.h):
// the records of an IRS FIRE file, the counting pass, the options dialog
// and the import pass in one transaction.
#include "formkit/files/riride_import.h"
#include "formkit/files/riride_import_step.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/reference_lists.h"
#include "datamodel/text_routines.h"
#include "efile/fire_writer.h"
#include "engine/access/table.h"
#include "formkit/efile/efile_return_walk.h"
#include "formkit/description/form_description.h"
#include "formkit/window/form_host.h"
#include "formkit/files/import_amounts.h"
#include "formkit/files/import_option_prompts.h"
#include "formkit/files/import_run.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_entry.h"
#include "formkit/window/tax_child_frame.h"
#include "formkit/files/text_import.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/long_operation.h"
#include "quillory/tax_year.h"

#include <QLabel>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace formkit {
namespace riride_import {
namespace {

// The payment amounts start at 55, twelve characters per amount code.
constexpr int kFirstAmountAt = 55;
constexpr int kAmountWidth = 12;
constexpr int kStateTaxAt = 723;
constexpr int kLocalTaxAt = 735;
constexpr int kCfsfCodeAt = 747;
constexpr int kDateWidth = 8;

// Positions `from` to `to` (1-based, inclusive) of a prepared record.
std::string Field(std::string_view record, int from, int to) {
    return datamodel::CopyMid(record, from, to - from + 1);
}
// Field(record, from, to) trimmed, made from the trimmed characters only
// (a field beyond the record is all blanks: empty).
std::string Trimmed(std::string_view record, int from, int to) {
    if (from < 1 || to < from) return {};
    const std::size_t start = static_cast<std::size_t>(from) - 1;
    const std::size_t count = static_cast<std::size_t>(to - from) + 1;
    if (start > record.size() || count > record.size() - start) return {};
    return std::string(platform::TrimView(record.substr(start, count)));
}
// Whether the payee record of the payment year `paymentYear` carries
// `amount` under its code (its years fromYear..toYear, 0 no bound); a year
// that is no number fits none.
bool RirideYearFits(const FireAmount& amount, std::string_view paymentYear) {
    int year = 0;
    const auto [end, error] = std::from_chars(paymentYear.data(), paymentYear.data() + paymentYear.size(), year);
    if (error != std::errc() || end != paymentYear.data() + paymentYear.size()) return false;
    return (amount.fromYear == 0 || year >= amount.fromYear) && (amount.toYear == 0 || year <= amount.toYear);
}
char At(std::string_view record, int position) {
    return position >= 1 && static_cast<std::size_t>(position) <= record.size()
               ? record[static_cast<std::size_t>(position) - 1]
               : ' ';
}

// The date "YYYYMMDD" at `from`; 0 for blanks (the writer leaves a return
// without a date blank there). Anything else that is no date raises
// platform::EConvertError, which rolls the import back.
platform::TDateTime DateAt(std::string_view record, int from) {
    const std::string text = Field(record, from, from + kDateWidth - 1);
    if (datamodel::TrimStr(text).empty()) return 0;
    int year = 0, month = 0, day = 0;
    const char* begin = text.data();
    platform::TDateTime date = 0;
    if (std::from_chars(begin, begin + 4, year).ptr != begin + 4 ||
        std::from_chars(begin + 4, begin + 6, month).ptr != begin + 6 ||
        std::from_chars(begin + 6, begin + 8, day).ptr != begin + 8 ||
        !platform::TryEncodeDate(year, month, day, date))
        throw platform::EConvertError(platform::Format(kRirideBadDate, text));
    return date;
}

// The zero-filled number at `from`, `width` long; std::nullopt when it is
// none.
std::optional<int64_t> NumberAt(std::string_view record, int from, int width) {
    const std::string text = Trimmed(record, from, from + width - 1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
int64_t CountAt(std::string_view record, int from, int width) { return NumberAt(record, from, width).value_or(0); }

// The money fields of one prepared payee record, record `number` of its
// file: whole cents, digits only, a "-" first where the type of return
// takes negative amounts (ImportFixedCents refuses anything else, naming
// the record and the column).
struct MoneyFields {
    std::string_view record;
    uint32_t number = 0;
    ImportFieldSign sign = ImportFieldSign::Unsigned;
    platform::Currency Cents(int from, int width) const {
        return ImportFixedCents(record, width, sign,
                                {.Line = number, .Column = static_cast<uint32_t>(from), .LineWord = "record"});
    }
};

// Reads the form's own field `field` of a prepared record into `payee`:
// an indicator's columns set as its character names them (all clear for
// a character no choice has), a text trimmed, an amount from `money`.
void ReadField(std::string_view record, const FireField& field, RiridePayee& payee, const MoneyFields& money) {
    const int from = field.at;
    const int to = field.at + field.width - 1;
    switch (field.kind) {
    case FireFieldKind::Text:
        payee.Texts.push_back({field.columns[0], field.untrimmed ? Field(record, from, to) : Trimmed(record, from, to)});
        break;
    case FireFieldKind::Date:
        payee.Dates.push_back({field.columns[0], DateAt(record, from)});
        break;
    case FireFieldKind::Count:
        if (field.numberOnly && !NumberAt(record, from, field.width)) break;
        if (field.refusesText && !NumberAt(record, from, field.width) && !Trimmed(record, from, to).empty())
            throw platform::EConvertError(platform::Format(kRirideBadCount, Field(record, from, to)));
        payee.Counts.push_back({field.columns[0], CountAt(record, from, field.width)});
        break;
    case FireFieldKind::Amount:
        payee.Amounts.push_back({field.columns[0], money.Cents(from, field.width)});
        break;
    case FireFieldKind::Indicator: {
        const char written = At(record, from);
        uint8_t set = 0;
        bool named = false;
        for (const FireChoice& choice : field.choices)
            if (choice.character == written) {
                set = choice.columnsSet;
                named = true;
            }
        if (!named && written != ' ') set = field.otherCharacterSets;
        for (std::size_t i = 0; i < field.columns.size(); ++i)
            if (!field.columns[i].empty()) payee.Flags.push_back({field.columns[i], (set & (1u << i)) != 0});
        break;
    }
    }
}

std::string FolderOf(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// The column `name` of the current row as stored (not trimmed: a payer
// record's TIN is compared character for character).
std::string StoredText(const platform::TDataSet& dataSet, std::string_view name) {
    const platform::TField* field = dataSet.FindField(name);
    return field != nullptr ? field->AsString() : std::string();
}

// Step 1; empty when cancelled.
std::string ChooseFile(TTaxChild& window) {
    datamodel::ProgramValues& program = window.Services().Program;
    platform::ui::FileRequest request;
    request.Title = platform::Format(kRirideOpenTitle, program.ActiveClientID);
    // The folder of the last import; before one (or when it is gone), the
    // folder the e-file runs write the RIRIDE file to.
    std::error_code error;
    request.Folder = !program.PrefRIRIDEDirectory.empty() &&
                             std::filesystem::is_directory(program.PrefRIRIDEDirectory, error)
                         ? program.PrefRIRIDEDirectory
                         : program.IrsFolder;
    request.Filter = std::string(kTextImportOpenFilter);
    request.FilterIndex = kRirideOpenFilterIndex;
    request.FileMustExist = true;
    const std::optional<std::string> chosen = window.Services().Desktop.dialogs.AskOpenFile(request);
    if (!chosen || chosen->empty()) return {};
    program.PrefRIRIDEDirectory = FolderOf(*chosen);
    return *chosen;
}

} // namespace
} // namespace riride_import

bool RirideRecordSplitter::Fill(std::string_view& input) {
    if (record_.capacity() < kRirideRecordLength + 2) record_.reserve(kRirideRecordLength + 2);
    while (!input.empty()) {
        if (full_) {
            // A line end right after a full record is the record's own.
            const char next = input.front();
            if (next == '\n' || (next == '\r' && record_.back() != '\r')) {
                record_.push_back(next);
                input.remove_prefix(1);
                if (next == '\n') return true;
                continue;
            }
            return true;
        }
        const std::string_view piece = input.substr(0, kRirideRecordLength - record_.size());
        const std::size_t lf = piece.find('\n');
        if (lf == std::string_view::npos) {
            record_.append(piece);
            input.remove_prefix(piece.size());
            full_ = record_.size() >= kRirideRecordLength;
            continue;
        }
        record_.append(piece.substr(0, lf + 1));
        input.remove_prefix(lf + 1);
        // A blank line is no record.
        if (record_ == "\n" || record_ == "\r\n") {
            record_.clear();
            continue;
        }
        return true;
    }
    return false;
}

std::string RirideRecordSplitter::Take() {
    full_ = false;
    return std::exchange(record_, std::string());
}

void RirideRecordSplitter::Take(std::string& record) {
    full_ = false;
    record.swap(record_);
    record_.clear();
}

std::vector<std::string> SplitRirideRecords(std::string_view bytes) {
    std::vector<std::string> records;
    records.reserve(bytes.size() / kRirideRecordLength + 1);
    RirideRecordSplitter splitter;
    while (splitter.Fill(bytes)) records.push_back(splitter.Take());
    if (!splitter.Empty()) records.push_back(splitter.Take());
    return records;
}

RirideRecordKind RirideRecordKindOf(std::string_view record) {
    if (record.size() <= kRirideShortestRecord) return RirideRecordKind::Skipped;
    if (record.front() == 'A') return RirideRecordKind::Payer;
    if (record.front() == 'B') return RirideRecordKind::Payee;
    return RirideRecordKind::Skipped;
}

bool IsRirideFilerPayer(std::string_view record, const RirideFiler& filer) {
    using riride_import::Field;
    const std::string year = Field(record, 2, 5);
    if (year != quillory::kTaxYear && year != quillory::kPriorTaxYear) return false;
    if (Field(record, 12, 20) != filer.Tin) return false;
    return riride_import::Trimmed(record, 26, 27) == filer.ReturnTypeCode;
}

bool RirideFilerRecords::IsFilerPayee(std::string_view record) {
    switch (RirideRecordKindOf(record)) {
    case RirideRecordKind::Payer:
        open_ = IsRirideFilerPayer(record, filer_);
        if (open_) ++counts_.Payers;
        return false;
    case RirideRecordKind::Payee:
        if (open_) ++counts_.Payees;
        return open_;
    case RirideRecordKind::Skipped: break;
    }
    return false;
}

std::string RirideCfspState(std::string_view code) {
    for (const datamodel::BuiltInStateRow& row : datamodel::BuiltInStates)
        if (!row.CFSP.empty() && row.CFSP == code) return std::string(row.Id);
    return {};
}

RiridePayee ReadRiridePayee(std::string_view raw, const FormDescription& form, bool includeAmounts,
                            uint32_t recordNumber) {
    using riride_import::At;
    using riride_import::Trimmed;
    if (raw.ends_with('\n')) raw.remove_suffix(1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    const std::string record = datamodel::PadRight(static_cast<int>(kRirideRecordLength), raw);
    const riride_import::MoneyFields money{record, recordNumber,
                                           efile::FireTypeAllowsNegative(form.returnTypeCode)
                                               ? ImportFieldSign::MinusFirst
                                               : ImportFieldSign::Unsigned};
    RiridePayee payee;
    payee.Foreign = At(record, 287) == '1';
    switch (At(record, 11)) {
    case '1': payee.TINType = "EIN"; break;
    case '2': payee.TINType = "SSN"; break;
    default: break;
    }
    payee.TIN = riride_import::Field(record, 12, 20);
    if (datamodel::TrimStr(payee.TIN).empty()) {
        payee.TIN.clear();
        payee.TINType = "N/A";
    }
    payee.Name1 = Trimmed(record, 288, 327);
    payee.Name2 = Trimmed(record, 328, 367);
    payee.NameControl = Trimmed(record, 7, 10);
    payee.Street = Trimmed(record, 368, 407);
    payee.Street2 = Trimmed(record, 408, 447);
    if (payee.Foreign) {
        payee.Street3 = Trimmed(record, 448, 487);
    } else {
        payee.City = Trimmed(record, 448, 472);
        payee.State = Trimmed(record, 488, 489);
        payee.Zip = Trimmed(record, 490, 494);
        payee.ZipExt = Trimmed(record, 495, 498);
    }
    payee.Account = Trimmed(record, 21, 40);
    if (const std::string code = Trimmed(record, riride_import::kCfsfCodeAt, riride_import::kCfsfCodeAt + 1);
        !code.empty()) {
        if (std::string state = RirideCfspState(code); !state.empty()) payee.CFSP = std::move(state);
    }
    for (const FireField& field : form.efile.fireFields) {
        // The filer's own fields are the client's settings, not the payee's.
        if (field.ofClient) continue;
        if (!includeAmounts && (field.withAmounts || field.kind == FireFieldKind::Amount)) continue;
        if (field.when == FireWhen::Domestic && payee.Foreign) continue;
        if (field.when == FireWhen::Foreign && !payee.Foreign) continue;
        riride_import::ReadField(record, field, payee, money);
    }
    if (includeAmounts) {
        // An amount of the recent years only from a record of those years.
        const std::string paymentYear = riride_import::Field(record, 2, 5);
        const bool recentYear = paymentYear == quillory::kTaxYear || paymentYear == quillory::kPriorTaxYear;
        for (const FireAmount& amount : form.efile.fireAmounts) {
            const std::size_t slot = FireAmountSlot(amount.code);
            if (slot == 0 || (amount.recentYearsOnly && !recentYear)) continue;
            if (amount.byRecordYear && !riride_import::RirideYearFits(amount, paymentYear)) continue;
            const int at = riride_import::kFirstAmountAt + riride_import::kAmountWidth * static_cast<int>(slot - 1);
            payee.Amounts.push_back({amount.field, money.Cents(at, riride_import::kAmountWidth)});
        }
        const StateLineColumns firstLine = RirideStateLine(form);
        if (!firstLine.withheld.empty())
            payee.Amounts.push_back(
                {firstLine.withheld, money.Cents(riride_import::kStateTaxAt, riride_import::kAmountWidth)});
        if (!firstLine.localTax.empty())
            payee.Amounts.push_back(
                {firstLine.localTax, money.Cents(riride_import::kLocalTaxAt, riride_import::kAmountWidth)});
    }
    return payee;
}

namespace riride_import {
namespace {

void Run(TTaxChild& window) {
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    FormHost& main = services.MainWindow;
    // 1.
    const std::string fileName = ChooseFile(window);
    if (fileName.empty()) return;
    const RirideFiler filer{StoredText(services.DataModule.Client(), "TIN"),
                            std::string(window.Description().returnTypeCode)};
    // 2. The file is opened before anything of the window changes.
    RirideRecordFile file(fileName);
    const int32_t parts = static_cast<int32_t>(file.Size() / static_cast<int64_t>(kRirideRecordLength));
    // 5 on every way out: the window as the user left it.
    const ImportWindowRestore restore(window,
                                      ImportRestoreOptions{.KeepCurrentReturn = true, .PointAtStatePane = true});
    RirideCounts counts;
    {
        WaitCursor wait;
        window.StartMainMeter(parts);
        main.AnnounceLongOperation(kRirideReadingTitle, fileName, kRirideReadingThreshold, parts);
        counts = CountRirideReturns(file, filer, [&window] { window.StepMainMeter(); });
    }
    main.HideBalloon();
    if (counts.Payers == 0 || counts.Payees == 0)
        datamodel::ErrorAbortFmt(dialogs, kRirideNoReturns, fileName, window.FormName());
    // 3.
    main.ClearStatusMessage();
    main.HideMeter();
    const std::optional<bool> includeAmounts =
        AskElectronicImportOptions(window, ElectronicImportFile::Fire, fileName, counts.Payers, counts.Payees);
    if (!includeAmounts) return;
    // 4.
    WaitCursor wait;
    const int32_t payees = static_cast<int32_t>(counts.Payees);
    main.AnnounceLongOperation(kRirideImportingTitle, fileName, kRirideImportingThreshold, payees);
    // The pass shows its progress with Cancel and holds the rest of the
    // program's input. A cancelled import stores none of the file: every
    // return is posted inside the run's one transaction, which leaving
    // without Commit rolls back, so the table never holds part of a file
    // that a second import could not tell from the rest.
    platform::ui::LongOperation progress(main.DialogParent(), window.Services().Desktop.clock,
                                         window.Services().Desktop.dialogs, kRirideImportingTitle, fileName);
    int64_t imported = 0;
    ImportRun run(window);
    StoreRirideReturns(file, RirideImportInputs{.Returns = window.ReturnTable(),
                                                .Form = window.Description(),
                                                .Filer = filer,
                                                .IncludeAmounts = *includeAmounts,
                                                .Posted =
                                                    [&window, &progress, &imported, payees] {
                                                        window.ShowReturnCountEvery(kRirideReturnCountInterval,
                                                                                    window.RecordCount());
                                                        if (!progress.Step(++imported, payees))
                                                            throw platform::EAbort();
                                                    },
                                                .ClientState = StoredText(services.DataModule.Client(), "State")});
    // The commit writes the whole file's returns at once: it runs aside,
    // the window answering meanwhile, and cannot be cancelled half way.
    progress.RunAside([&run] { run.Commit(); });
}

} // namespace
} // namespace riride_import

void ImportRirideFile(TTaxChild& window) { riride_import::Run(window); }

} // namespace formkit
