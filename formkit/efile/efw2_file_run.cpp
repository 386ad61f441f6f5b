// The SSA wage file of a client's W-2 returns (see efw2_file_run.h).
#include "formkit/efile/efw2_file_run.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/efile/efw2_run_values.h"
#include "formkit/description/filer_state_number.h"
#include "platform/base/currency.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace formkit {
namespace {

// The pseudo state of the New Jersey family leave private plan.
constexpr std::string_view kEfw2PrivatePlanState = "99";

// The W-2 columns of a data set, found by name once (null: the table has no
// such column), then read record by record without a lookup.
class Efw2W2Columns {
public:
    // The pointers found here belong to the data set, which this object neither owns nor copies,
    // so it must not outlive the data set. The numbered columns are looked up in the body because
    // their names are built at run time: columns count from 1 and the arrays from 0, so box12_[0]
    // holds B12Code1 and B12Amt1.
    explicit Efw2W2Columns(const platform::TDataSet& row) : row_(row) {
        for (std::size_t k = 0; k < b14_.size(); ++k) b14_[k] = Find("B14Line" + std::to_string(k + 1));
        for (std::size_t k = 0; k < box12_.size(); ++k) {
            const std::string n = std::to_string(k + 1);
            box12_[k] = {Find("B12Code" + n), Find("B12Amt" + n)};
        }
        for (std::size_t k = 0; k < states_.size(); ++k) {
            const std::string n = "State" + std::to_string(k + 1);
            const std::string local = "Local" + std::to_string(k + 1);
            // The braces fill StateColumns by position, and its members share one pointer type, so
            // a swapped pair would still compile and put, say, the tax into the wages. Keep this
            // order equal to the struct's. For k = 0 the names are State1, State1Wages, State1Tax,
            // Local1, Local1Type, Local1Wages and Local1Tax.
            states_[k] = {Find(n),          Find(n + "Wages"),     Find(n + "Tax"),       Find(local),
                          Find(local + "Type"), Find(local + "Wages"), Find(local + "Tax")};
        }
    }

    // The current record's values.
    efile::Efw2W2Values Read() const {
        efile::Efw2W2Values w2;
        w2.TIN = Text(tin_);
        w2.FirstName = Text(firstName_);
        w2.MiddleInitial = Text(middleInitial_);
        w2.LastName = Text(lastName_);
        w2.Suffix = Text(suffix_);
        w2.Street = Text(street_);
        w2.Street2 = Text(street2_);
        w2.City = Text(city_);
        w2.State = Text(state_);
        w2.Zip = Text(zip_);
        w2.ZipExt = Text(zipExt_);
        w2.Foreign = Flag(foreign_);
        w2.ForeignState = Text(foreignState_);
        w2.ForeignPostalCode = Text(foreignPostalCode_);
        w2.CountryCode = Text(countryCode_);
        // The loop counts by the size of the value's array but indexes the member array, so the
        // two sizes must stay in step. The same holds for Box12 and StateLines below; the members
        // hold 4, 4 and 2 entries.
        for (std::size_t k = 0; k < w2.B14Lines.size(); ++k) w2.B14Lines[k] = Text(b14_[k]);
        w2.StatutoryEmployee = Flag(statutory_);
        w2.RetirementPlan = Flag(retirementPlan_);
        w2.ThirdPartySickPay = Flag(sickPay_);
        w2.Wages = Amount(wages_);
        w2.Federal = Amount(federal_);
        w2.SSWages = Amount(ssWages_);
        w2.SSTax = Amount(ssTax_);
        w2.MDWages = Amount(mdWages_);
        w2.MDTax = Amount(mdTax_);
        w2.SSTips = Amount(ssTips_);
        w2.AllTips = Amount(allTips_);
        w2.DepCare = Amount(depCare_);
        w2.Nonqual = Amount(nonqual_);
        w2.NonqualNot457 = Amount(nonqualNot457_);
        for (std::size_t k = 0; k < w2.Box12.size(); ++k)
            w2.Box12[k] = {.Code = Text(box12_[k].code), .Amount = Amount(box12_[k].amount)};
        for (std::size_t k = 0; k < w2.StateLines.size(); ++k) {
            const StateColumns& columns = states_[k];
            efile::Efw2StateLineValues& line = w2.StateLines[k];
            // Upper-casing here gives the exclusion tests, the FIPS lookup and the state number
            // cache one spelling: " ny" and "NY" both arrive as "NY". The employee's address state
            // above is left as typed, and Write raises it for its own lookup.
            line.State = platform::AnsiUpperCase(Text(columns.state));
            line.Wages = Amount(columns.wages);
            line.Tax = Amount(columns.tax);
            line.Local = Text(columns.local);
            line.LocalType = Text(columns.localType);
            line.LocalWages = Amount(columns.localWages);
            line.LocalTax = Amount(columns.localTax);
        }
        return w2;
    }

