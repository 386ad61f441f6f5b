// The FIRE file of a client's returns, written without a window (see
// fire_file_step.h).
#include "formkit/efile/fire_file_step.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "engine/access/table.h"
#include "formkit/efile/efile_return_walk.h"
#include "formkit/description/filer_state_number.h"
#include "formkit/description/form_description.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/efile/pa_csv_record.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// The Pennsylvania totals' kind of a type of return.
struct FireFilePaKind {
    std::string_view returnTypeCode;
    std::string_view kind;
};
// A type of return missing from this table gets an empty kind from FireFilePaKindOf; "NE", for
// one, gives "N".
constexpr FireFilePaKind kFireFilePaKinds[] = {{"A", "M"}, {"NE", "N"}, {"9", "R"}};
constexpr std::string_view kFireFilePennsylvania = "PA";
constexpr std::string_view kFireFileNoRecords = "There are no records to report";
constexpr std::string_view kFireFileNotFiled = "%s is not filed electronically by this program";

// Reads the leading digits after trimming: " 2023 " gives 2023 and "12A" gives 12. Empty text,
// text that starts with no number, or a number too large for int32_t leaves the initial 0, so a
// caller cannot tell these from a real zero.
int32_t FireFileNumber(std::string_view text) {
    const std::string_view trimmed = platform::TrimView(text);
    int32_t number = 0;
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
    return number;
}

std::string FireFileUpper(const platform::TDataSet& table, std::string_view field) {
    return platform::AnsiUpperCase(ReturnText(table, field));
}

// The answer is a view of the constant table's literals, so it stays valid after the call.
std::string_view FireFilePaKindOf(std::string_view returnTypeCode) {
    for (const FireFilePaKind& kind : kFireFilePaKinds)
        if (kind.returnTypeCode == returnTypeCode) return kind.kind;
    return {};
}

// The T record's values: the transmitter row and the user's choices.
void FillTransmitter(efile::TMagBase& writer, zod::TZODTable& transmitter, const FireFileChoices& choices) {
    // The table is opened only when it is closed, and it is left open. The values come from
    // whatever row the cursor stands on; no row is looked up here.
    if (!transmitter.Active()) transmitter.Open();
    writer.PaymentYear = choices.ReportingYear;
    writer.PriorYearData = choices.PriorYear;
    writer.TestFile = choices.TestFile;
    // The TIN, the zip code and the telephone number go in as stored, while names, addresses, the
    // e-mail address and the control code are put in upper case.
    writer.TransmitterTIN = ReturnText(transmitter, "TIN");
    writer.TransmitterControlCode = FireFileUpper(transmitter, "TCC");
    writer.TransmitterForeign = ReturnFlag(transmitter, "ForeignEntity");
    writer.TransmitterName = FireFileUpper(transmitter, "Name1");
    writer.TransmitterName2 = FireFileUpper(transmitter, "Name2");
    writer.CompanyName = FireFileUpper(transmitter, "CompanyName1");
    writer.CompanyName2 = FireFileUpper(transmitter, "CompanyName2");
    writer.CompanyAddress = FireFileUpper(transmitter, "CompanyAddress");
    writer.CompanyCity = FireFileUpper(transmitter, "CompanyCity");
    writer.CompanyState = FireFileUpper(transmitter, "CompanyState");
    writer.CompanyZip = ReturnText(transmitter, "CompanyZip");
    writer.ContactName = FireFileUpper(transmitter, "ContactName");
    writer.ContactPhone = ReturnText(transmitter, "ContactTelephone");
    writer.ContactEmail = FireFileUpper(transmitter, "ContactEmail");
}

