// The laser printer over the pages of one run: the overlay a copy sends on
// every page is read once and sent again while its file stays as it was,
// but a file that changed (its bytes, size or time), another file, another
// scrambling, or a file that went away is seen at the next page, as when
// every page read it; and the cursor moves of a run's later pages (whose
// number texts are kept) send what the first pages sent.
#include "formkit/printing/laser_printer.h"

#include "datamodel/program_values.h"
#include "formkit/printing/pcl_overlay_file.h"
#include "platform/base/exception.h"
#include "platform/base/float_text.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/formkit/memory_raw_sink.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

std::span<const uint8_t> RunBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class LaserPrinterRunTest : public ::testing::Test {
protected:
    LaserPrinterRunTest() {
        auto sink = std::make_unique<MemoryRawSink>();
        sink_ = sink.get();
        printer_ = std::make_unique<TLaserPrinter>(LaserPrinterServices{dialogs_, program_}, std::move(sink));
        printer_->StartJob("W-2 Copy B");
    }
    void TearDown() override { dialogs_.Verify(); }

    // What SendOverlayFile adds to the open job.
    std::string NextPage() {
        const size_t before = sink_->OpenBytes().size();
        printer_->SendOverlayFile();
        return sink_->OpenBytes().substr(before);
    }

    platform::testing::TempDir folder_;
    platform::ui::ScriptedDialogs dialogs_;
    datamodel::ProgramValues program_;
    MemoryRawSink* sink_ = nullptr;
    std::unique_ptr<TLaserPrinter> printer_;
};

TEST_F(LaserPrinterRunTest, EachPageSendsTheOverlayAsItsFileNowIs) {
    const std::string path = folder_.File("W2B.OVR");
    const std::string other = folder_.File("W2C.OVR");
    WriteOverlayFile(path, RunBytes("\x1b*c1F"));
    WriteOverlayFile(other, RunBytes("\x1b*c3F"));
    printer_->OverlayFile = path;
    EXPECT_EQ(NextPage(), "\x1b*c1F");
    EXPECT_EQ(NextPage(), "\x1b*c1F");

    // Rewritten longer, then with as many bytes but an hour later.
    WriteOverlayFile(path, RunBytes("\x1b*c12F"));
    EXPECT_EQ(NextPage(), "\x1b*c12F");
    const auto written = std::filesystem::last_write_time(path);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::vector<uint8_t> stored = ScrambleOverlay(RunBytes("\x1b*c99F"));
        out.write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
    }
    std::filesystem::last_write_time(path, written + std::chrono::hours(1));
    EXPECT_EQ(NextPage(), "\x1b*c99F");

    // Another copy's file, and back.
    printer_->OverlayFile = other;
    EXPECT_EQ(NextPage(), "\x1b*c3F");
    printer_->OverlayFile = path;
    EXPECT_EQ(NextPage(), "\x1b*c99F");

    // The same file read without the shift: its stored bytes up to the mark.
    printer_->OverlayScrambled = false;
    const std::vector<uint8_t> stored = ScrambleOverlay(RunBytes("\x1b*c99F"));
    EXPECT_EQ(NextPage(), std::string(stored.begin(), stored.end() - 1));
    printer_->OverlayScrambled = true;
    EXPECT_EQ(NextPage(), "\x1b*c99F");

    printer_->EndJob();
    ASSERT_EQ(sink_->Jobs().size(), 1U);
}

TEST_F(LaserPrinterRunTest, AnOverlayThatWentAwayStopsTheNextPage) {
    const std::string path = folder_.File("W2B.OVR");
    WriteOverlayFile(path, RunBytes("\x1b*c1F"));
    printer_->OverlayFile = path;
    EXPECT_EQ(NextPage(), "\x1b*c1F");
    std::filesystem::remove(path);
    const std::string before = sink_->OpenBytes();
    EXPECT_THROW(printer_->SendOverlayFile(), platform::Exception);
    EXPECT_EQ(sink_->OpenBytes(), before) << "nothing of the missing overlay is sent";
    // Put back, it is read again.
    WriteOverlayFile(path, RunBytes("\x1b*c2F"));
    EXPECT_EQ(NextPage(), "\x1b*c2F");
    printer_->AbortJob();
}

TEST_F(LaserPrinterRunTest, LaterPagesMoveAsTheFirstPagesDid) {
    // More places than a run keeps texts for, each visited on three pages,
    // rows and columns both.
    std::vector<float> places;
    for (int step = 0; step < 700; ++step) places.push_back(static_cast<float>(step) * 0.173f - 20);
    std::vector<std::string> firstPage;
    for (int page = 0; page < 3; ++page) {
        for (size_t i = 0; i < places.size(); ++i) {
            const float row = places[i];
            const float column = places[places.size() - 1 - i];
            const size_t before = sink_->OpenBytes().size();
            printer_->MoveTo(row, column);
            const std::string sent = sink_->OpenBytes().substr(before);
            if (page == 0) {
                const std::string expected =
                    "\x1b&a" + platform::FloatToTextGeneral(static_cast<long double>(row), 15) + "R\x1b*p" +
                    platform::FloatToTextGeneral(static_cast<long double>(column) * 30, 15) + "X";
                ASSERT_EQ(sent, expected) << row << ", " << column;
                firstPage.push_back(sent);
            } else {
                ASSERT_EQ(sent, firstPage[i]) << "page " << page + 1 << ": " << row << ", " << column;
            }
        }
    }
    printer_->AbortJob();
}

} // namespace
} // namespace formkit::testing
