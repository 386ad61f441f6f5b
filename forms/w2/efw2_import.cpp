// The W-2 window's import of an SSA wage file (see efw2_import.h).
#include "forms/w2/efw2_import.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/reference_lists.h"
#include "datamodel/text_routines.h"
#include "efile/efw2_record_reader.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/files/import_amounts.h"
#include "formkit/files/import_option_prompts.h"
#include "formkit/files/import_run.h"
#include "formkit/files/import_value_check.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/field.h"
#include "platform/files/file_stream.h"
#include "platform/widgets/long_operation.h"
#include "shell/warning_log_window.h"
#include "quillory/tax_year.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {
namespace {

using platform::Currency;

constexpr std::size_t kEfw2ImportBlock = 64 * 1024;
constexpr std::string_view kEfw2ImportNoReturns =
    "File specification\r\r%s\r\rdoes not contain any %s returns for this filer";
constexpr std::string_view kEfw2ImportReadingTitle = "Reading...Do NOT Interrupt";
constexpr std::string_view kEfw2ImportImportingTitle = "Importing...";
constexpr int32_t kEfw2ImportReadingThreshold = 500;
constexpr int32_t kEfw2ImportImportingThreshold = 200;
constexpr std::string_view kEfw2ImportEmployee = "%s %s (SSN %s): ";
constexpr std::string_view kEfw2ImportDroppedBox12 =
    "box 12 code %s amount %s not imported: all four box 12 lines are taken";
constexpr std::string_view kEfw2ImportDroppedState = "state %s not imported: both state lines are taken";

// The trimmed text at the 1-based positions `from` to `to`.
std::string Efw2Text(std::string_view record, int from, int to) {
    return datamodel::TrimStr(datamodel::CopyMid(record, from, to - from + 1));
}
// The money field at `from` of record `number` (from 1): eleven digits of
// whole cents, or blanks (0); anything else refused naming the record and
// the column (ImportFixedCents).
constexpr int kEfw2AmountWidth = 11;
constexpr std::string_view kEfw2RecordWord = "record";
Currency Efw2Amount(std::string_view record, uint32_t number, int from) {
    return ImportFixedCents(record, kEfw2AmountWidth, ImportFieldSign::Unsigned,
                            {.Line = number, .Column = static_cast<uint32_t>(from), .LineWord = kEfw2RecordWord});
}

// Reads a file's 512-character records in turn.
class Efw2ImportFile {
public:
    explicit Efw2ImportFile(const std::string& fileName)
        : stream_(fileName, platform::fmOpenRead | platform::fmShareDenyNone), block_(kEfw2ImportBlock) {}

    int64_t Size() { return stream_.GetSize(); }
    bool Next(std::string& record) {
        while (true) {
            std::string_view rest(block_.data() + begin_, end_ - begin_);
            const bool complete = reader_.Fill(rest);
            begin_ = end_ - rest.size();
            if (complete) {
                record = reader_.Take();
                return true;
            }
            if (atEnd_) return false;
            const int32_t read = stream_.Read(block_.data(), static_cast<int32_t>(block_.size()));
            begin_ = 0;
            end_ = read > 0 ? static_cast<std::size_t>(read) : 0;
            atEnd_ = read <= 0;
        }
    }

private:
    platform::TFileStream stream_;
    std::vector<char> block_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    efile::Efw2RecordReader reader_;
};

void SetText(platform::TDataSet& row, std::string_view name, const std::string& value) {
    if (platform::TField* field = row.FindField(name)) field->SetAsString(value);
}
void SetAmount(platform::TDataSet& row, std::string_view name, Currency value) {
    if (platform::TField* field = row.FindField(name)) field->SetAsCurrency(value.Scaled());
}
void SetFlag(platform::TDataSet& row, std::string_view name, bool value) {
    if (platform::TField* field = row.FindField(name)) field->SetAsBoolean(value);
}
std::string RowText(const platform::TDataSet& row, std::string_view name) {
    const platform::TField* field = row.FindField(name);
    return field != nullptr ? datamodel::TrimStr(field->AsString()) : std::string();
}

std::string AmountText(Currency amount) {
    return platform::Format("%.2f", static_cast<double>(amount.Scaled()) / 10000.0);
}

// The W-2 being filled: the import's routines on its row.
class Efw2ImportedW2 {
public:
    Efw2ImportedW2(platform::TDataSet& row, const Efw2ImportInputs& inputs) : row_(row), inputs_(inputs) {}

