// Reading 8 MB AIR files as the XREF and correction commands read them (as
// they go, from the file): a 1094-C form-data file
// written by the writer (as many employees as make 8 MB, each with three
// covered individuals), one made mostly of empty elements (a thousand in
// each 1095-C record), an acknowledgement of record errors, and the
// correction read of the written file. Each beside a plain read of the
// same file into memory (bench/support/beside_peer.h counters; ratio = read
// time / plain read time), with the peak memory one read adds
// (bench/support/peak_memory.h) beside the file's size:
//   file_MB       the file's size
//   peak_MB       what one read adds to the process at its peak
//   over_file_MB  peak_MB less file_MB; the label says whether it stays
//                 within 64 MB
//   tree_MB       the same for the file's text read whole, libxml2's tree
//                 of it and its copy into ReadXml's elements (the tree
//                 readers' way), for scale
//
// The files go under $QY_BENCH_DIR (default: the system's temporary folder).
// Run a Release build: build-rel/bench/efile_bench --benchmark_filter=AirRead
#include "bench/efile/air_bench_support.h"
#include "bench/efile/efile_bench_peer.h"
#include "bench/support/peak_memory.h"
#include "efile/air_1095c_transmittal.h"
#include "efile/air_1095c_writer.h"
#include "efile/air_acknowledgement.h"
#include "efile/air_correction.h"
#include "efile/air_xref_file.h"
#include "platform/clock/clock.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/xml/xml_reader.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kAirReadBytes = 8u << 20;
constexpr double kAirReadMegabyte = 1024.0 * 1024.0;
constexpr double kAirReadAllowedOverFileMB = 64.0;
constexpr const char* kAirReadReceipt = "1094C-24-00012345";

// The writer's file of as many employees as make about 8 MB; its path.
std::string AirReadWrittenFile(const std::filesystem::path& folder) {
    qy_bench::AirBenchClient client;
    platform::ManualClock clock;
    platform::ui::ScriptedDialogs dialogs;
    const efile::Air1094CInput transmittal = qy_bench::AirBenchTransmittal();
    const auto write = [&](int employees) {
        efile::TXML1095C writer(efile::AirWriterServices{dialogs, client, clock}, folder.string(), "1095-C");
        writer.BeginDocument();
        efile::WriteAir1095CTransmittal(writer, transmittal, qy_bench::AirBenchEmployees(employees, 3));
        writer.SaveDocument();
        return writer.FileName();
    };
    const std::string sample = write(200);
    const double perEmployee = static_cast<double>(std::filesystem::file_size(sample)) / 200.0;
    std::filesystem::remove(sample);
    return write(static_cast<int>(static_cast<double>(kAirReadBytes) / perEmployee));
}

// 1095-C records of a name and an SSN, each with a thousand empty elements,
// to about 8 MB.
std::string AirReadEmptyElements() {
    std::string xml = qy_bench::AirBenchFormDataHead();
    std::string empties;
    for (int i = 0; i < 1000; ++i) empties += i % 2 == 0 ? "<A/>" : "<B></B>";
    char ssn[16];
    for (int r = 1; xml.size() < kAirReadBytes; ++r) {
        std::snprintf(ssn, sizeof ssn, "%09d", 100000000 + r);
        xml += "<Form1095CUpstreamDetail><RecordId>" + std::to_string(r) +
               "</RecordId><EmployeeInfoGrp><OtherCompletePersonName><PersonFirstNm>E</PersonFirstNm>"
               "<PersonLastNm>N</PersonLastNm></OtherCompletePersonName><irs:SSN>" +
               ssn + "</irs:SSN></EmployeeInfoGrp><EmployeeOfferAndCoverageGrp>" + empties +
               "</EmployeeOfferAndCoverageGrp></Form1095CUpstreamDetail>\r\n";
    }
    return xml + std::string(qy_bench::kAirBenchFormDataTail);
}

// Record errors, two a record, to about 8 MB.
std::string AirReadAcknowledgement() {
    std::string xml = qy_bench::AirBenchAcknowledgementHead();
    for (int r = 1; xml.size() < kAirReadBytes; ++r)
        xml += qy_bench::AirBenchRecordErrors(kAirReadReceipt, r, "The element is not valid");
    return xml + std::string(qy_bench::kAirBenchAcknowledgementTail);
}

void AirReadWrite(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) std::abort();
    std::fclose(file);
}

