// The 1095-C AIR run's writing over a year database of 20,000 employees,
// each offered 1E all year with three covered individuals: the form's
// steps read the client, the 1094-C row, every employee's grid and its
// covered individuals from the tables and fill the writer (checks,
// cleaning, the document in memory), then the file is saved; beside a
// peer that scans both tables with fields found once and emits the same
// elements with libxml2's streaming writer into a file of its own. The
// counters give both times and their ratio (bench/support/beside_peer.h);
// the aim is 2.
//
// The database and files go under $QY_BENCH_DIR (default: the system's
// temporary folder). Run a Release build: build-rel/bench/formkit_bench
// --benchmark_filter=AcaAir.
#include "bench/efile/air_bench_support.h"
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "efile/aca_diff.h"
#include "efile/air_form_writer.h"
#include "engine/access/table.h"
#include "formkit/efile/air_filing.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_detail.h"
#include "forms/aca/aca_descriptions.h"
#include "forms/aca/form_1095c_air.h"
#include "platform/clock/clock.h"
#include "platform/dataset/field.h"
#include "platform/ui/scripted_dialogs.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

constexpr int kAirRunEmployees = 20'000;
constexpr int kAirRunCovered = 3;
constexpr const char* kAirRunClient = "BENCH";
constexpr const char* kAirRunDatabase = "AcaAirRunBench";

std::string AirRunEmployees() { return std::string("T5CM") + kAirRunClient; }
std::string AirRunCovered() { return std::string("T5CD") + kAirRunClient; }

// A name made of letters for `n` (names take no digits).
std::string AirRunLetters(int n) {
    std::string letters;
    do {
        letters.insert(letters.begin(), static_cast<char>('A' + n % 26));
        n /= 26;
    } while (n > 0);
    return "NAME" + letters;
}

void AirRunStore(qy_bench::BenchYearDatabase& year) {
    datamodel::CreateClientTable(year.Name());
    datamodel::CreateT94CTable(year.Name());
    datamodel::CreateT5CMTable(year.Name(), kAirRunClient);
    datamodel::CreateT5CDTable(year.Name(), kAirRunClient);
    zod::TZODTable client;
    client.SetDatabaseName(year.Name());
    client.SetTableName("Client");
    client.Open();
    client.Append();
    for (const auto& [field, value] : std::array<std::pair<const char*, const char*>, 11>{
             {{"Id", kAirRunClient}, {"TaxYear", "2024"}, {"Name1", "ACME WIDGETS INC"}, {"NameControl", "ACME"},
              {"TINType", "EIN"}, {"TIN", "123456789"}, {"Street1", "1 PLAZA DR"}, {"City", "AUSTIN"},
              {"State", "TX"}, {"Zip", "78701"}, {"ACATelephone", "5551234567"}}})
        client.FieldByName(field).SetAsString(value);
    client.Post();
    zod::TZODTable employees;
    employees.SetDatabaseName(year.Name());
    employees.SetTableName(AirRunEmployees());
    employees.Open();
    zod::TZODTable covered;
    covered.SetDatabaseName(year.Name());
    covered.SetTableName(AirRunCovered());
    covered.Open();
    year.Database().StartTransaction();
    for (int i = 0; i < kAirRunEmployees; ++i) {
        const std::string key = "K" + std::to_string(i);
        employees.Append();
        employees.FieldByName("Id").SetAsString(kAirRunClient);
        employees.FieldByName("RGuid").SetAsString(key);
        employees.FieldByName("Mag").SetAsBoolean(true);
        employees.FieldByName("Void").SetAsBoolean(false);
        employees.FieldByName("Corrected").SetAsBoolean(false);
        employees.FieldByName("TIN").SetAsString(std::to_string(400000000 + i));
        employees.FieldByName("FirstName").SetAsString("EMPLOYEE");
        employees.FieldByName("LastName").SetAsString(AirRunLetters(i));
        employees.FieldByName("Street").SetAsString(std::to_string(100 + i % 900) + " MAIN ST");
        employees.FieldByName("City").SetAsString("SPRINGFIELD");
        employees.FieldByName("State").SetAsString("IL");
        employees.FieldByName("Zip").SetAsString("62701");
        employees.FieldByName("PlanStart").SetAsString("01");
        employees.FieldByName("SelfInsured").SetAsBoolean(true);
        employees.FieldByName("JTDC").SetAsString("1E");
        employees.Post();
        for (int person = 0; person < kAirRunCovered; ++person) {
            covered.Append();
            covered.FieldByName("RGuid").SetAsString(key);
            covered.FieldByName("FirstName").SetAsString("PERSON");
            covered.FieldByName("LastName").SetAsString(AirRunLetters(person));
            covered.FieldByName("TIN").SetAsString(std::to_string(500000000 + i * kAirRunCovered + person));
            covered.FieldByName("JTD").SetAsBoolean(true);
            covered.Post();
        }
        if (i % 5000 == 4999) {
            year.Database().Commit(true);
            year.Database().StartTransaction();
        }
    }
    year.Database().Commit(true);
}

qy_bench::BenchYearDatabase& AirRunDatabase() {
    static qy_bench::BenchYearDatabase year("aca-air-run", kAirRunDatabase);
    static const bool filled = [] {
        AirRunStore(year);
        return true;
    }();
    benchmark::DoNotOptimize(filled);
    return year;
}