    // The amount into the first free box 12 line; a fifth is dropped with a
    // warning line. Nothing for an amount of 0 or less.
    void PutBox12Amount(std::string_view code, Currency amount) {
        if (amount.Scaled() <= 0) return;
        for (int line = 1; line <= 4; ++line) {
            const std::string n = std::to_string(line);
            if (!RowText(row_, "B12Code" + n).empty()) continue;
            SetText(row_, "B12Code" + n, std::string(code));
            SetAmount(row_, "B12Amt" + n, amount);
            return;
        }
        Warn(platform::Format(kEfw2ImportDroppedBox12, code, AmountText(amount)));
    }
    // The text into the first free box 14 line; false when it is blank or
    // all four are taken.
    bool PutBox14Line(const std::string& text) {
        if (datamodel::TrimStr(text).empty()) return false;
        for (int line = 1; line <= 4; ++line) {
            const std::string name = "B14Line" + std::to_string(line);
            if (!RowText(row_, name).empty()) continue;
            SetText(row_, name, text);
            return true;
        }
        return false;
    }
    // A line of the warning log about this W-2.
    void Warn(std::string_view what) const {
        if (!inputs_.Warn) return;
        inputs_.Warn(platform::Format(kEfw2ImportEmployee, RowText(row_, "FirstName"), RowText(row_, "LastName"),
                                      RowText(row_, "TIN")) +
                     std::string(what));
    }

private:
    platform::TDataSet& row_;
    const Efw2ImportInputs& inputs_;
};

// The box 12 amounts of an RW record, in the order the import takes them.
struct Efw2ImportBox12At {
    std::string_view Code;
    int At;
};
constexpr Efw2ImportBox12At kEfw2RwBox12[] = {
    {"D", 287}, {"E", 298}, {"F", 309}, {"G", 320}, {"H", 331}, {"W", 364}, {"Q", 386}, {"C", 408},
    {"V", 419}, {"Y", 430}, {"AA", 441}, {"BB", 452}, {"DD", 463}, {"FF", 474},
};
constexpr Efw2ImportBox12At kEfw2RoBox12[] = {
    {"R", 34}, {"S", 45}, {"T", 56}, {"M", 67}, {"N", 78}, {"Z", 89}, {"EE", 111}, {"GG", 122}, {"HH", 133}, {"II", 144},
};

void StoreEmployee(platform::TDataSet& row, std::string_view record, uint32_t number, const Efw2ImportInputs& inputs) {
    const std::string tin = Efw2Text(record, 3, 11);
    SetText(row, "TIN", tin == "000000000" ? std::string() : tin);
    SetText(row, "FirstName", Efw2Text(record, 12, 26));
    SetText(row, "MiddleInitial", Efw2Text(record, 27, 27));
    SetText(row, "LastName", Efw2Text(record, 42, 61));
    SetText(row, "Suffix", Efw2Text(record, 62, 65));
    SetText(row, "Street2", Efw2Text(record, 66, 87));
    SetText(row, "Street", Efw2Text(record, 88, 109));
    SetText(row, "City", Efw2Text(record, 110, 131));
    SetText(row, "State", Efw2Text(record, 132, 133));
    SetText(row, "Zip", Efw2Text(record, 134, 138));
    SetText(row, "ZipExt", Efw2Text(record, 139, 142));
    SetText(row, "ForeignState", Efw2Text(record, 148, 170));
    SetText(row, "ForeignPostalCode", Efw2Text(record, 171, 185));
    const std::string country = Efw2Text(record, 186, 187);
    SetText(row, "CountryCode", country);
    SetFlag(row, "Foreign", !country.empty());
    SetText(row, "State1", std::string());
    SetText(row, "Control", Efw2Text(record, 490, 499));
    if (!inputs.IncludeAmounts) return;
    constexpr std::pair<std::string_view, int> kAmounts[] = {
        {"Wages", 188}, {"Federal", 199}, {"SSWages", 210}, {"SSTax", 221},   {"MDWages", 232},
        {"MDTax", 243}, {"SSTips", 254},  {"DepCare", 276}, {"Nonqual", 353}, {"NonqualNot457", 375},
    };
    for (const auto& [name, at] : kAmounts) SetAmount(row, name, Efw2Amount(record, number, at));
    Efw2ImportedW2 w2(row, inputs);
    for (const Efw2ImportBox12At& box : kEfw2RwBox12) w2.PutBox12Amount(box.Code, Efw2Amount(record, number, box.At));
    SetFlag(row, "StatutoryEmployee", datamodel::CopyMid(record, 486, 1) == "1");
    SetFlag(row, "RetirementPlan", datamodel::CopyMid(record, 488, 1) == "1");
    SetFlag(row, "ThirdPartySickPay", datamodel::CopyMid(record, 489, 1) == "1");
}

// `amount` × `part` / 0.0765, rounded to 1/10000 of a dollar (halves away
// from zero). The share is below the amount (`part` < 765), and so is every
// step: the amount is split into its whole 765ths and the rest, and only
// the rest, below 765, is multiplied before the division.
Currency Efw2TipsShare(Currency amount, int64_t partPerTenThousand) {
    constexpr int64_t kWhole = 765;
    const int64_t scaled = amount.Scaled();
    const int64_t rest = scaled % kWhole * partPerTenThousand;
    const int64_t half = scaled >= 0 ? kWhole / 2 : -(kWhole / 2);
    return Currency::FromScaled(scaled / kWhole * partPerTenThousand + (rest + half) / kWhole);
}

void StoreOptional(platform::TDataSet& row, std::string_view record, uint32_t number, const Efw2ImportInputs& inputs) {
    Efw2ImportedW2 w2(row, inputs);
    SetAmount(row, "AllTips", Efw2Amount(record, number, 12));
    // The uncollected tax on tips split into its social security and
    // Medicare parts.
    const Currency tips = Efw2Amount(record, number, 23);
    w2.PutBox12Amount("A", Efw2TipsShare(tips, 620));
    w2.PutBox12Amount("B", Efw2TipsShare(tips, 145));
    for (const Efw2ImportBox12At& box : kEfw2RoBox12)
        w2.PutBox12Amount(box.Code, Efw2Amount(record, number, box.At));
    const std::string& jurisdiction = inputs.TaxJurisdiction;
    if (jurisdiction == "V" || jurisdiction == "G" || jurisdiction == "S" || jurisdiction == "N") {
        SetAmount(row, "Wages", Efw2Amount(record, number, 363));
        SetAmount(row, "Federal", Efw2Amount(record, number, 374));
    } else if (jurisdiction == "P") {
        SetAmount(row, "Wages", Efw2Amount(record, number, 319));
        SetAmount(row, "Federal", Efw2Amount(record, number, 330));
    }
}

// The state of a FIPS code in the built-in state list; empty for none.
std::string Efw2StateOfFips(std::string_view code) {
    if (code.empty()) return {};
    for (const datamodel::BuiltInStateRow& row : datamodel::BuiltInStates)
        if (!row.FIPSCode.empty() && row.FIPSCode == code) return std::string(row.Id);
    return {};
}

// Posts the row, or cancels the edit when `changed` is false.
void PostIf(platform::TDataSet& row, bool changed) {
    if (changed)
        row.Post();
    else
        row.Cancel();
}

void StoreState(platform::TDataSet& row, std::string_view record, uint32_t number, const Efw2ImportInputs& inputs) {
    std::string state = Efw2StateOfFips(Efw2Text(record, 274, 275));
    if (state.empty()) state = Efw2StateOfFips(Efw2Text(record, 3, 4));
    if (state.empty()) return;
    Efw2ImportedW2 w2(row, inputs);
    // The paid family leave of Massachusetts and Oregon's transit tax go to
    // box 14; the places are money only in those states' records.
    if (const Currency leave = state == "MA" ? Efw2Amount(record, number, 371) : Currency(); leave.Scaled() > 0) {
        row.Edit();
        PostIf(row, w2.PutBox14Line("MAPFML" + platform::Format("%10.2f", leave.Scaled() / 10000.0)));
    }
    if (const Currency transit = state == "OR" ? Efw2Amount(record, number, 359) : Currency(); transit.Scaled() > 0) {
        row.Edit();
        PostIf(row, w2.PutBox14Line("ORSTT W/H" + platform::Format("%7.2f", transit.Scaled() / 10000.0)));
    }
    for (const std::string_view n : {"1", "2"}) {
        const std::string line(n);
        if (!RowText(row, "State" + line).empty()) continue;
        row.Edit();
        SetText(row, "State" + line, state);
        SetAmount(row, "State" + line + "Wages", Efw2Amount(record, number, 276));
        SetAmount(row, "State" + line + "Tax", Efw2Amount(record, number, 287));
        SetText(row, "Local" + line, Efw2Text(record, 298, 307));
        SetText(row, "Local" + line + "Type", Efw2Text(record, 308, 308));
        SetAmount(row, "Local" + line + "Wages", Efw2Amount(record, number, 309));
        SetAmount(row, "Local" + line + "Tax", Efw2Amount(record, number, 320));
        row.Post();
        return;
    }
    w2.Warn(platform::Format(kEfw2ImportDroppedState, state));
}

// A new W-2 from the table's start values, less what the window remembers
// of the last return typed: nothing of another employee stays on it.
void ClearRememberedDefaults(platform::TDataSet& row) {
    for (const std::string_view name : {"City", "State", "Zip", "ZipExt", "State1", "State2"})
        SetText(row, name, std::string());
}

} // namespace

