// Writing the IRS AIR form-data file of a 1094-B with 20,000 returns, each
// with its responsible individual, a sponsoring employer, the issuer and
// three covered individuals, through the writer (checks, cleaning, the
// document held in memory, the CR LF lines saved), beside a peer that scans
// the same two tables (returns, covered individuals) and emits the same
// elements with libxml2's streaming writer into a file of its own (see
// bench/support/beside_peer.h for the counters; the ratio is writer time /
// peer time). Counter records_per_s: returns written a second by the
// writer.
//
// The files go under $QY_BENCH_DIR (default: the system's temporary folder).
// Run a Release build: build-rel/bench/efile_bench.
#include "bench/efile/air_bench_support.h"
#include "bench/efile/efile_bench_peer.h"
#include "efile/aca_diff.h"
#include "efile/air_1095b_transmittal.h"
#include "efile/air_1095b_writer.h"
#include "platform/clock/clock.h"
#include "platform/ui/scripted_dialogs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qy_bench::AirBenchAddress;

constexpr int kAirBenchReturns = 20'000;
constexpr int kAirBenchCovered = 3;

efile::Air1094BInput AirBenchFiler() {
    efile::Air1094BInput input;
    input.TaxYear = "2024";
    input.NameLine1 = "Good Health Insurance Co";
    input.NameControl = "GOOD";
    input.TINType = "EIN";
    input.TIN = "311234567";
    input.Phone = "8005550100";
    input.Address = AirBenchAddress(0);
    return input;
}

std::vector<efile::Air1095BReturn> AirBenchReturns(const efile::Air1094BInput& filer) {
    std::vector<efile::Air1095BReturn> returns(kAirBenchReturns);
    for (int i = 0; i < kAirBenchReturns; ++i) {
        efile::Air1095BReturn& r = returns[static_cast<std::size_t>(i)];
        r.Responsible = {"Responsible", "", "Number", "", "NUMB", std::to_string(100000000 + i), "", "A", ""};
        r.Address = AirBenchAddress(i);
        r.ResponsibleAllMonths = "1";
        r.Sponsor = {true, "Acme Widgets Inc", "", "ACME", "123456789"};
        r.SponsorAddress = AirBenchAddress(i + 1);
        r.Issuer = {filer.NameLine1, "", filer.NameControl, filer.TINType, filer.TIN, filer.Phone};
        r.IssuerAddress = filer.Address;
        for (int c = 1; c < kAirBenchCovered; ++c) {
            efile::TCoveredIndividual person;
            person.FirstName = "Covered";
            person.LastName = "Number";
            person.TIN = std::to_string(200000000 + i * kAirBenchCovered + c);
            person.AllMonths = "1";
            r.Covered.push_back(person);
        }
    }
    return returns;
}