// The A record's values: the client and its filer (the corporate set when
// the client says so).
void FillPayer(efile::TMagBase& writer, const zod::TZODTable& client, datamodel::TQLDM& module) {
    writer.PayerPaymentYear = ReturnText(client, "TaxYear");
    writer.CombinedFederalState = ReturnFlag(client, "CFSP");
    writer.PayerTIN = ReturnText(client, "TIN");
    writer.PayerNameControl = FireFileUpper(client, "NameControl");
    writer.LastFiling = ReturnFlag(client, "FinalReturn");
    writer.PayerForeign = module.GetFilerForeign();
    writer.PayerName1 = platform::AnsiUpperCase(module.GetFilerName1());
    writer.PayerName2 = platform::AnsiUpperCase(module.GetFilerName2());
    writer.TransferAgent = module.GetFilerTransferAgent();
    writer.PayerAddress = platform::AnsiUpperCase(module.GetFilerStreet1());
    writer.PayerForeignAddress = platform::AnsiUpperCase(module.GetFilerStreet3());
    writer.PayerCity = platform::AnsiUpperCase(module.GetFilerCity());
    writer.PayerState = platform::AnsiUpperCase(module.GetFilerState());
    // The two parts are trimmed and joined without a separator: "19104" and "1234" become
    // "191041234", and with an empty extension the zip code stands alone.
    writer.PayerZip = platform::TrimStr(module.GetFilerZip()) + platform::TrimStr(module.GetFilerZipExt());
    writer.PayerPhone = ReturnText(client, "TelephoneForQuestions");
}

// The payer columns of the Pennsylvania line (the account number is the
// writer's, set per line).
PaCsvPayer FillPaPayer(const zod::TZODTable& client) {
    // Unlike FillPayer, this reads the client row's own columns, not the module's filer values,
    // and leaves the case of the text as stored.
    PaCsvPayer payer;
    payer.Tin = ReturnText(client, "TIN");
    payer.TinType = ReturnText(client, "TINType");
    payer.TaxYear = ReturnText(client, "TaxYear");
    payer.Name1 = ReturnText(client, "Name1");
    payer.Street1 = ReturnText(client, "Street1");
    payer.Street2 = ReturnText(client, "Street2");
    payer.Street3 = ReturnText(client, "Street3");
    payer.City = ReturnText(client, "City");
    payer.State = ReturnText(client, "State");
    payer.Zip = ReturnText(client, "Zip");
    payer.Foreign = ReturnFlag(client, "Foreign");
    payer.ForeignState = ReturnText(client, "MMREFForeignState");
    payer.PostalCode = ReturnText(client, "MMREFPostalCode");
    payer.CountryCode = ReturnText(client, "MMREFCountryCode");
    return payer;
}

} // namespace

// A cursor of the run's own over one of the year database's state lists,
// its answers kept: the CF/SF codes (CFSPPS) and the FIPS codes (States).
// The shared tables' cursors, which the windows' look-ups use, stay put.
class FireFileRun::StateList {
public:
    // Both arguments are kept by reference or view, so the shared table and the column name must
    // outlive the list. Nothing is opened until the first question.
    StateList(const zod::TZODTable& shared, std::string_view column) : shared_(shared), column_(column) {}

    // The column's text for `state`; empty when the list has no such state.
    const std::string& Lookup(std::string_view state) { return Answer(state).text; }
    // Whether the list has a row for `state`.
    bool Found(std::string_view state) { return Answer(state).found; }

private:
    // The flag is kept apart from the text because a row whose column is blank must be told from a
    // state without a row; CfsfCode in Write answers the two differently.
    struct Answered {
        bool found = false;
        std::string text;
    };
    // Each state is searched for once, and a miss is remembered as well. Lookup hands out
    // references into the map, which stay valid as later answers are added because std::map does
    // not move its elements.
    const Answered& Answer(std::string_view state) {
        const std::string key(state);
        if (const auto found = answers_.find(key); found != answers_.end()) return found->second;
        // The private cursor opens the same table in the same session and database, read-only. It
        // is stored in the member only after Open has succeeded, so a failed opening leaves none
        // behind and the next question tries again.
        if (!cursor_) {
            auto cursor = std::make_unique<zod::TZODTable>();
            cursor->SetSessionName(shared_.GetSessionName());
            cursor->SetDatabaseName(shared_.GetDatabaseName());
            cursor->SetTableName(shared_.GetTableName());
            cursor->SetReadOnly(true);
            cursor->Open();
            cursor_ = std::move(cursor);
        }
        Answered answer;
        if (cursor_->Locate("Id", platform::Variant::FromString(key), {})) {
            answer.found = true;
            answer.text = platform::TrimStr(cursor_->FieldByName(column_).AsString());
        }
        return answers_.emplace(key, std::move(answer)).first->second;
    }

    const zod::TZODTable& shared_;
    std::string_view column_;
    std::unique_ptr<zod::TZODTable> cursor_;
    std::map<std::string, Answered> answers_;
};