bool IsEfw2FilerEmployer(std::string_view record, const Efw2ImportFiler& filer) {
    const std::string year = datamodel::CopyMid(record, 3, 4);
    if (year != quillory::kTaxYear && year != quillory::kPriorTaxYear) return false;
    const std::string ein = datamodel::CopyMid(record, 8, 9);
    const bool agent = !datamodel::TrimStr(datamodel::CopyMid(record, 7, 1)).empty();
    const std::string& wanted = agent ? filer.AgentEin : filer.Tin;
    return !datamodel::TrimStr(wanted).empty() && ein == datamodel::TrimStr(wanted);
}

Efw2ImportRecord Efw2ImportRecordOf(std::string_view record) {
    const std::string_view type = record.substr(0, 2);
    if (type == "RE") return Efw2ImportRecord::Employer;
    if (type == "RW") return Efw2ImportRecord::Employee;
    if (type == "RO") return Efw2ImportRecord::Optional;
    if (type == "RS") return Efw2ImportRecord::State;
    return Efw2ImportRecord::Other;
}

Efw2ImportRecord Efw2FilerBlocks::Next(std::string_view record) {
    const Efw2ImportRecord kind = Efw2ImportRecordOf(record);
    if (kind == Efw2ImportRecord::Employer) {
        open_ = IsEfw2FilerEmployer(record, filer_);
        if (!open_) return Efw2ImportRecord::Other;
        ++counts_.Employers;
        return kind;
    }
    if (!open_ || kind == Efw2ImportRecord::Other) return Efw2ImportRecord::Other;
    if (kind == Efw2ImportRecord::Employee) ++counts_.Employees;
    return kind;
}

