// The PCL laser printer over an in-memory raw sink: cursor moves with and
// without an overlay file, the font selections and the page set-up byte
// for byte, amounts and their zero rules, overlays restored from their
// stored form and sent ahead of the page, the printer font pack sent once
// per run (and its refusals), and failed sink calls reported with nothing
// left behind. The expected bytes are worked out by hand from the PCL
// commands; the PCL reader (pcl_tokens.h) reads streams back.
#include "formkit/printing/laser_printer.h"

#include "datamodel/program_values.h"
#include "formkit/printing/pcl_overlay_file.h"
#include "platform/base/exception.h"
#include "platform/base/float_text.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/os_file_system.h"
#include "platform/print/raw_file_sink.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/formkit/memory_raw_sink.h"
#include "tests/formkit/pcl_tokens.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The scripted dialogs are given this exact text, so a change of wording in the program has to be
// made here too. The Yes and the No answer share it; runs with automatic download must not show
// it.
constexpr std::string_view kFontsQuestion =
    "Zelm fonts are about to be downloaded for this session.\r\n\r\nOkay to proceed?";

// Binary mode keeps CR LF and the end mark 0x1A from being translated. A file that cannot be
// opened reads as an empty string, not as an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the bytes as given, with neither the shift nor the refusals of WriteOverlayFile, so tests
// can store junk, wrapped bytes or a file without an end mark. The stream closes on return, so a
// read that follows sees everything.
void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A view, not a copy: the text must outlive the span. A temporary string passed inside a call
// lives until that call is over, which is enough here.
std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class LaserPrinterTest : public ::testing::Test {
protected:
    // The plain pointer is taken before the sink moves into the printer, which owns it from then
    // on; sink_ is valid as long as printer_ lives.
    LaserPrinterTest() {
        auto sink = std::make_unique<MemoryRawSink>();
        sink_ = sink.get();
        printer_ = std::make_unique<TLaserPrinter>(LaserPrinterServices{dialogs_, program_}, std::move(sink));
    }
    // Runs after each test, so a message box that was expected but never shown fails a test whose
    // own checks all passed.
    void TearDown() override { dialogs_.Verify(); }

    // What one job made of `send` carried to the printer.
    std::string Sent(auto send) {
        // Finished jobs pile up in the sink over a test, so the last one is taken. `send` must
        // leave the job open, because it is ended here.
        printer_->StartJob("W-2");
        send(*printer_);
        printer_->EndJob();
        return sink_->Jobs().back().Bytes;
    }

    // Call it before the step that fails: the script has to know the box and its answer by the
    // time the box appears.
    void ExpectError(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }

    // Members are destroyed in reverse order, so the printer goes first, before the dialogs and
    // program values it was built with, and the folder with the overlay files goes last.
    platform::testing::TempDir folder_;
    platform::ui::ScriptedDialogs dialogs_;
    datamodel::ProgramValues program_;
    MemoryRawSink* sink_ = nullptr;
    std::unique_ptr<TLaserPrinter> printer_;
};

TEST_F(LaserPrinterTest, MoveToAppliesTheOffsetsOnlyWithoutAnOverlayFile) {
    struct Case {
        float row, column, rowOffset, colOffset;
        bool overlay;
        std::string_view expected;
    };
    // With offsets and no overlay, row 2.5 - 0.5 gives 2 and column (80 - 1) x 30 gives 2370. A
    // column is a tenth of an inch, so 30 dots at 300 dots per inch; rows are sent as rows and are
    // not scaled.
    const Case cases[] = {
        // 5.9f + 1 = 6.9f, widened: 6.900000095367431640625; (14.5 + 2) x 30.
        {5.9f, 14.5f, 1, 2, false, "\x1b&a6.90000009536743R\x1b*p495X"},
        // The overlay's own positions: 5.9f is 5.900000095367431640625.
        {5.9f, 14.5f, 1, 2, true, "\x1b&a5.90000009536743R\x1b*p435X"},
        {6, 0, 0, 0, false, "\x1b&a6R\x1b*p0X"},
        {0, 0, 0, 0, true, "\x1b&a0R\x1b*p0X"},
        // 0.1f x 30 in extended precision is not 3.
        {1, 0.1f, 0, 0, false, "\x1b&a1R\x1b*p3.00000004470348X"},
        {2.5f, 80, -0.5f, -1, false, "\x1b&a2R\x1b*p2370X"},
    };
    for (const Case& c : cases) {
        // One printer serves all the cases, so both offsets and the overlay name are set anew each
        // time, or a case would inherit those of the one before.
        printer_->RowOffset = c.rowOffset;
        printer_->ColOffset = c.colOffset;
        // The file is never created. For a cursor move it is enough that a name is set; the
        // overlay itself is read only when it is sent.
        printer_->OverlayFile = c.overlay ? folder_.File("W2B.OVR") : "";
        EXPECT_EQ(Sent([&](TLaserPrinter& p) { p.MoveTo(c.row, c.column); }), c.expected)
            << c.row << ", " << c.column << (c.overlay ? " with an overlay" : "");
    }
}

