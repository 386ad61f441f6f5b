// The XREF file of an AIR 1094-C transmission of 50,000 records whose
// acknowledgement reports 10,000 record errors (two on each of 5,000
// records): the acknowledgement read, the form-data file read and matched,
// and the CSV lines written through the replacing writer, beside a peer
// that parses both documents with libxml2 (xmlReadMemory) and writes the
// same CSV bytes, line by line, through a FILE* flushed to the disk and
// renamed as the writer's file is (bench/support/beside_peer.h counters;
// ratio = ours / peer's).
//
// The files go under $QY_BENCH_DIR (default: the system's temporary folder).
// Run a Release build: build-rel/bench/efile_bench --benchmark_filter=Xref
#include "bench/efile/air_bench_support.h"
#include "bench/efile/efile_bench_peer.h"
#include "efile/air_acknowledgement.h"
#include "efile/air_xref_file.h"
#include "platform/files/replacing_file_writer.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kXrefBenchRecords = 50'000;
constexpr int kXrefBenchErrorRecords = 5'000;
constexpr const char* kXrefBenchReceipt = "1094C-24-00012345";

std::string XrefBenchFormData() {
    std::string xml = qy_bench::AirBenchFormDataHead();
    char tin[16];
    for (int r = 1; r <= kXrefBenchRecords; ++r) {
        std::snprintf(tin, sizeof tin, "%09d", 100000000 + r);
        const std::string n = std::to_string(r);
        xml += "    <Form1095CUpstreamDetail>\r\n      <RecordId>" + n +
               "</RecordId>\r\n      <TaxYr>2024</TaxYr>\r\n      <EmployeeInfoGrp>\r\n"
               "        <OtherCompletePersonName>\r\n          <PersonFirstNm>EMPLOYEE</PersonFirstNm>\r\n"
               "          <PersonMiddleNm>Q</PersonMiddleNm>\r\n          <PersonLastNm>NUMBER" +
               n + "</PersonLastNm>\r\n        </OtherCompletePersonName>\r\n        <irs:SSN>" + tin +
               "</irs:SSN>\r\n      </EmployeeInfoGrp>\r\n    </Form1095CUpstreamDetail>\r\n";
    }
    return xml + std::string(qy_bench::kAirBenchFormDataTail);
}

// Two errors on every tenth record.
std::string XrefBenchAcknowledgement() {
    std::string xml = qy_bench::AirBenchAcknowledgementHead();
    for (int e = 1; e <= kXrefBenchErrorRecords; ++e) xml += qy_bench::AirBenchRecordErrors(kXrefBenchReceipt, e * 10);
    return xml + std::string(qy_bench::kAirBenchAcknowledgementTail);
}

void XrefBesideLibxml2(benchmark::State& state) {
    const std::string formData = XrefBenchFormData();
    const std::string acknowledgement = XrefBenchAcknowledgement();
    const std::filesystem::path folder = qy_bench::EfileBenchFolder("air-xref");
    const std::string target = (folder / (std::string(kXrefBenchReceipt) + ".csv")).string();
    const efile::AirXrefContent expected =
        efile::BuildAirXref(formData, kXrefBenchReceipt, "2024", efile::ReadAirAcknowledgement(acknowledgement));
    if (expected.Lines.size() != 1 + 2 * kXrefBenchErrorRecords) {
        state.SkipWithError("unexpected XREF");
        return;
    }
    qy_bench::TimeBesidePeer(
        state, kXrefBenchRecords,
        [&] {
            const efile::AirXrefContent xref = efile::BuildAirXref(
                formData, kXrefBenchReceipt, "2024", efile::ReadAirAcknowledgement(acknowledgement));
            platform::ReplacingFileWriter file(target);
            const std::string text = efile::XrefFileText(xref.Lines);
            file.Write(text.data(), static_cast<int32_t>(text.size()));
            file.Commit();
        },
        [&] {
            for (const std::string* text : {&acknowledgement, &formData}) {
                xmlDocPtr doc = xmlReadMemory(text->data(), static_cast<int>(text->size()), nullptr, nullptr,
                                              XML_PARSE_NONET);
                benchmark::DoNotOptimize(doc);
                xmlFreeDoc(doc);
            }
            qy_bench::EfilePeerFile file(folder);
            for (const std::string& line : expected.Lines) {
                file.Write(line.data(), line.size());
                file.Write("\r\n", 2);
            }
            file.Finish(qy_bench::EfilePeerEnd{true, true});
        });
    qy_bench::RemoveEfileBenchFolder(folder);
}
BENCHMARK(XrefBesideLibxml2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