EFireFileNotFiled::EFireFileNotFiled(std::string_view formName)
    : platform::Exception(platform::Format(kFireFileNotFiled, formName)) {}

// Refuses a form without FIRE amounts before making anything, then builds the lookups, the writer
// that uses them, and the writer's client values. No file is opened until Open.
FireFileRun::FireFileRun(FireFileInputs inputs) : inputs_(std::move(inputs)) {
    const FormDescription& form = inputs_.Form;
    if (form.efile.fireAmounts.empty()) throw EFireFileNotFiled(inputs_.FormName);
    datamodel::TQLDM& module = inputs_.Module;
    const zod::TZODTable& client = module.Client();
    // Choosing Pennsylvania is not enough: the form must also describe amounts or columns for the
    // CSV line. Otherwise the run writes the ordinary records, with EfileState still "PA".
    pennsylvania_ = inputs_.Choices.EfileState == kFireFilePennsylvania &&
                    (!form.efile.paCsvAmounts.empty() || !form.efile.paCsvColumns.empty());
    fips_ = std::make_unique<StateList>(module.States(), "FIPSCode");
    cfspCodes_ = std::make_unique<StateList>(module.CFSPPS(), "CFSP");
    // A copy is changed, so the services held in inputs_ keep their own FipsCode.
    efile::MagServices services = inputs_.Services;
    // The writer's service holds a bare pointer to the list, which fips_ owns. The destructor's
    // Close releases the writer before the members go, so the pointer does not outlive its list.
    // An unknown state and a blank code both end in the exception.
    services.FipsCode = [fips = fips_.get()](std::string_view state) {
        const std::string& code = fips->Lookup(state);
        if (code.empty()) throw platform::Exception("no FIPS code");
        return code;
    };
    made_ = FireFormWriter::Make(form.returnTypeCode, std::move(services));
    if (!made_) throw EFireFileNotFiled(inputs_.FormName);
    efile::TMagBase& writer = made_->Writer();
    const std::string clientTin = ReturnText(client, "TIN");
    writer.EfileState = inputs_.Choices.EfileState;
    writer.EfileFormName = inputs_.FormName;
    writer.ClientId = inputs_.ClientId;
    writer.ClientBEN = module.GetEmployerBEN();
    writer.ClientTIN = clientTin;
    writer.ClientTINType = ReturnText(client, "TINType");
    writer.ActiveClientName1 = ReturnText(client, "Name1");
    writer.ActiveClientTIN = clientTin;
    // Only the folder is handed over; the resulting name is read back from the writer.
    writer.SetFileName(inputs_.Choices.Folder);
    fileName_ = writer.FileName;
}

// Closes the writer when Open or Write has thrown; after an explicit Close it does nothing.
FireFileRun::~FireFileRun() { Close(); }

const std::string& FireFileRun::FileName() const { return fileName_; }

// Must not be called after Close, which releases the writer. FileName has no such limit, as it
// returns the run's own copy.
efile::TMagBase& FireFileRun::Writer() { return made_->Writer(); }

// A Pennsylvania run opens nothing here: its lines gather in memory and are saved at the end of
// Write.
void FireFileRun::Open() {
    if (!pennsylvania_) made_->Writer().Open();
    fileName_ = made_->Writer().FileName;
}