// Every number a cursor move sends reads as the platform's general format
// of the widened value: a sweep of rows and columns across the page, and
// values at the edges of fixed notation.
TEST_F(LaserPrinterTest, MoveToWritesNumbersAsThePlatformFormatsThem) {
    // Negative zero, tiny and huge values come first. The sweep below then runs to 2000 x 0.0437 =
    // 87.4, past 80 columns and 66 rows, and the reciprocals add fractions such as 1/3 that need
    // all 15 digits.
    std::vector<float> values = {0.0f, -0.0f, 1e-5f, 1e-4f, 0.0001234f, -3.75f, 1e14f, 3.4e37f, 123456.7f};
    for (int step = 0; step <= 2000; ++step) values.push_back(static_cast<float>(step) * 0.0437f);
    for (int step = 1; step <= 200; ++step) values.push_back(1.0f / static_cast<float>(step));
    printer_->StartJob("W-2");
    for (const float value : values) {
        // No offset or overlay is set in this test, so the value itself is what must appear. The
        // expected column widens before it multiplies: in float, 0.1f x 30 would round to 3 and
        // lose the digits the printer sends.
        printer_->MoveTo(value, value);
        const std::string expected = "\x1b&a" + platform::FloatToTextGeneral(static_cast<long double>(value), 15) +
                                     "R\x1b*p" +
                                     platform::FloatToTextGeneral(static_cast<long double>(value) * 30, 15) + "X";
        // OpenBytes holds everything sent since the job started, so the comparison works only
        // because every value gets a job of its own. Aborting the job also keeps thousands of
        // finished jobs from piling up in the sink.
        ASSERT_EQ(sink_->OpenBytes(), expected) << value;
        printer_->AbortJob();
        printer_->StartJob("W-2");
    }
}

TEST_F(LaserPrinterTest, FontSelectionsPageSetUpAndResetAreSentByteForByte) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*send)(TLaserPrinter&);
        std::string_view expected;
    };
    // The escape and a following E are written as two literals because E is a hex digit: in one
    // literal the compiler would read \x1bE as a single escape. Within a sequence a lower-case
    // letter ends one command and keeps the prefix for the next; a capital ends the sequence.
    const Case cases[] = {
        {"Courier 12", [](TLaserPrinter& p) { p.SelectCourier12(); }, "\x1b(11U\x1b(s0p12h12v0s0b3T"},
        {"compressed", [](TLaserPrinter& p) { p.SelectCompressedFont(); }, "\x1b(8U\x1b(s0p16.67h8.5v0s0b0T"},
        {"4-up page", [](TLaserPrinter& p) { p.InitPage(true); }, "\x1b" "E\x1b&l1x-90u2a0o0e66f6C\x1b&a0L"},
        {"two-form page", [](TLaserPrinter& p) { p.InitPage(false); },
         "\x1b" "E\x1b&l1x2a0o0e66F\x1b&a0L\x1b&l8C"},
        {"reset", [](TLaserPrinter& p) { p.Reset(true); }, "\x1b" "E"},
        {"no reset", [](TLaserPrinter& p) { p.Reset(false); }, ""},
        {"text", [](TLaserPrinter& p) { p.Send("123-45-6789"); }, "123-45-6789"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sent(c.send), c.expected) << c.name;
    // The reader sees the attributes the selections ask for.
    const std::vector<PclToken> tokens = ReadPclTokens(Sent([](TLaserPrinter& p) { p.SelectCompressedFont(); }));
    // One token for the symbol set and six for the chained (s sequence: spacing, pitch, height,
    // style, weight and typeface. Pitch and height are therefore tokens 2 and 3.
    ASSERT_EQ(tokens.size(), 7u);
    EXPECT_EQ(tokens[0].Name(), "(U");
    EXPECT_EQ(tokens[0].text, "8");
    EXPECT_EQ(tokens[2].Name(), "(sH");
    EXPECT_DOUBLE_EQ(tokens[2].Number(), 16.67);
    EXPECT_EQ(tokens[3].Name(), "(sV");
    EXPECT_DOUBLE_EQ(tokens[3].Number(), 8.5);
}

