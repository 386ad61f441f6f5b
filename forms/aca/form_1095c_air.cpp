// The 1095-C AIR form-data document from the window's tables (see
// form_1095c_air.h).
#include "forms/aca/form_1095c_air.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "efile/air_1095c_transmittal.h"
#include "efile/air_1095c_writer.h"
#include "efile/air_correction.h"
#include "engine/access/table.h"
#include "forms/aca/air_file_run.h"
#include "formkit/files/detail_rows.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/window/tax_child.h"
#include "forms/aca/aca_air_rows.h"
#include "forms/aca/aca_hooks.h"
#include "forms/aca/form_1094c_data.h"
#include "forms/aca/form_1094c_options_dialog.h"
#include "forms/aca/offer_grid_columns.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <array>
#include <memory>
#include <string>

namespace forms::aca {
namespace {

using formkit::ReturnText;

// Caption and text of the message Ask1094C shows when its dialog is cancelled.
constexpr std::string_view k1094CCancelCaption = "ACA Transmittal 1094";
constexpr std::string_view k1094CCancelText = "Canceled by user.";

// The employee of the master row `row` with its detail rows from
// `details`.
efile::Air1095CEmployee AirEmployee(const platform::TDataSet& row, const OfferGridColumns& grid,
                                    const formkit::FormDescription& form, zod::TZODTable& details) {
    // `row` and the table behind `grid` must be the same one, standing on the same record:
    // grid.Load() takes no argument and reads from the table the grid was built on. Write1095C
    // passes `returns` for both.
    efile::Air1095CEmployee employee;
    employee.Control = ReturnText(row, "Control");
    employee.Corrected = AirFlag(row, "Corrected");
    employee.CorrectedRecordId = ReturnText(row, "CorrectedRecordID");
    // Filled by position, so the order must match the struct's members. Only the TIN is trimmed.
    employee.Employee = {ReturnText(row, "FirstName"), ReturnText(row, "MiddleInitial"),
                         ReturnText(row, "LastName"),  ReturnText(row, "Suffix"),
                         ReturnText(row, "NameControl"), platform::TrimStr(ReturnText(row, "TIN"))};
    employee.Address.AddressLine1 = ReturnText(row, "Street");
    employee.Address.AddressLine2 = ReturnText(row, "Street2");
    employee.Address.City = ReturnText(row, "City");
    employee.Address.State = ReturnText(row, "State");
    employee.Address.ZIP = ReturnText(row, "Zip");
    employee.Address.ZIPExtension = ReturnText(row, "ZipExt");
    employee.Address.Foreign = AirFlag(row, "Foreign");
    employee.Address.ForeignCity = ReturnText(row, "ForeignCity");
    employee.Address.ForeignProvince = ReturnText(row, "ForeignState");
    employee.Address.ForeignPostalCode = ReturnText(row, "ForeignPostalCode");
    employee.Address.CountryCode = ReturnText(row, "CountryCode");
    employee.PlanStart = ReturnText(row, "PlanStart");
    employee.Age = ReturnText(row, "Age");
    const OfferAndCoverageRows offers = grid.Load();
    // Offers are copied slot by slot under the same index, so employee.Offers needs at least as
    // many slots as the grid loads rows.
    for (std::size_t r = 0; r < offers.size(); ++r)
        employee.Offers[r] = {offers[r].OfferCode, offers[r].EmployeeCost, offers[r].SafeHarborCode,
                              offers[r].ZipCode};
    employee.SelfInsured = AirFlag(row, "SelfInsured");
    // The detail rows are found by the master key's text. The same value closes the range at both
    // ends, so only this employee's covered individuals are walked, in index order, and an
    // employee without any gets an empty list.
    const std::string key = ReturnText(row, form.detail->masterKey);
    const std::array value{platform::Variant::FromString(key)};
    details.SetRange(value, value);
    for (details.First(); !details.Eof(); details.Next()) employee.Covered.push_back(AirCovered(details));
    return employee;
}

// The 1094-C of the active client: the client's values, its 1094-C row
// and its ALE group members.
efile::Air1094CInput Air1094C(const formkit::AirWriteRequest& request) {
    // Three sources are combined: the client record for names, addresses and signing, the request
    // for the settings of this run, and the client's 1094-C row for the transmittal's own answers.
    const platform::TDataSet& client = request.client;
    efile::Air1094CInput filer;
    filer.Mode = request.mode;
    filer.RTN = ReturnText(client, "RTN");
    filer.TaxYear = platform::TrimStr(ReturnText(client, "TaxYear"));
    filer.Employer = {ReturnText(client, "Name1"), ReturnText(client, "Name2"),
                      ReturnText(client, "NameControl"), platform::TrimStr(ReturnText(client, "TINType")),
                      platform::TrimStr(ReturnText(client, "TIN")), ReturnText(client, "ACATelephone")};
    filer.EmployerAddress = AirClientAddress(client);
    // The second entity comes from the client's columns that start with D. Its TIN type is the
    // fixed text "EIN", while the employer's type is read from the TINType column.
    filer.GovtEntity = {ReturnText(client, "DName1"), ReturnText(client, "DName2"),
                        ReturnText(client, "DNameControl"), "EIN",
                        platform::TrimStr(ReturnText(client, "DEIN")), ReturnText(client, "DTelephone")};
    filer.GovtEntityAddress.AddressLine1 = ReturnText(client, "DStreet1");
    filer.GovtEntityAddress.AddressLine2 = ReturnText(client, "DStreet2");
    filer.GovtEntityAddress.City = ReturnText(client, "DCity");
    filer.GovtEntityAddress.State = ReturnText(client, "DState");
    filer.GovtEntityAddress.ZIP = ReturnText(client, "DZip");
    filer.GovtEntityAddress.ZIPExtension = ReturnText(client, "DZipExt");
    filer.Sign = request.sign;
    filer.JuratPIN = ReturnText(client, "A94CJuratPIN");
    filer.JuratTitle = ReturnText(client, "A94CJuratTitle");
    filer.SignatureDate = request.today;
    filer.TelephoneForQuestions = ReturnText(client, "TelephoneForQuestions");
    filer.Receipt = request.receipt;
    // The pointer may be null; CorrectedSubmission then keeps its default value.
    if (request.correctedSubmission != nullptr) filer.CorrectedSubmission = *request.correctedSubmission;

    zod::TZODTable row;
    // The 1094-C table is in the same database as the returns. Open1094CRow is given the client's
    // Id to select the row, and the reads below depend on it having run.
    row.SetDatabaseName(request.returns.GetDatabaseName());
    row.SetTableName(std::string(k1094CTable));
    Open1094CRow(row, ReturnText(client, "Id"));
    filer.Corrected = AirFlag(row, "Corrected");
    filer.DGE = AirFlag(row, "DGE");
    filer.AuthoritativeTransmittal = AirFlag(row, "ATran");
    // A null total is turned into 0 explicitly, so an unanswered count and a stored 0 give the
    // same result.
    filer.TotalALE = row.FieldByName("TotalALE").IsNull() ? 0 : row.FieldByName("TotalALE").AsInteger();
    filer.AggregatedGroupMember = AirFlag(row, "MGroup");
    filer.QualifyingOfferMethod = AirFlag(row, "QOM");
    filer.NinetyEightPctOfferMethod = AirFlag(row, "OM98");
    const MonthlyInformation1094C months = Load1094CMonthlyInformation(row, "0", "1");
    // Copied by index in the order loaded, so filer.Months must have a slot for each loaded row.
    for (std::size_t r = 0; r < months.size(); ++r)
        filer.Months[r] = {months[r].MECOfferYes, months[r].MECOfferNo, months[r].FullTimeCount,
                           months[r].TotalCount, months[r].AggregatedGroup};
    // Members are listed only when the MGroup flag is set and the run has a window, since the
    // group table is reached through the window's services. Otherwise the list stays empty.
    if (filer.AggregatedGroupMember && request.window != nullptr) {
        zod::TZODTable& group = request.window->Services().DataModule.ALEGroup();
        // This table belongs to the data module and is shared, so it is opened only if it is not
        // yet active, and it is left open afterwards.
        if (!group.Active()) group.Open();
        for (const TALEMember& member : LoadALEMembers(group, false))
            filer.Members.push_back({member.Name1, member.Name2, member.NameControl, member.EIN});
    }
    return filer;
}

// Writes the 1094-C header first and then the employees. The filer data is gathered before the
// document is begun, so an exception while reading it leaves no document started.
std::unique_ptr<efile::TAirFormWriter> Write1095C(const formkit::AirWriteRequest& request) {
    const efile::Air1094CInput filer = Air1094C(request);
    // Opened once, read-only, and given a new range by AirEmployee for each employee.
    zod::TZODTable details;
    details.SetDatabaseName(request.returns.GetDatabaseName());
    details.SetTableName(formkit::DetailTableName(request.form, ReturnText(request.client, "Id")));
    details.SetIndexName(std::string(request.form.detail->index));
    details.SetReadOnly(true);
    details.Open();

    auto writer = std::make_unique<efile::TXML1095C>(request.services, request.folder, "1095-C");
    writer->BeginDocument();
    zod::TZODTable& returns = request.returns;
    // Stays 0 for a corrected 1094-C, whatever returns are marked, because the loop is then
    // skipped. Otherwise it counts the rows with Mag set and Void clear, the same test the writing
    // loop applies.
    int count = 0;
    if (!filer.Corrected)
        for (returns.First(); !returns.Eof(); returns.Next())
            if (AirFlag(returns, "Mag") && !AirFlag(returns, "Void")) ++count;
    efile::WriteAir1094CHeader(*writer, filer, count);
    // Ends the document after the header, either because the 1094-C is itself a correction, which
    // goes without employee records, or because no return qualified.
    if (count == 0) return writer;
    // The grid's columns found once for every employee.
    const OfferGridColumns grid(returns);
    for (returns.First(); !returns.Eof(); returns.Next()) {
        // Reported for every row, including the ones skipped next, so the caller can follow the
        // walk through the whole table.
        if (request.walked) request.walked();
        if (!AirFlag(returns, "Mag") || AirFlag(returns, "Void")) continue;
        if (request.writing) request.writing(returns);
        // Declared outside the try block because it is still needed after it, for the check and
        // the writing.
        efile::Air1095CEmployee employee;
        try {
            employee = AirEmployee(returns, grid, request.form, details);
        } catch (const EOfferConflict& conflict) {
            // A conflict in the offer grid arrives here as an exception, and its own text is what
            // the user is shown.
            datamodel::ErrorAbort(request.services.Dialogs, conflict.what());
        }
        // Checked before the employee is written, with the ID trimmed, so that one made only of
        // blanks counts as empty. The "C" tells the shared check which form it is dealing with.
        efile::CheckCorrectedRecordId(request.services.Dialogs, "C",
                                      {employee.Corrected, platform::TrimStr(employee.CorrectedRecordId), {}, {},
                                       {}, {}, {}});
        efile::WriteAir1095CEmployee(*writer, filer, employee);
    }
    return writer;
}

// The 1094-C data, shown before the returns are counted.
bool Ask1094C(formkit::TTaxChild& window, bool& corrected) {
    // Cancelling shows the message and then leaves by EAbort, not by returning false, so a normal
    // return always gives true.
    if (!Edit1094COptions(window, true)) {
        datamodel::ShowMessageBox(window.Services().Desktop.dialogs, k1094CCancelText, k1094CCancelCaption, 1, 0,
                                  2);
        throw platform::EAbort();
    }
    // Read only after the dialog has been accepted, so it reflects what the user has just chosen.
    // It goes back through the reference parameter.
    corrected = Form1094COptionsOf(window).Table().FieldByName("Corrected").AsBoolean();
    return true;
}

} // namespace

// Unlike the 1095-B's steps, these set `transmittal`, which brings up the 1094-C options through
// Ask1094C, and a correction letter. The jurat names must match the client columns read in
// Air1094C.
const formkit::AirFilingSteps k1095CAirFiling{
    .run = &formkit::AirReportingRun,
    .formCode = "1095-C",
    .jurat = {"A94CJuratPIN", "A94CJuratTitle"},
    .write = &Write1095C,
    .transmittal = &Ask1094C,
    .correctionLetter = "C",
};

} // namespace forms::aca