// Fills the writer, settles the combined filing flag, walks the returns and then closes the set of
// records or saves the Pennsylvania file. The flag must be final before the A record and the walk
// settings, since both come after it and the settings copy it.
void FireFileRun::Write() {
    const FormDescription& form = inputs_.Form;
    datamodel::TQLDM& module = inputs_.Module;
    zod::TZODTable& client = module.Client();
    efile::TMagBase& writer = made_->Writer();
    FillTransmitter(writer, module.Transmitter(), inputs_.Choices);
    FillPayer(writer, client, module);
    // The combined federal/state program reaches only forms that report
    // state lines, and the forms of the program without them (the 5498):
    // the payer record of any other says no, whatever the client's choice.
    if (StateLineColumnsOf(form).empty() && !form.efile.filing.combinedFederalState)
        writer.CombinedFederalState = false;
    // A form combined only on the state-only files of its own states (the
    // W-2G's Wisconsin and Indiana files).
    if (!form.efile.filing.combinedStateFiles.empty())
        writer.CombinedFederalState =
            !writer.EfileState.empty() &&
            std::ranges::find(form.efile.filing.combinedStateFiles, std::string_view(writer.EfileState)) !=
                form.efile.filing.combinedStateFiles.end();
    if (!pennsylvania_) writer.WriteARecord();

    const std::string taxYear = ReturnText(client, "TaxYear");
    EfileWalkSettings settings;
    settings.TaxYear = taxYear;
    settings.TaxYearNumber = FireFileNumber(taxYear);
    settings.OfficeCode = ReturnText(client, "OfficeCode");
    settings.ClientTINType = writer.ClientTINType;
    settings.CombinedFederalState = writer.CombinedFederalState;
    settings.RefuseNegativeAmounts = !pennsylvania_;
    settings.FileType = inputs_.Choices.FileType;
    settings.IsExcluded = inputs_.Choices.IsExcluded;
    // Three answers are possible: a listed state with a code gives its number ("06" gives 6), a
    // listed state with a blank code gives kEfileWalkNoCfsfCode, and an unlisted state gives 0,
    // because its text is empty. The repeated calls cost one table search, as the list keeps its
    // answers.
    settings.CfsfCode = [codes = cfspCodes_.get()](std::string_view state) {
        // A row of the combined filing states without its code.
        if (codes->Found(state) && codes->Lookup(state).empty()) return kEfileWalkNoCfsfCode;
        return FireFileNumber(codes->Lookup(state));
    };
    settings.Client = &client;
    // The client's state ID numbers, each looked up once.
    settings.StateNumberOf = [&module, clientId = inputs_.ClientId,
                              numbers = std::map<std::string, std::string, std::less<>>()](
                                 std::string_view state) mutable -> std::string {
        // An empty number is kept too, so a state without one is not looked up again. The map
        // lives inside the callback and is new for each Write.
        if (const auto found = numbers.find(state); found != numbers.end()) return found->second;
        std::string number = FilerStateNumber(module.Csid(), clientId, state);
        numbers.emplace(std::string(state), number);
        return number;
    };
    EfileReturnWalk walk(form, inputs_.Returns, *made_, inputs_.Dialogs, std::move(settings));
    std::vector<std::string> paLines;
    PaCsvPayer paPayer = pennsylvania_ ? FillPaPayer(client) : PaCsvPayer{};
    // A missing callback becomes one that does nothing, so the walk is given a callable one either
    // way.
    const std::function<void()> walked = inputs_.ReturnWalked ? inputs_.ReturnWalked : [] {};
    walk.Run(walked, [&] {
        if (!pennsylvania_) {
            writer.WriteBRecord();
            return;
        }
        // One payer is reused for all lines, so the account number is set again before each line
        // is built.
        paPayer.PaAccount = writer.PayerStateId;
        paLines.push_back(PaCsvLine(paPayer, walk.PaPayee()));
    });

    fileName_ = writer.FileName;
    if (!pennsylvania_) {
        // The order matters: CheckTransmittalLines accepts a federal file only when it ends with
        // its F record and has as many C as A records.
        writer.WriteCRecord();
        writer.WriteKRecords();
        writer.WriteFRecord();
        return;
    }
    // A run without a line to write refuses, keeping an earlier file and
    // the client's totals as they were.
    if (paLines.empty()) datamodel::ErrorAbort(inputs_.Dialogs, kFireFileNoRecords);
    // The file is saved before the totals are posted, so an exception while saving leaves the
    // totals as they were.
    fileName_ = PaCsvFileName(fileName_);
    SavePaCsvFile(fileName_, paLines);
    module.PostPA1667Totals(inputs_.ClientId, FireFilePaKindOf(form.returnTypeCode), writer.StateRunCount,
                            walk.StateRunIncome().Scaled(), writer.StateRunTax.Scaled());
}

// Releasing the writer makes a second call harmless, which WriteFireFile relies on: it calls Close
// and the destructor then calls it again.
void FireFileRun::Close() noexcept {
    if (!made_) return;
    made_->Writer().CloseFile();
    made_.reset();
}

// The name is read last because Write may change it, as it does for the Pennsylvania file.
std::string WriteFireFile(FireFileInputs inputs) {
    FireFileRun run(std::move(inputs));
    run.Open();
    run.Write();
    run.Close();
    return run.FileName();
}

} // namespace formkit