// Follows one printer from its state before a job, through StartJob, to an aborted job that never
// reaches the finished list.
TEST_F(LaserPrinterTest, JobStateAndPageLength) {
    EXPECT_EQ(printer_->Column, 0);
    EXPECT_EQ(printer_->PageLength(), 66);
    EXPECT_TRUE(printer_->OverlayScrambled);
    EXPECT_FALSE(printer_->HasOverlayFile());
    // Two forms of 33 lines fill the same page as before: 33 x 2 = 66.
    printer_->LinesPerPage = 33;
    printer_->FormsPerPage = 2;
    EXPECT_EQ(printer_->PageLength(), 66);
    printer_->StartJob("Copy B");
    EXPECT_TRUE(printer_->Printing());
    // StartJob moves the column from 0 to 1 but leaves the line at 0.
    EXPECT_EQ(printer_->Column, 1);
    EXPECT_EQ(printer_->Line, 0);
    printer_->Send("ABC");
    EXPECT_EQ(printer_->Column, 1) << "PCL text moves no column";
    printer_->AbortJob();
    EXPECT_FALSE(printer_->Printing());
    EXPECT_EQ(sink_->Aborted(), 1);
    EXPECT_TRUE(sink_->Jobs().empty());
}

TEST_F(LaserPrinterTest, AmountsFollowTheZeroRules) {
    // The part after the semicolon formats negative amounts. Leading zeros come out as blanks up
    // to the last digit before the point, so the width stays that of the format: 13 characters for
    // 1234.50, and 14 for -5.00 with its parentheses.
    constexpr std::string_view kFormat = "0000000000.00;(000000000.00)";
    struct Case {
        bool suppress;
        bool corrected;
        int64_t cents;
        std::string_view expected;
    };
    // An amount vanishes only when it is zero, zeros are suppressed and the form is not a
    // corrected one. A corrected form has to show 0.00, and with suppression off a zero prints as
    // well.
    const Case cases[] = {
        {true, false, 123450, "      1234.50"},
        {true, false, 0, ""},
        {true, true, 0, "         0.00"},
        {false, false, 0, "         0.00"},
        {false, false, -500, "(        5.00)"},
    };
    for (const Case& c : cases) {
        printer_->SuppressZeros = c.suppress;
        printer_->PrintCorrected = c.corrected;
        EXPECT_EQ(Sent([&](TLaserPrinter& p) { p.PrintAmount(kFormat, platform::Currency::FromCents(c.cents)); }),
                  c.expected)
            << c.cents << (c.suppress ? " suppressed" : "") << (c.corrected ? " corrected" : "");
    }
}

// The overlay "ESC *c0F CR LF A B" stored with the key 0x47, by hand:
// 1B+47=62, 2A+47=71, 63+47=AA, 30+47=77, 46+47=8D; CR LF as they are;
// 41+47=88, 42+47=89; then the end mark 26.
constexpr std::string_view kOverlayPcl = "\x1b*c0F\r\nAB";
constexpr std::string_view kOverlayStored = "\x62\x71\xAA\x77\x8D\r\n\x88\x89\x1a";

TEST_F(LaserPrinterTest, OverlayFilesAreStoredShiftedByTheKey) {
    const std::vector<uint8_t> stored = ScrambleOverlay(AsBytes(kOverlayPcl));
    // The end mark is part of what ScrambleOverlay returns, so the same bytes are expected from it
    // and from the file written below.
    EXPECT_EQ(std::string(stored.begin(), stored.end()), kOverlayStored);
    const std::string path = folder_.File("W2B.OVR");
    WriteOverlayFile(path, AsBytes(kOverlayPcl));
    EXPECT_EQ(ReadBytes(path), kOverlayStored);
    // The three values that would read back as the end mark, CR or LF.
    for (const uint8_t refused : {0xD3, 0xC6, 0xC3}) {
        // Adding 0x47 wraps past 0xFF: D3 becomes 1A (end mark), C6 becomes 0D (CR) and C3 becomes
        // 0A (LF). Reading could not tell these from the real marks, so writing has to refuse
        // them.
        const std::string pcl = std::string("AB") + static_cast<char>(refused);
        EXPECT_THROW(WriteOverlayFile(path, AsBytes(pcl)), EOverlayError) << int(refused);
    }
    EXPECT_EQ(ReadBytes(path), kOverlayStored) << "a refused overlay leaves the file as it was";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1) << "no temporary file left";
}