    // Whether the current record is reported: its Efile indicator set and
    // not void.
    bool Reported() const { return Flag(mag_) && !Flag(void_); }

private:
    struct Box12Columns {
        const platform::TField* code;
        const platform::TField* amount;
    };
    struct StateColumns {
        const platform::TField* state;
        const platform::TField* wages;
        const platform::TField* tax;
        const platform::TField* local;
        const platform::TField* localType;
        const platform::TField* localWages;
        const platform::TField* localTax;
    };

    const platform::TField* Find(std::string_view name) const { return row_.FindField(name); }
    // As ReturnText, ReturnFlag and an amount of none for a null.
    static std::string Text(const platform::TField* field) {
        return field != nullptr ? platform::TrimStr(field->AsString()) : std::string();
    }
    // A missing column or a null reads as false. In Reported() a null Mag therefore leaves the
    // return out, while a null Void does not.
    static bool Flag(const platform::TField* field) {
        return field != nullptr && !field->IsNull() && field->AsBoolean();
    }
    static platform::Currency Amount(const platform::TField* field) {
        if (field == nullptr || field->IsNull()) return {};
        // The field hands over its amount already scaled, so it goes through FromScaled and is not
        // converted as a plain number.
        return platform::Currency::FromScaled(field->AsCurrency());
    }

    // Must stay the first data member: members are initialised in declaration order, and the
    // initialisers below call Find, which reads row_.
    const platform::TDataSet& row_;
    const platform::TField* mag_ = Find("Mag");
    const platform::TField* void_ = Find("Void");
    const platform::TField* tin_ = Find("TIN");
    const platform::TField* firstName_ = Find("FirstName");
    const platform::TField* middleInitial_ = Find("MiddleInitial");
    const platform::TField* lastName_ = Find("LastName");
    const platform::TField* suffix_ = Find("Suffix");
    const platform::TField* street_ = Find("Street");
    const platform::TField* street2_ = Find("Street2");
    const platform::TField* city_ = Find("City");
    const platform::TField* state_ = Find("State");
    const platform::TField* zip_ = Find("Zip");
    const platform::TField* zipExt_ = Find("ZipExt");
    const platform::TField* foreign_ = Find("Foreign");
    const platform::TField* foreignState_ = Find("ForeignState");
    const platform::TField* foreignPostalCode_ = Find("ForeignPostalCode");
    const platform::TField* countryCode_ = Find("CountryCode");
    const platform::TField* statutory_ = Find("StatutoryEmployee");
    const platform::TField* retirementPlan_ = Find("RetirementPlan");
    const platform::TField* sickPay_ = Find("ThirdPartySickPay");
    const platform::TField* wages_ = Find("Wages");
    const platform::TField* federal_ = Find("Federal");
    const platform::TField* ssWages_ = Find("SSWages");
    const platform::TField* ssTax_ = Find("SSTax");
    const platform::TField* mdWages_ = Find("MDWages");
    const platform::TField* mdTax_ = Find("MDTax");
    const platform::TField* ssTips_ = Find("SSTips");
    const platform::TField* allTips_ = Find("AllTips");
    const platform::TField* depCare_ = Find("DepCare");
    const platform::TField* nonqual_ = Find("Nonqual");
    const platform::TField* nonqualNot457_ = Find("NonqualNot457");
    std::array<const platform::TField*, 4> b14_{};
    std::array<Box12Columns, 4> box12_{};
    std::array<StateColumns, 2> states_{};
};

} // namespace

// Looks up the whole set of columns for a single row. A walk over many rows should keep one
// Efw2W2Columns instead, as Write does.
efile::Efw2W2Values Efw2W2ValuesOf(const platform::TDataSet& row) { return Efw2W2Columns(row).Read(); }

// The parameter is moved into inputs_ first, so everything after it must read inputs_ and no
// longer `inputs`. The constructor gathers the values and names the file; opening it is left to
// Open.
Efw2FileRun::Efw2FileRun(Efw2FileInputs inputs)
    : inputs_(std::move(inputs)), writer_(std::make_unique<efile::TMagW2>(inputs_.Services)),
      fips_(inputs_.Module) {
    datamodel::TQLDM& module = inputs_.Module;
    zod::TZODTable& transmitter = module.Transmitter();
    // The transmitter table is opened on demand and left open. The client row gets no such help:
    // it is read wherever the Client table stands, so that table must already be open on the right
    // client.
    if (!transmitter.Active()) transmitter.Open();
    transmitter_ = Efw2TransmitterOf(transmitter);
    const zod::TZODTable& client = module.Client();
    // Efw2ClientOf also fills NJPrivatePlanNumber from the client row. The assignment that follows
    // replaces it with the looked-up number, so it has to come after this line.
    client_ = Efw2ClientOf(client);
    // The private plan's number is the client's state id for the pseudo state.
    client_.NJPrivatePlanNumber = StateNumber(std::string(kEfw2PrivatePlanState));

    efile::TMagW2& writer = *writer_;
    writer.SetViewMode(false);
    writer.EfileState = platform::TrimStr(inputs_.Choices.EfileState);
    writer.ClientId = inputs_.ClientId;
    writer.ClientName1 = client_.Name1;
    writer.ClientBEN = module.GetEmployerBEN();
    writer.ClientTIN = client_.TIN;
    // The submitter and employer inputs first: the existing file's list
    // marks this run's employer.
    efile::FillEfw2W2Inputs(writer, transmitter_, client_, RunChoices(), nullptr);
    // Only the folder is passed, so the choice between the federal file and a state's file rests
    // on the EfileState set above. Keep this call after the assignments.
    writer.SetFileName(inputs_.Choices.Folder);
}