Efw2ImportCounts CountEfw2Returns(const std::string& fileName, const Efw2ImportFiler& filer,
                                  const std::function<void()>& recordRead) {
    Efw2ImportFile file(fileName);
    Efw2FilerBlocks blocks(filer);
    std::string record;
    while (file.Next(record)) {
        blocks.Next(record);
        if (recordRead) recordRead();
    }
    return blocks.Counts();
}

int64_t StoreEfw2Returns(const std::string& fileName, const Efw2ImportInputs& inputs) {
    zod::TZODTable& returns = inputs.Returns;
    returns.SetIndexName("IX_DEFAULT");
    Efw2ImportFile file(fileName);
    Efw2FilerBlocks blocks(inputs.Filer);
    int64_t stored = 0;
    std::string record;
    uint32_t number = 0;
    while (file.Next(record)) {
        ++number;
        const auto check = [&] { CheckImportedValues(inputs.Form, returns, "Record " + std::to_string(number)); };
        switch (blocks.Next(record)) {
        case Efw2ImportRecord::Employee:
            returns.Insert();
            ClearRememberedDefaults(returns);
            StoreEmployee(returns, record, number, inputs);
            check();
            returns.Post();
            ++stored;
            if (inputs.Posted) inputs.Posted();
            break;
        case Efw2ImportRecord::Optional:
            if (stored == 0) break;
            returns.Edit();
            if (inputs.IncludeAmounts) StoreOptional(returns, record, number, inputs);
            check();
            returns.Post();
            break;
        case Efw2ImportRecord::State:
            if (stored > 0 && inputs.IncludeAmounts) StoreState(returns, record, number, inputs);
            break;
        case Efw2ImportRecord::Employer:
        case Efw2ImportRecord::Other: break;
        }
    }
    return stored;
}