TEST_F(LaserPrinterTest, OverlaysAreRestoredAndStopAtTheEndMark) {
    struct Case {
        const char* name;
        // Held as a string with its own length, since the wrapping case contains a zero byte at
        // which a C string would stop.
        std::string stored;
        bool scrambled;
        std::string expected;
    };
    // The cases store 15, 3, 4, 7 and 2 bytes. They share one path, and the differing sizes let a
    // printer that keeps an overlay between pages notice the new contents even when the file time
    // has not moved on. CR and LF are not shifted back: 0D stays 0D rather than becoming C6.
    const Case cases[] = {
        {"stored overlay with junk after the mark", std::string(kOverlayStored) + "\x88junk", true,
         std::string(kOverlayPcl)},
        {"first byte 26", "\x1a\x88\x89", true, ""},
        {"no end mark: sent whole", "\x88\r\x89\n", true, "A\rB\n"},
        {"not scrambled", "AB\r\n\x1a" "CD", false, "AB\r\n"},
        // 0x47 - 0x47 wraps to 0; 0x00 - 0x47 wraps to 0xB9.
        {"wrapping", std::string("\x47\x00", 2), true, std::string("\x00\xB9", 2)},
    };
    const std::string path = folder_.File("W2C.OVR");
    for (const Case& c : cases) {
        WriteBytes(path, c.stored);
        printer_->OverlayFile = path;
        printer_->OverlayScrambled = c.scrambled;
        EXPECT_EQ(Sent([](TLaserPrinter& p) { p.SendOverlayFile(); }), c.expected) << c.name;
    }
    // An empty name means there is no overlay, which is not an error; a name whose file is missing
    // is one, as a later test shows.
    printer_->OverlayFile.clear();
    EXPECT_EQ(Sent([](TLaserPrinter& p) { p.SendOverlayFile(); }), "") << "no overlay file";
}