// The peer: the same elements straight from the tables, no checks.
class AirBenchPeer : qy_bench::AirBenchXml {
public:
    AirBenchPeer(const std::string& path, const efile::Air1094BInput& f,
                 const std::vector<efile::Air1095BReturn>& returns) {
        xmlTextWriterPtr w = xmlNewTextWriterFilename(path.c_str(), 0);
        if (w == nullptr) std::abort();
        xmlTextWriterSetIndent(w, 1);
        xmlTextWriterSetIndentString(w, BAD_CAST "  ");
        xmlTextWriterStartDocument(w, "1.0", "UTF-8", nullptr);
        xmlTextWriterStartElement(w, BAD_CAST "n1:Form109495BTransmittalUpstream");
        Attribute(w, "xmlns", efile::AIRNamespaceForYear("2024"));
        Attribute(w, "xmlns:irs", "urn:us:gov:treasury:irs:common");
        Attribute(w, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
        Attribute(w, "xmlns:n1", "urn:us:gov:treasury:irs:msg:form1094-1095Btransmitterupstreammessage");
        xmlTextWriterStartElement(w, BAD_CAST "Form1094BUpstreamDetail");
        Attribute(w, "recordType", "String");
        Attribute(w, "lineNum", "0");
        Element(w, "SubmissionId", "1");
        Element(w, "TaxYr", f.TaxYear);
        Name(w, f.NameLine1);
        Element(w, "BusinessNameControlTxt", f.NameControl);
        Element(w, "irs:TINRequestTypeCd", "BUSINESS_TIN");
        Element(w, "irs:EmployerEIN", f.TIN);
        Person(w, "ContactNameGrp", "Jane", "Smith");
        Element(w, "ContactPhoneNum", f.Phone);
        Address(w, f.Address);
        Element(w, "Form1095BAttachedCnt", std::to_string(returns.size()));
        int record = 0;
        for (const efile::Air1095BReturn& r : returns) {
            xmlTextWriterStartElement(w, BAD_CAST "Form1095BUpstreamDetail");
            Attribute(w, "recordType", "String");
            Attribute(w, "lineNum", "0");
            Element(w, "RecordId", std::to_string(++record));
            Element(w, "CorrectedInd", "0");
            Element(w, "TaxYr", f.TaxYear);
            xmlTextWriterStartElement(w, BAD_CAST "ResponsibleIndividualGrp");
            Person(w, "ResponsibleIndividualName", r.Responsible.FirstName, r.Responsible.LastName);
            Element(w, "PersonNameControlTxt", r.Responsible.NameControl);
            Element(w, "irs:TINRequestTypeCd", "INDIVIDUAL_TIN");
            Element(w, "TIN", r.Responsible.TIN);
            Address(w, r.Address);
            Element(w, "HealthCoverageOriginCd", r.Responsible.OriginCode);
            xmlTextWriterEndElement(w);
            xmlTextWriterStartElement(w, BAD_CAST "SponsoringEmployerInfoGrp");
            Name(w, r.Sponsor.NameLine1);
            Element(w, "BusinessNameControlTxt", r.Sponsor.NameControl);
            Element(w, "irs:EIN", r.Sponsor.EIN);
            Element(w, "irs:TINRequestTypeCd", "BUSINESS_TIN");
            Address(w, r.SponsorAddress);
            xmlTextWriterEndElement(w);
            xmlTextWriterStartElement(w, BAD_CAST "IssuerInfoGrp");
            Name(w, r.Issuer.NameLine1);
            Element(w, "BusinessNameControlTxt", r.Issuer.NameControl);
            Element(w, "irs:TINRequestTypeCd", "BUSINESS_TIN");
            Element(w, "irs:EIN", r.Issuer.EIN);
            Element(w, "ContactPhoneNum", r.Issuer.Phone);
            Address(w, r.IssuerAddress);
            xmlTextWriterEndElement(w);
            efile::TCoveredIndividual self;
            self.FirstName = r.Responsible.FirstName;
            self.LastName = r.Responsible.LastName;
            self.TIN = r.Responsible.TIN;
            Covered(w, self);
            for (const efile::TCoveredIndividual& c : r.Covered) Covered(w, c);
            xmlTextWriterEndElement(w);
        }
        xmlTextWriterEndDocument(w);
        xmlFreeTextWriter(w);
    }
};

void BM_Air1095BWriter(benchmark::State& state) {
    const std::filesystem::path folder = qy_bench::EfileBenchFolder("air-1095b", "writer");
    const efile::Air1094BInput filer = AirBenchFiler();
    const std::vector<efile::Air1095BReturn> returns = AirBenchReturns(filer);
    qy_bench::AirBenchClient client;
    platform::ManualClock clock;
    platform::ui::ScriptedDialogs dialogs;
    const std::string peerFile = (folder / "peer.xml").string();
    qy_bench::TimeBesidePeer(
        state, kAirBenchReturns,
        [&] {
            efile::TXML1095B writer(efile::AirWriterServices{dialogs, client, clock}, (folder / "writer").string(),
                                    "1095-B");
            writer.BeginDocument();
            efile::WriteAir1095BTransmittal(writer, filer, returns);
            writer.SaveDocument();
            benchmark::DoNotOptimize(writer.FileName().data());
        },
        [&] { AirBenchPeer peer(peerFile, filer, returns); });
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kAirBenchReturns, benchmark::Counter::kIsRate);
    qy_bench::RemoveEfileBenchFolder(folder);
}
BENCHMARK(BM_Air1095BWriter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