// Times `read` of the file `path` beside a plain read of it and adds the
// memory counters. The heap's free memory (the making of the file's text
// leaves much) goes back to the system and both reads run once before they
// are timed, so that neither pays for tidying what came before it; the
// memory is measured after the timing, in child processes.
void AirReadBesidePlainRead(benchmark::State& state, const std::string& path, const std::function<void()>& read) {
    const auto plainRead = [&] {
        const std::string text = qy_bench::ReadEfileBenchFile(path);
        benchmark::DoNotOptimize(text.data());
    };
    ::malloc_trim(0);
    read();
    plainRead();
    qy_bench::TimeBesidePeer(state, 1, read, plainRead);
    const long peakKb = qy_bench::PeakMemoryAddedKb(read);
    const long treeKb = qy_bench::PeakMemoryAddedKb([&] {
        const platform::xml::XmlReadElement root = platform::xml::ReadXml(qy_bench::ReadEfileBenchFile(path));
        benchmark::DoNotOptimize(root.Children.size());
    });
    if (peakKb < 0 || treeKb < 0) {
        state.SkipWithError("the peak memory could not be measured");
        return;
    }
    const double fileMB = static_cast<double>(std::filesystem::file_size(path)) / kAirReadMegabyte;
    const double peakMB = static_cast<double>(peakKb) / 1024.0;
    state.counters["file_MB"] = fileMB;
    state.counters["peak_MB"] = peakMB;
    state.counters["over_file_MB"] = peakMB - fileMB;
    state.counters["tree_MB"] = static_cast<double>(treeKb) / 1024.0;
    state.SetLabel(peakMB - fileMB <= kAirReadAllowedOverFileMB ? "peak within file + 64 MB"
                                                                 : "PEAK OVER file + 64 MB");
}

void AirReadFormData(benchmark::State& state, const std::string& path) {
    AirReadBesidePlainRead(state, path, [&] {
        const efile::AirXrefContent xref = efile::BuildAirXrefFile(path, kAirReadReceipt, "2024", {});
        if (xref.Lines.size() < 2) std::abort();
        benchmark::DoNotOptimize(xref.Lines.data());
    });
}

void AirReadWrittenFormData(benchmark::State& state) {
    const std::filesystem::path folder = qy_bench::EfileBenchFolder("air-read-written");
    AirReadFormData(state, AirReadWrittenFile(folder));
    qy_bench::RemoveEfileBenchFolder(folder);
}
BENCHMARK(AirReadWrittenFormData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void AirReadEmptyElementFormData(benchmark::State& state) {
    const std::filesystem::path folder = qy_bench::EfileBenchFolder("air-read-empty");
    const std::string path = (folder / "empty.xml").string();
    AirReadWrite(path, AirReadEmptyElements());
    AirReadFormData(state, path);
    qy_bench::RemoveEfileBenchFolder(folder);
}
BENCHMARK(AirReadEmptyElementFormData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void AirReadAcknowledgementFile(benchmark::State& state) {
    const std::filesystem::path folder = qy_bench::EfileBenchFolder("air-read-ack");
    const std::string path = (folder / "Ack_1094C-24-00012345_1.xml").string();
    AirReadWrite(path, AirReadAcknowledgement());
    AirReadBesidePlainRead(state, path, [&] {
        const efile::AirAcknowledgement ack = efile::ReadAirAcknowledgementFile(path);
        if (ack.RecordIds.empty()) std::abort();
        benchmark::DoNotOptimize(ack.RecordIds.data());
    });
    qy_bench::RemoveEfileBenchFolder(folder);
}
BENCHMARK(AirReadAcknowledgementFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void AirReadCorrectionPayer(benchmark::State& state) {
    const std::filesystem::path folder = qy_bench::EfileBenchFolder("air-read-correction");
    const std::string path = AirReadWrittenFile(folder);
    platform::ui::ScriptedDialogs dialogs;
    AirReadBesidePlainRead(state, path, [&] {
        const efile::TCorrectedSubmissionInfoGrp payer = efile::ReadCorrectedSubmissionInfo(dialogs, path);
        if (payer.PayerTIN.empty()) std::abort();
        benchmark::DoNotOptimize(payer.PayerTIN.data());
    });
    qy_bench::RemoveEfileBenchFolder(folder);
}
BENCHMARK(AirReadCorrectionPayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