TEST_F(LaserPrinterTest, APageSendsItsOverlayFirstThenFontAndValues) {
    const std::string path = folder_.File("W2B.OVR");
    // An overlay that draws a rule: cursor, rectangle size and fill.
    WriteOverlayFile(path, AsBytes("\x1b*p100x200Y\x1b*c2400a3b0P"));
    // The overlay ends with the cursor at its own place, so it goes out first and the MoveTo calls
    // after it set absolute positions. Columns 10 and 50 become 300 and 1500; row 3 stays 3
    // despite the offset of 9.
    printer_->OverlayFile = path;
    printer_->RowOffset = 9; // not applied: the overlay sets the positions
    const std::string page = Sent([](TLaserPrinter& p) {
        p.SendOverlayFile();
        p.SelectCourier12();
        p.MoveTo(3, 10);
        p.Send("JANE DOE");
        p.MoveTo(4.5f, 50);
        p.PrintAmount("0000000000.00", platform::Currency::FromCents(5000000));
    });
    std::vector<std::string> seen;
    // Flattens the tokens to "name value" strings, so the whole page is compared in order and a
    // mismatch prints readably.
    for (const PclToken& token : ReadPclTokens(page))
        seen.push_back(token.kind == PclToken::Kind::Text ? "text " + token.text : token.Name() + " " + token.text);
    const std::vector<std::string> expected = {
        "*pX 100", "*pY 200", "*cA 2400", "*cB 3", "*cP 0",    // the overlay
        "(U 11", "(sP 0", "(sH 12", "(sV 12", "(sS 0", "(sB 0", "(sT 3", // Courier 12
        "&aR 3", "*pX 300", "text JANE DOE",
        "&aR 4.5", "*pX 1500", "text      50000.00",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(LaserPrinterTest, AMissingOverlayRaisesTheFileErrorAndSendsNothing) {
    printer_->OverlayFile = folder_.File("NONE.OVR");
    printer_->StartJob("W-2");
    // The error comes before any byte of the overlay is sent, and unlike a failed sink call it
    // leaves the job open, so the caller has to abort it. No message box is expected here.
    EXPECT_THROW(printer_->SendOverlayFile(), platform::Exception);
    EXPECT_TRUE(sink_->OpenBytes().empty());
    printer_->AbortJob();
    EXPECT_TRUE(sink_->Jobs().empty());
}

TEST_F(LaserPrinterTest, EveryFailedSinkCallDropsTheJobAndIsReported) {
    struct Case {
        const char* name;
        // Counts writes from 1; 0 means that no write fails. The job below has to make at least
        // three writes for the third-write case to be reached.
        int failWrite;
        bool failStart;
        bool failEnd;
        std::string_view message;
    };
    const std::string failure = "(Error 28) No space left on device";
    const Case cases[] = {
        {"start", 0, true, false, "(Starting Job)."},
        {"first write", 1, false, false, "(Writing Job)."},
        {"second write", 2, false, false, "(Writing Job)."},
        {"third write", 3, false, false, "(Writing Job)."},
        {"end", 0, false, true, "(Ending Job)."},
    };
    for (const Case& c : cases) {
        // Failures are set on the sink, so every case gets a fresh sink and printer. The reference
        // is taken before the move and stays valid until the printer goes at the end of the pass.
        auto sink = std::make_unique<MemoryRawSink>();
        MemoryRawSink& raw = *sink;
        if (c.failWrite > 0) raw.FailWrite(c.failWrite);
        if (c.failStart) raw.FailStart();
        if (c.failEnd) raw.FailEnd();
        TLaserPrinter printer(LaserPrinterServices{dialogs_, program_}, std::move(sink));
        // The step is appended to the system message without a space, giving "No space left on
        // device(Writing Job)." The box has already told the user, so what reaches the caller is
        // the silent EAbort.
        ExpectError(failure + std::string(c.message));
        EXPECT_THROW(
            {
                printer.StartJob("W-2");
                printer.InitPage(false);
                printer.MoveTo(1, 1);
                printer.Send("A");
                printer.EndJob();
            },
            platform::EAbort)
            << c.name;
        EXPECT_FALSE(raw.Printing()) << c.name;
        EXPECT_TRUE(raw.Jobs().empty()) << c.name << ": nothing is left behind";
        EXPECT_TRUE(raw.OpenBytes().empty()) << c.name;
    }
}

// The same through the folder sink: a page whose overlay fills the first
// 64 KiB block fails at the disk, and the folder is left empty.
TEST_F(LaserPrinterTest, AFailedWriteToAPrintFolderLeavesNoFile) {
    const std::filesystem::path jobs = folder_.Path() / "jobs";
    std::filesystem::create_directory(jobs);
    // Both file systems are declared before the printer, whose sink uses them, so they are still
    // there when it is destroyed.
    platform::OsFileSystem os;
    platform::FaultInjectingFileSystem files(os);
    TLaserPrinter laser(LaserPrinterServices{dialogs_, program_},
                        std::make_unique<platform::print::RawFileSink>(jobs.string(), files));
    const std::string overlay = folder_.File("W2B.OVR");
    // 70000 bytes exceed the 65536 of a block, so a write reaches the disk while the overlay is
    // being sent. A smaller overlay could stay in memory until the job ends and fail there
    // instead. The letter A is stored as 88, none of the refused results.
    WriteOverlayFile(overlay, AsBytes(std::string(70000, 'A')));
    laser.OverlayFile = overlay;
    laser.StartJob("W-2 Copy B");
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(jobs), {}), 1);
    // The sink picks the name of its temporary file and the message quotes it, so it is read from
    // the folder while it is the sole entry, as the check before makes sure.
    const std::string temporary = std::filesystem::directory_iterator(jobs)->path().string();
    // Set only after StartJob, so that opening the file succeeds and the first block written is
    // what fails.
    files.FailCall(platform::FileCall::Write, 1, ENOSPC);
    ExpectError("(Error 28) Cannot write file \"" + temporary + "\". No space left on device(Writing Job).");
    EXPECT_THROW(laser.SendOverlayFile(), platform::EAbort);
    EXPECT_FALSE(laser.Printing());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(jobs), {}), 0);
}

