// The SSA corrections file of a client's W-2c returns (see
// efw2c_file_run.h).
#include "formkit/efile/efw2c_file_run.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/printing/form_record_tokens.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <string>
#include <utility>

namespace formkit {

// Writes the corrections file by handing rows to the writer through W2cRowValues, which looks a
// column up by name on each call and reads the record the data set then stands on. The same reader
// serves the transmitter, the client and the W-2c rows. A run is constructed, opened, written and
// closed in that order, and its destructor closes it if a step raises.
std::string W2cRowValues::Text(std::string_view column) const { return ReturnText(row_, column); }

bool W2cRowValues::Flag(std::string_view column) const { return ReturnFlag(row_, column); }

platform::Currency W2cRowValues::Amount(std::string_view column) const {
    const platform::TField* field = row_.FindField(column);
    if (field == nullptr || field->IsNull()) return {};
    return platform::Currency::FromScaled(field->AsCurrency());
}

// Tells a stored zero from no entry, which Amount cannot: it answers zero for both, while this
// answers true for the stored zero.
bool W2cRowValues::Filled(std::string_view column) const {
    const platform::TField* field = row_.FindField(column);
    return field != nullptr && !field->IsNull();
}

std::string W2cLineState(const efile::W2cValues& w2c, int line) {
    const std::string n = std::to_string(line);
    std::string state = w2c.Text("PState" + n);
    if (state.empty()) state = w2c.Text("CState" + n);
    return platform::AnsiUpperCase(state);
}

Efw2cFileRun::Efw2cFileRun(Efw2cFileInputs inputs)
    : inputs_(std::move(inputs)), writer_(std::make_unique<efile::TMagW2C>(inputs_.Services)),
      fips_(inputs_.Module) {
    datamodel::TQLDM& module = inputs_.Module;
    zod::TZODTable& transmitter = module.Transmitter();
    // Opened before the fill below, which reads the transmitter's current row.
    if (!transmitter.Active()) transmitter.Open();
    efile::TMagW2C& writer = *writer_;
    writer.SetViewMode(false);
    // The submitter and employer inputs first: the existing file's list
    // marks this run's employer.
    efile::FillW2cSubmitterAndEmployer(writer, W2cRowValues(transmitter), W2cRowValues(module.Client()),
                                       inputs_.Choices.Resubmission, inputs_.Choices.ResubmissionWFID);
    writer.SetFileName(inputs_.Choices.Folder);
}

Efw2cFileRun::~Efw2cFileRun() { Close(); }

void Efw2cFileRun::Open() { writer_->Open(); }

void Efw2cFileRun::Write() {
    efile::TMagW2C& writer = *writer_;
    const Efw2cFileChoices& choices = inputs_.Choices;
    const W2cRowValues client(inputs_.Module.Client());
    writer.WriteRCARecord();
    writer.WriteRCERecord();

    platform::TDataSet& returns = inputs_.Returns;
    // One reader serves the whole walk, since it follows the data set's cursor.
    const W2cRowValues w2c(returns);
    for (returns.First(); !returns.Eof(); returns.Next()) {
        const bool reported = w2c.Flag("Mag") && !w2c.Flag("Void");
        // A return that is not reported gets two empty states, which saves the lookups; they are
        // not used later.
        const std::string states[] = {reported ? W2cLineState(w2c, 1) : std::string(),
                                      reported ? W2cLineState(w2c, 2) : std::string()};
        if (reported && !(choices.IsExcluded && choices.IsExcluded(states[0], states[1], w2c.Flag("Foreign")))) {
            efile::FillW2cEmployee(writer, client, w2c);
            writer.WriteRCWRecord();
            if (efile::W2cNeedsRcoRecord(writer)) writer.WriteRCORecord();
            for (int line = 1; line <= 2; ++line) {
                const std::string& state = states[line - 1];
                const bool excluded = choices.IsStateExcluded ? choices.IsStateExcluded(state) : state.empty();
                if (excluded) continue;
                const std::string& fips = fips_.Of(state);
                // A state without a FIPS code is skipped before the fill.
                if (fips.empty()) continue;
                efile::FillW2cStateLine(writer, w2c, line, fips);
                // The test looks at what the fill has just put into the writer, so it cannot be
                // moved above it.
                if (efile::W2cStateLineHasAmounts(writer)) writer.WriteRCSRecord();
            }
        }
        if (inputs_.ReturnWalked) inputs_.ReturnWalked();
    }
    writer.WriteRCFRecord();
}

void Efw2cFileRun::Close() noexcept {
    if (writer_) writer_->CloseFile();
}

std::string WriteEfw2cFile(Efw2cFileInputs inputs) {
    Efw2cFileRun run(std::move(inputs));
    run.Open();
    run.Write();
    // Copied while the run still exists, so the name can be returned after it is gone.
    std::string fileName = run.FileName();
    run.Close();
    return fileName;
}

} // namespace formkit