// Lets the file go when Open or Write raises and the run is unwound. After a normal WriteEfw2File
// this is the second Close, so closing twice must stay harmless.
Efw2FileRun::~Efw2FileRun() { Close(); }

efile::Efw2RunChoices Efw2FileRun::RunChoices() const {
    return {.Resubmission = inputs_.Choices.Resubmission, .ResubmissionWFID = inputs_.Choices.ResubmissionWFID};
}

void Efw2FileRun::Open() { writer_->Open(); }

void Efw2FileRun::Write() {
    efile::TMagW2& writer = *writer_;
    const Efw2FileChoices& choices = inputs_.Choices;
    writer.WriteRARecord();
    writer.WriteRERecord();

    platform::TDataSet& returns = inputs_.Returns;
    const efile::Efw2RunChoices runChoices = RunChoices();
    // Built once before the walk. The fields follow the data set's cursor, so each Read gives the
    // record that Next has just moved to.
    const Efw2W2Columns columns(returns);
    for (returns.First(); !returns.Eof(); returns.Next()) {
        const bool reported = columns.Reported();
        // A return that is not reported is not read; its values stay at their defaults and are not
        // used further.
        efile::Efw2W2Values w2 = reported ? columns.Read() : efile::Efw2W2Values{};
        // The test for an empty IsExcluded comes first because calling an empty std::function
        // throws. The callback gets both states, even when one is blank.
        const bool kept = reported && !(choices.IsExcluded && choices.IsExcluded(w2.StateLines[0].State,
                                                                                  w2.StateLines[1].State, w2.Foreign));
        if (kept) {
            w2.StateFIPS = fips_.Of(platform::AnsiUpperCase(w2.State));
            // Taken by reference because the codes and numbers are stored back into w2. This must
            // be finished before w2 goes to the two fill calls below. Blank lines are looked up
            // too.
            for (efile::Efw2StateLineValues& line : w2.StateLines) {
                line.FIPSCode = fips_.Of(line.State);
                line.PayerStateNumber = StateNumber(line.State);
            }
            // The same call as in the constructor, now with a W-2 in place of null. It must come
            // before the record calls, which take no values of their own and write what the writer
            // holds.
            efile::FillEfw2W2Inputs(writer, transmitter_, client_, runChoices, &w2);
            writer.WriteRWRecord();
            if (efile::HasEfw2ROAmounts(writer)) writer.WriteRORecord();
            for (int line = 0; line < static_cast<int>(w2.StateLines.size()); ++line) {
                const std::string& state = w2.StateLines[static_cast<std::size_t>(line)].State;
                const bool excluded = choices.IsStateExcluded ? choices.IsStateExcluded(state) : state.empty();
                if (excluded) continue;
                // The answer of the fill decides whether the state record is written. A line
                // turned down here loses its RS record, but the employee's RW record is already
                // written and stays.
                if (efile::FillEfw2StateLine(writer, w2, line, client_.TaxYear)) writer.WriteRSRecord();
            }
        }
        // Outside the test for kept returns, so a progress count based on the number of rows
        // reaches its end even when returns are left out.
        if (inputs_.ReturnWalked) inputs_.ReturnWalked();
    }
    // Reached even if no return was kept; the submitter, employer and closing calls are made in
    // that case too.
    writer.WriteRFRecord();
}

// Must not raise, since the destructor calls it, possibly while an error from Write is already on
// its way out.
void Efw2FileRun::Close() noexcept {
    if (writer_) writer_->CloseFile();
}

// Answers from the cache, or asks FilerStateNumber and remembers the result, an empty one
// included. Two hundred W-2s for "NY" thus cost one lookup. The returned reference stays good
// while further states are added, because inserting into a std::map does not move its entries.
const std::string& Efw2FileRun::StateNumber(const std::string& state) {
    if (const auto found = stateNumbers_.find(state); found != stateNumbers_.end()) return found->second;
    std::string number = FilerStateNumber(inputs_.Module.Csid(), inputs_.ClientId, state);
    return stateNumbers_.emplace(state, std::move(number)).first->second;
}

std::string WriteEfw2File(Efw2FileInputs inputs) {
    Efw2FileRun run(std::move(inputs));
    run.Open();
    run.Write();
    // Copied before the run ends, because FileName() refers to a string inside the writer, which
    // is destroyed with the run.
    std::string fileName = run.FileName();
    run.Close();
    return fileName;
}

} // namespace formkit