// The font pack the build makes beside the program.
class FontPackTest : public LaserPrinterTest {
protected:
    // The download looks for the pack by name in the resources folder, so pointing that at the
    // folder of the built pack makes these tests use the real one.
    FontPackTest() { program_.ResourcesFolder = std::filesystem::path(QY_LASER_FONT_PACK).parent_path().string(); }
};

TEST_F(FontPackTest, IsSevenPermanentSoftFontsWithIdsZeroToSix) {
    const std::string pack = ReadBytes(QY_LASER_FONT_PACK);
    const std::vector<PclToken> tokens = ReadPclTokens(pack);
    // Protects front() and back() from an empty list, which is also what a pack that could not be
    // read would give, and makes the opening and closing resets two separate tokens.
    ASSERT_GE(tokens.size(), 2u);
    EXPECT_EQ(tokens.front().kind, PclToken::Kind::Command);
    EXPECT_EQ(tokens.front().text, "E") << "begins with a printer reset";
    EXPECT_EQ(tokens.back().kind, PclToken::Kind::Command);
    EXPECT_EQ(tokens.back().text, "E") << "ends with a printer reset";
    for (const PclToken& token : tokens) EXPECT_NE(token.kind, PclToken::Kind::Text) << "stray text " << token.text;

    const std::vector<PclSoftFont> fonts = ReadSoftFonts(tokens);
    // Must stop the test on a mismatch, because the loop below indexes seven fonts.
    ASSERT_EQ(fonts.size(), 7u);
    struct Expected {
        double points;
        int weight;
    };
    // Fonts 0 to 5: 14, 12 and 10 point bold, 8 point bold, 8 and 6 point.
    const Expected text[] = {{14, 3}, {12, 3}, {10, 3}, {8, 3}, {8, 0}, {6, 0}};
    for (int id = 0; id < 7; ++id) {
        const PclSoftFont& font = fonts[static_cast<size_t>(id)];
        SCOPED_TRACE("font " + std::to_string(id) + " " + font.name);
        EXPECT_EQ(font.id, id);
        EXPECT_EQ(font.descriptorBytes, 123u) << "64 bytes of fields and a 59-byte notice";
        EXPECT_EQ(font.descriptorSize, 64u);
        EXPECT_TRUE(font.permanent);
        EXPECT_EQ(font.badCharacters, 0);
        EXPECT_FALSE(font.codes.empty());
        // Checks the characters really present against the range the font's own header declares.
        for (const unsigned code : font.codes) {
            EXPECT_GE(code, font.firstCode);
            EXPECT_LE(code, font.lastCode);
        }
        // The table covers ids 0 to 5 only; font 6 is the fixed-pitch one and must not index it.
        // Heights are allowed half a quarter dot for rounding: 14 points is 14 x 300 / 72 x 4 =
        // 233.33, which no whole number meets exactly.
        if (id < 6) {
            EXPECT_TRUE(font.proportional);
            EXPECT_EQ(font.symbolSet, 21u) << "0U";
            EXPECT_EQ(font.fontType, 0u);
            // Points at 300 dots per inch, in quarter dots.
            EXPECT_NEAR(font.heightQuarterDots, text[id].points * 300 / 72 * 4, 0.5);
            EXPECT_EQ(font.strokeWeight, text[id].weight);
            EXPECT_EQ(font.codes.size(), 95u) << "the printable ASCII characters";
        } else {
            EXPECT_FALSE(font.proportional);
            // PCL codes a symbol set as its number times 32 plus the letter's place in the
            // alphabet. U is 21, so 10U is 341 and 0U above is just 21.
            EXPECT_EQ(font.symbolSet, 10u * 32 + 21) << "10U";
            EXPECT_EQ(font.fontType, 1u);
            EXPECT_EQ(font.pitchQuarterDots, 120u) << "10 pitch: 30 dots";
            // 12 x 300 / 72 x 4 = 200 quarter dots.
            EXPECT_NEAR(font.heightQuarterDots, 12.0 * 300 / 72 * 4, 0.5);
            EXPECT_NE(std::find(font.codes.begin(), font.codes.end(), 0xC4u), font.codes.end()) << "a line";
        }
    }
}