namespace {

std::string Efw2ImportFolderOf(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// Step 1; empty when cancelled.
std::string Efw2ImportChooseFile(TTaxChild& window) {
    datamodel::ProgramValues& program = window.Services().Program;
    platform::ui::FileRequest request;
    request.Title = platform::Format(kEfw2ImportOpenTitle, program.ActiveClientID);
    request.Folder = program.PrefImportFolder;
    request.Filter = std::string(kEfw2ImportFilter);
    request.FilterIndex = 1;
    request.FileMustExist = true;
    const std::optional<std::string> chosen = window.Services().Desktop.dialogs.AskOpenFile(request);
    if (!chosen || chosen->empty()) return {};
    program.PrefImportFolder = Efw2ImportFolderOf(*chosen);
    return *chosen;
}

} // namespace

void ImportW2ReportFile(TTaxChild& window) {
    const TaxChildServices& services = window.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    FormHost& main = services.MainWindow;
    // 1.
    const std::string fileName = Efw2ImportChooseFile(window);
    if (fileName.empty()) return;
    const zod::TZODTable& client = services.DataModule.Client();
    const Efw2ImportFiler filer{RowText(client, "TIN"), RowText(client, "MMREFAgentEIN")};
    // 2. The file is read before anything of the window changes.
    const int32_t parts =
        static_cast<int32_t>(Efw2ImportFile(fileName).Size() / static_cast<int64_t>(efile::kEfw2ReadRecordLength));
    // 5 on every way out: the window as the user left it.
    const ImportWindowRestore restore(window,
                                      ImportRestoreOptions{.KeepCurrentReturn = true, .PointAtStatePane = true});
    Efw2ImportCounts counts;
    {
        WaitCursor wait;
        window.StartMainMeter(parts);
        main.AnnounceLongOperation(kEfw2ImportReadingTitle, fileName, kEfw2ImportReadingThreshold, parts);
        counts = CountEfw2Returns(fileName, filer, [&window] { window.StepMainMeter(); });
    }
    main.HideBalloon();
    if (counts.Employers == 0 || counts.Employees == 0)
        datamodel::ErrorAbortFmt(dialogs, kEfw2ImportNoReturns, fileName, window.FormName());
    // 3.
    main.ClearStatusMessage();
    main.HideMeter();
    const std::optional<bool> includeAmounts = AskElectronicImportOptions(
        window, ElectronicImportFile::Efw2, fileName, counts.Employers, counts.Employees);
    if (!includeAmounts) return;
    // 4. Every W-2 is posted inside the run's one transaction: a failure or
    //    a cancel stores none of the file.
    WaitCursor wait;
    const int32_t employees = static_cast<int32_t>(counts.Employees);
    main.AnnounceLongOperation(kEfw2ImportImportingTitle, fileName, kEfw2ImportImportingThreshold, employees);
    platform::ui::LongOperation progress(main.DialogParent(), services.Desktop.clock, services.Desktop.dialogs,
                                         kEfw2ImportImportingTitle, fileName);
    shell::TfmErrorLog& log = window.ErrorLog();
    log.ClearAndClose();
    int64_t imported = 0;
    ImportRun run(window);
    StoreEfw2Returns(fileName, Efw2ImportInputs{.Returns = window.ReturnTable(),
                                                .Form = window.Description(),
                                                .Filer = filer,
                                                .IncludeAmounts = *includeAmounts,
                                                .TaxJurisdiction = RowText(client, "MMREFTaxCode"),
                                                .Warn = [&log](std::string_view line) { log.AddWarning(line); },
                                                .Posted =
                                                    [&window, &progress, &imported, employees] {
                                                        window.ShowReturnCountEvery(kEfw2ImportCountInterval,
                                                                                    window.RecordCount());
                                                        if (!progress.Step(++imported, employees))
                                                            throw platform::EAbort();
                                                    }});
    progress.RunAside([&run] { run.Commit(); });
    if (log.WarningCount() > 0) log.show();
}

} // namespace formkit
