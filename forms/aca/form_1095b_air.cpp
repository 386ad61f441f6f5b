// The 1095-B AIR form-data document from the window's tables (see
// form_1095b_air.h).
#include "forms/aca/form_1095b_air.h"

#include "efile/air_1095b_transmittal.h"
#include "efile/air_1095b_writer.h"
#include "efile/air_correction.h"
#include "forms/aca/aca_air_rows.h"
#include "engine/access/table.h"
#include "forms/aca/air_file_run.h"
#include "formkit/files/detail_rows.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "formkit/printing/form_record_tokens.h"
#include "forms/aca/aca_hooks.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace forms::aca {
namespace {

using formkit::ReturnText;

// The return of the master row `row` with its detail rows from `details`.
efile::Air1095BReturn AirReturn(const platform::TDataSet& row, const formkit::FormDescription& form,
                                zod::TZODTable& details, const efile::Air1094BInput& filer,
                                const efile::TMailingAddressGrp& clientAddress, const platform::TDataSet& client) {
    // The entry is read from the current record of `row`, so the caller must leave that cursor in
    // place until this returns. Of the two tables only `details` is moved here.
    efile::Air1095BReturn entry;
    entry.Control = ReturnText(row, "Control");
    entry.Corrected = AirFlag(row, "Corrected");
    entry.CorrectedRecordId = ReturnText(row, "CorrectedRecordID");
    // The values are matched to the members by position, so a member added or reordered in the
    // struct shifts everything after it. The TIN alone is trimmed; the name parts go as stored,
    // and the closing empty braces leave the last member at its default.
    entry.Responsible = {ReturnText(row, "FirstName"),
                         ReturnText(row, "MiddleInitial"),
                         ReturnText(row, "LastName"),
                         ReturnText(row, "Suffix"),
                         ReturnText(row, "NameControl"),
                         platform::TrimStr(ReturnText(row, "TIN")),
                         AirDate(row, "BirthDate"),
                         ReturnText(row, "OriginOfPolicy"),
                         {}};
    entry.Address.AddressLine1 = ReturnText(row, "Street");
    entry.Address.AddressLine2 = ReturnText(row, "Street2");
    entry.Address.City = ReturnText(row, "City");
    entry.Address.State = ReturnText(row, "State");
    entry.Address.ZIP = ReturnText(row, "Zip");
    entry.Address.ZIPExtension = ReturnText(row, "ZipExt");
    entry.Address.Foreign = AirFlag(row, "Foreign");
    entry.Address.ForeignCity = ReturnText(row, "ForeignCity");
    entry.Address.ForeignProvince = ReturnText(row, "ForeignState");
    entry.Address.ForeignPostalCode = ReturnText(row, "ForeignPostalCode");
    entry.Address.CountryCode = ReturnText(row, "CountryCode");
    // Not covered: neither all year nor any month.
    const efile::TCoveredIndividual self = AirCovered(row);
    // Both tests are needed: AllMonths "0" with Jan "1" is still covered, and so is AllMonths "1"
    // with all twelve months "0". Only when every one of these texts is exactly "0" does the flag
    // become true.
    entry.ResponsibleNotCovered =
        self.AllMonths == "0" && std::all_of(self.Months.begin(), self.Months.end(), [](const std::string& m) {
            return m == "0";
        });
    entry.ResponsibleAllMonths = self.AllMonths;
    entry.ResponsibleMonths = self.Months;

    // Part II, when it applies (the sponsor found, origin A, B or D).
    const formkit::DataSetRecordView view(row);
    // Captures `view` by reference, which is fine because the lambda is used only inside this
    // function. It passes each sponsor text through the same origin code test, so Part II is
    // filled or left out by one rule.
    const auto applies = [&view](std::string_view text) { return TextIfSponsorApplies(view, text); };
    const std::optional<SponsorRow> sponsor = FindSponsor(view.Text("SponsorID"));
    // With a blank or unknown SponsorID nothing below runs, and the sponsor and its address keep
    // their default values.
    if (sponsor) {
        entry.Sponsor.NameLine1 = applies(sponsor->Name1);
        entry.Sponsor.EIN = applies(sponsor->Ein);
        // The "X" is a probe: it comes back unchanged only when Part II applies. The second test
        // also demands a first name line, so a sponsor row with an empty Name1 is not marked
        // present.
        entry.Sponsor.Present = applies("X") == "X" && !entry.Sponsor.NameLine1.empty();
        entry.SponsorAddress.AddressLine1 = applies(sponsor->Street1);
        entry.SponsorAddress.City = applies(sponsor->City);
        entry.SponsorAddress.State = applies(sponsor->State);
        entry.SponsorAddress.ZIP = applies(sponsor->Zip);
        entry.SponsorAddress.ZIPExtension = applies(sponsor->ZipExt);
        // The sponsor row holds a single city, which therefore feeds both the domestic and the
        // foreign city.
        entry.SponsorAddress.ForeignCity = applies(sponsor->City);
        entry.SponsorAddress.ForeignProvince = applies(sponsor->ForeignState);
        entry.SponsorAddress.ForeignPostalCode = applies(sponsor->PostalCode);
        entry.SponsorAddress.CountryCode = applies(sponsor->CountryCode);
        entry.SponsorAddress.Foreign = sponsor->Foreign;
    }
    // The issuer repeats the filer's identity, but its telephone is the client's
    // TelephoneForQuestions, whereas the 1094-B's own phone comes from ACATelephone.
    entry.Issuer = {filer.NameLine1, filer.NameLine2, filer.NameControl, filer.TINType, filer.TIN,
                    ReturnText(client, "TelephoneForQuestions")};
    entry.IssuerAddress = clientAddress;

    // The covered individuals: the return's detail rows in their order.
    const std::string key = ReturnText(row, form.detail->masterKey);
    const std::array value{platform::Variant::FromString(key)};
    // Using one value as both the start and the end of the range limits the table to the rows of
    // this return. The range works on the index chosen before the table was opened, so that index
    // has to begin with the master key. Each call replaces the range of the previous return.
    details.SetRange(value, value);
    for (details.First(); !details.Eof(); details.Next()) entry.Covered.push_back(AirCovered(details));
    return entry;
}

// Walks the returns twice, first to count and then to write, because the 1094-B header goes out
// ahead of the returns and is given their number. The writer is handed to the caller, who owns it.
std::unique_ptr<efile::TAirFormWriter> Write1095B(const formkit::AirWriteRequest& request) {
    const platform::TDataSet& client = request.client;
    efile::Air1094BInput filer;
    filer.Mode = request.mode;
    filer.RTN = ReturnText(client, "RTN");
    filer.TaxYear = platform::TrimStr(ReturnText(client, "TaxYear"));
    filer.NameLine1 = ReturnText(client, "Name1");
    filer.NameLine2 = ReturnText(client, "Name2");
    filer.NameControl = ReturnText(client, "NameControl");
    filer.TINType = platform::TrimStr(ReturnText(client, "TINType"));
    filer.TIN = platform::TrimStr(ReturnText(client, "TIN"));
    filer.Phone = ReturnText(client, "ACATelephone");
    filer.Address = AirClientAddress(client);
    filer.Sign = request.sign;
    filer.JuratPIN = ReturnText(client, "A94BJuratPIN");
    filer.JuratTitle = ReturnText(client, "A94BJuratTitle");
    filer.SignatureDate = request.today;

    // One read-only detail table serves the whole run and is only given a new range for each
    // return. Its name is built from the client's Id, and its database is the one the returns are
    // in.
    zod::TZODTable details;
    details.SetDatabaseName(request.returns.GetDatabaseName());
    details.SetTableName(formkit::DetailTableName(request.form, ReturnText(client, "Id")));
    details.SetIndexName(std::string(request.form.detail->index));
    details.SetReadOnly(true);
    details.Open();

    auto writer = std::make_unique<efile::TXML1095B>(request.services, request.folder, "1095-B");
    writer->BeginDocument();
    zod::TZODTable& returns = request.returns;
    // The condition in this loop must stay the same as the skip in the writing loop. Of five rows
    // with four marked Mag and one of those also Void, three are counted and three are written.
    int count = 0;
    for (returns.First(); !returns.Eof(); returns.Next())
        if (AirFlag(returns, "Mag") && !AirFlag(returns, "Void")) ++count;
    efile::WriteAir1094BHeader(*writer, filer, count);
    for (returns.First(); !returns.Eof(); returns.Next()) {
        // Called for every row, including those skipped on the next line, while `writing` is
        // called just for the rows that go into the document.
        if (request.walked) request.walked();
        if (!AirFlag(returns, "Mag") || AirFlag(returns, "Void")) continue;
        if (request.writing) request.writing(returns);
        const efile::Air1095BReturn entry = AirReturn(returns, request.form, details, filer, filer.Address, client);
        // The check comes before the return is written and gets the trimmed record ID, so an ID
        // made of spaces counts as empty.
        efile::CheckCorrectedRecordId(request.services.Dialogs, "B",
                                      {entry.Corrected, platform::TrimStr(entry.CorrectedRecordId), {}, {}, {}, {},
                                       {}});
        efile::WriteAir1095BReturn(*writer, filer, entry);
    }
    // Written last, after the final return, from the same `filer` that supplied the header.
    efile::WriteAir1094BJurat(*writer, filer);
    return writer;
}

} // namespace

// The two jurat names are the client columns that Write1095B reads for the PIN and the title, so a
// renamed column has to be changed in both places.
const formkit::AirFilingSteps k1095BAirFiling{
    .run = &formkit::AirReportingRun,
    .formCode = "1095-B",
    .jurat = {"A94BJuratPIN", "A94BJuratTitle"},
    .write = &Write1095B,
};

} // namespace forms::aca