TEST_F(FontPackTest, IsSentOncePerRunAfterAYes) {
    program_.PrefAutoDownload = false;
    // A single question is scripted for the two downloads below, so asking again on the second
    // would not go unnoticed. It also relies on new program values starting with the fonts
    // pending.
    dialogs_.ExpectMessageBox(kFontsQuestion, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    DownloadFontsWhenPending(*printer_, program_);
    EXPECT_FALSE(program_.LaserFontsPending);
    // Stops the test before Jobs()[0] is read if nothing was sent.
    ASSERT_EQ(sink_->Jobs().size(), 1u);
    EXPECT_EQ(sink_->Jobs()[0].Title, "Downloading Zelm fonts");
    EXPECT_EQ(sink_->Jobs()[0].Bytes, ReadBytes(QY_LASER_FONT_PACK)) << "sent unchanged";
    // The next W-2 run of this program neither asks nor sends.
    DownloadFontsWhenPending(*printer_, program_);
    EXPECT_EQ(sink_->Jobs().size(), 1u);
}

TEST_F(FontPackTest, AutoDownloadSendsWithoutAskingAndNoKeepsItPending) {
    program_.PrefAutoDownload = true;
    // No question is scripted for this call, so it has to send without asking.
    DownloadFontsWhenPending(*printer_, program_);
    EXPECT_FALSE(program_.LaserFontsPending);
    EXPECT_EQ(sink_->Jobs().size(), 1u);

    // The download above cleared the flag, so it is set again by hand for the second half. The job
    // count then stays at 1, the one from the first half.
    program_.LaserFontsPending = true;
    program_.PrefAutoDownload = false;
    dialogs_.ExpectMessageBox(kFontsQuestion, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
    DownloadFontsWhenPending(*printer_, program_);
    EXPECT_TRUE(program_.LaserFontsPending) << "the next W-2 run asks again";
    EXPECT_EQ(sink_->Jobs().size(), 1u);
    EXPECT_FALSE(sink_->Printing());
}

TEST_F(FontPackTest, ARefusedPackStaysPendingAndLeavesNoJob) {
    struct Case {
        const char* name;
        void (*prepare)(const std::filesystem::path& pack);
        // A string rather than a view, because ExpectError takes a std::string and a view does not
        // convert to one by itself.
        std::string message;
    };
    // A missing file, a directory in the file's place and unusable contents fail at different
    // stages, and the message tells them apart; an empty file and one without PCL share the last.
    const Case cases[] = {
        {"missing", [](const std::filesystem::path&) {}, "Cannot find ZELM_FONTS?."},
        {"unreadable", [](const std::filesystem::path& pack) { std::filesystem::create_directory(pack); },
         "Unable to load ZELM_FONTS."},
        {"empty", [](const std::filesystem::path& pack) { WriteBytes(pack.string(), ""); },
         "Unable to lock ZELM_FONTS."},
        {"no PCL", [](const std::filesystem::path& pack) { WriteBytes(pack.string(), "MZ\x90"); },
         "Unable to lock ZELM_FONTS."},
    };
    program_.PrefAutoDownload = true;
    for (const Case& c : cases) {
        // The case name doubles as the folder name, so names must be unique and valid as file
        // names. Separate folders keep the pack of one case from being found by the next.
        const std::filesystem::path resources = folder_.Path() / c.name;
        std::filesystem::create_directory(resources);
        c.prepare(resources / "ZELM_FONTS.PCL");
        program_.ResourcesFolder = resources.string();
        ExpectError(c.message);
        EXPECT_THROW(DownloadFontsWhenPending(*printer_, program_), platform::EAbort) << c.name;
        // The flag is never set again inside the loop, so each case depends on the one before
        // having left the fonts pending.
        EXPECT_TRUE(program_.LaserFontsPending) << c.name;
        EXPECT_FALSE(sink_->Printing()) << c.name;
        EXPECT_TRUE(sink_->Jobs().empty()) << c.name;
    }
}

TEST_F(FontPackTest, AFailedWriteOfThePackKeepsItPending) {
    // The real pack is found and loaded here, so the failure comes only once a job is open. The
    // flag may be cleared only after the pack has gone out; otherwise later runs would print
    // without the fonts.
    sink_->FailWrite(1);
    program_.PrefAutoDownload = true;
    ExpectError("(Error 28) No space left on device(Writing Job).");
    EXPECT_THROW(DownloadFontsWhenPending(*printer_, program_), platform::EAbort);
    EXPECT_TRUE(program_.LaserFontsPending);
    EXPECT_TRUE(sink_->Jobs().empty());
}

} // namespace
} // namespace formkit::testing