// The peer: both tables scanned with their fields found once, the same
// elements written with libxml2's streaming writer, no checks.
void AirRunPeer(const std::string& path, zod::TZODTable& employees, zod::TZODTable& covered) {
    using X = qy_bench::AirBenchXml;
    xmlTextWriterPtr w = xmlNewTextWriterFilename(path.c_str(), 0);
    if (w == nullptr) std::abort();
    xmlTextWriterSetIndent(w, 1);
    xmlTextWriterSetIndentString(w, BAD_CAST "  ");
    xmlTextWriterStartDocument(w, "1.0", "UTF-8", nullptr);
    xmlTextWriterStartElement(w, BAD_CAST "n1:Form109495CTransmittalUpstream");
    X::Attribute(w, "xmlns", efile::AIRNamespaceForYear("2024"));
    X::Attribute(w, "xmlns:irs", "urn:us:gov:treasury:irs:common");
    X::Attribute(w, "xmlns:n1", "urn:us:gov:treasury:irs:msg:form1094-1095Ctransmitterupstreammessage");
    xmlTextWriterStartElement(w, BAD_CAST "Form1094CUpstreamDetail");
    X::Element(w, "SubmissionId", "1");
    X::Element(w, "TaxYr", "2024");
    X::Element(w, "CorrectedInd", "0");
    xmlTextWriterStartElement(w, BAD_CAST "EmployerInformationGrp");
    X::Name(w, "ACME WIDGETS INC");
    X::Element(w, "irs:EmployerEIN", "123456789");
    xmlTextWriterEndElement(w);
    X::Element(w, "Form1095CAttachedCnt", std::to_string(employees.RecordCount()));
    X::Element(w, "AuthoritativeTransmittalInd", "0");
    const platform::TField& tin = employees.FieldByName("TIN");
    const platform::TField& first = employees.FieldByName("FirstName");
    const platform::TField& last = employees.FieldByName("LastName");
    const platform::TField& street = employees.FieldByName("Street");
    const platform::TField& city = employees.FieldByName("City");
    const platform::TField& state = employees.FieldByName("State");
    const platform::TField& zip = employees.FieldByName("Zip");
    const platform::TField& offer = employees.FieldByName("JTDC");
    const platform::TField& key = employees.FieldByName("RGuid");
    const platform::TField& coveredFirst = covered.FieldByName("FirstName");
    const platform::TField& coveredLast = covered.FieldByName("LastName");
    const platform::TField& coveredTin = covered.FieldByName("TIN");
    int record = 0;
    for (employees.First(); !employees.Eof(); employees.Next()) {
        xmlTextWriterStartElement(w, BAD_CAST "Form1095CUpstreamDetail");
        X::Element(w, "RecordId", std::to_string(++record));
        X::Element(w, "CorrectedInd", "0");
        X::Element(w, "TaxYr", "2024");
        xmlTextWriterStartElement(w, BAD_CAST "EmployeeInfoGrp");
        X::Person(w, "OtherCompletePersonName", first.AsString(), last.AsString());
        X::Element(w, "irs:TINRequestTypeCd", "INDIVIDUAL_TIN");
        X::Element(w, "irs:SSN", tin.AsString());
        efile::TMailingAddressGrp address;
        address.AddressLine1 = street.AsString();
        address.City = city.AsString();
        address.State = state.AsString();
        address.ZIP = zip.AsString();
        X::Address(w, address);
        xmlTextWriterEndElement(w);
        X::Element(w, "StartMonthNumberCd", "01");
        xmlTextWriterStartElement(w, BAD_CAST "EmployeeOfferAndCoverageGrp");
        X::Element(w, "AnnualOfferOfCoverageCd", offer.AsString());
        xmlTextWriterEndElement(w);
        X::Element(w, "CoveredIndividualInd", "1");
        const std::array value{platform::Variant::FromString(key.AsString())};
        covered.SetRange(value, value);
        for (covered.First(); !covered.Eof(); covered.Next()) {
            efile::TCoveredIndividual person;
            person.FirstName = coveredFirst.AsString();
            person.LastName = coveredLast.AsString();
            person.TIN = coveredTin.AsString();
            X::Covered(w, person);
        }
        xmlTextWriterEndElement(w);
    }
    xmlTextWriterEndDocument(w);
    xmlFreeTextWriter(w);
}

void BM_AcaAirRunBesideStreamingPeer(benchmark::State& state) {
    qy_bench::BenchYearDatabase& year = AirRunDatabase();
    const qy_bench::BenchFolder folder("aca-air-run-files");
    zod::TZODTable client;
    client.SetDatabaseName(year.Name());
    client.SetTableName("Client");
    client.Open();
    client.First();
    zod::TZODTable returns;
    returns.SetDatabaseName(year.Name());
    returns.SetTableName(AirRunEmployees());
    returns.Open();
    zod::TZODTable covered;
    covered.SetDatabaseName(year.Name());
    covered.SetTableName(AirRunCovered());
    covered.SetIndexName(std::string(forms::aca::k1095CDescription.detail->index));
    covered.Open();
    qy_bench::AirBenchClient airClient;
    platform::ManualClock clock;
    platform::ui::ScriptedDialogs dialogs;
    const efile::AirWriterServices services{dialogs, airClient, clock};
    const std::string peerFile = folder.File("peer.xml");
    qy_bench::TimeBesidePeer(
        state, kAirRunEmployees,
        [&] {
            std::unique_ptr<efile::TAirFormWriter> writer = forms::aca::k1095CAirFiling.write(formkit::AirWriteRequest{
                .form = forms::aca::k1095CDescription,
                .returns = returns,
                .client = client,
                .services = services,
                .folder = folder.Path().string(),
                .mode = "P",
                .today = "2025-01-15",
            });
            writer->SaveDocument();
            benchmark::DoNotOptimize(writer->FileName().data());
        },
        [&] { AirRunPeer(peerFile, returns, covered); });
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kAirRunEmployees, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AcaAirRunBesideStreamingPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
