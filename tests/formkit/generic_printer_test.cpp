// Tests of the dot-matrix text printer: line and form counting, positioning
// at character columns with the left margin, the zero rules of amounts,
// and the failures of opening, starting, writing, ending and aborting a job
// (each reported in the error box, with nothing of the job left behind).
// Byte streams are compared with fixtures worked out by hand.
#include "formkit/printing/generic_printer.h"

#include "platform/base/exception.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/os_file_system.h"
#include "platform/print/printer.h"
#include "platform/print/printer_errors.h"
#include "platform/print/raw_file_sink.h"
#include "platform/print/raw_sink.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace formkit::generic_printer_test {
namespace {

using platform::Currency;
using platform::print::EPrinterError;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// What a scripted sink has received: the jobs that ended, the bytes of the
// open one, and how many jobs were dropped.
struct SinkLog {
    // Filled by a successful EndDoc alone, so a job that fails or is aborted leaves no entry here.
    // Tests read an empty list as "nothing was printed".
    std::vector<std::pair<std::string, std::string>> printed; // title, bytes
    std::string open;
    // Counts the jobs that were open when Abort came. Aborting with no job open does not count, so
    // a test can tell one drop from a second, harmless Abort.
    int dropped = 0;
};

// A raw sink that records into a log the test keeps, and fails the call it
// is told to with the error number and text of a real sink.
class ScriptedRawSink final : public platform::print::RawSink {
public:
    // The log is kept by reference and must outlive the sink, because a printer that is destroyed
    // with a job open still calls Abort on the sink.
    explicit ScriptedRawSink(SinkLog& log) : log_(log) {}

    int failStart = 0;             // error number StartDoc raises; 0 for none
    // Zero switches the failure off: the counter is raised before it is compared, so the first
    // Write compares 1 and no call can match 0.
    int failWriteAt = 0;           // the failing Write, counted from 1
    int failEnd = 0;               // error number EndDoc raises
    std::string abortFailure;      // what AbortFailure answers after an Abort

    void StartDoc(std::string_view title) override {
        // Thrown before anything is changed, so after a failed start Printing() still answers
        // false and no job counts as open.
        if (failStart) throw EPrinterError(static_cast<uint32_t>(failStart), "The device is not ready.");
        title_ = title;
        printing_ = true;
        log_.open.clear();
    }
    void Write(std::span<const uint8_t> bytes) override {
        // Checked before the counter is raised, so a Write without a job does not use up one of
        // the counted calls that failWriteAt refers to.
        if (!printing_) throw EPrinterError(EBADF, "No job is open on the printer.");
        // The failing Write drops the job itself before it throws. When the printer gets the
        // error, Printing() is already false and the drop is counted, so a further Abort from the
        // printer leaves the count at 1.
        if (++writes_ == failWriteAt) {
            Abort();
            throw EPrinterError(ENOSPC, "No space left on device");
        }
        // Reached only by writes that succeed; the bytes of the failing call are in no record.
        log_.open.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void EndDoc() override {
        // Unlike a failed Write, a failed EndDoc leaves the job open: printing_ stays true and the
        // bytes stay in the log. Whoever gets the error has to call Abort, and that call is then
        // counted as the drop.
        if (failEnd) throw EPrinterError(static_cast<uint32_t>(failEnd), "Input/output error");
        log_.printed.emplace_back(title_, log_.open);
        log_.open.clear();
        printing_ = false;
    }
    // Abort cannot throw, so a failure while dropping a job is held for AbortFailure, which the
    // caller asks afterwards. The order matters: the drop is counted from printing_ before that
    // flag is cleared.
    void Abort() noexcept override {
        if (printing_) ++log_.dropped;
        log_.open.clear();
        printing_ = false;
    }
    bool Printing() const noexcept override { return printing_; }
    std::string AbortFailure() const override { return abortFailure; }

private:
    SinkLog& log_;
    std::string title_;
    bool printing_ = false;
    int writes_ = 0;
};

// Builds the expected bytes of runs of line ends. A count of zero gives an empty string, which the
// case at the top of a form relies on.
std::string Repeat(std::string_view text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

class GenericPrinterTest : public ::testing::Test {
protected:
    GenericPrinterTest() {
        auto sink = std::make_unique<ScriptedRawSink>(log_);
        // The plain pointer is taken before the sink moves into the printer. It stays valid as
        // long as printer_ lives, and lets a test set the failures of a sink it no longer owns.
        sink_ = sink.get();
        printer_ = std::make_unique<TGenericPrinter>(dialogs_, std::move(sink));
    }
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // Scripts the one error box a failing call shows. It has to be called before the failing call,
    // since the scripted dialogs answer from what was expected beforehand.
    void ExpectError(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }

    // The dialogs and the log are declared before printer_ and so are destroyed after it. The
    // printer's destructor may still abort an open job, which writes to log_.
    platform::ui::ScriptedDialogs dialogs_;
    SinkLog log_;
    ScriptedRawSink* sink_ = nullptr;
    std::unique_ptr<TGenericPrinter> printer_;
};

// Column is 0 here and becomes 1 with StartJob, so 0 marks a printer that has had no job yet. The
// page length is lines times forms: 66 x 1 first, then 33 x 2, which is 66 again; a length that
// left out the forms would give 33.
TEST_F(GenericPrinterTest, ANewPrinterHasTheDefaultsOfAContinuousForm) {
    EXPECT_EQ(printer_->LinesPerPage, 66);
    EXPECT_EQ(printer_->FormsPerPage, 1);
    EXPECT_EQ(printer_->PageLength(), 66);
    EXPECT_EQ(printer_->Column, 0);
    EXPECT_EQ(printer_->Line, 0);
    EXPECT_EQ(printer_->LeftMargin, 0);
    EXPECT_FALSE(printer_->SuppressZeros);
    EXPECT_FALSE(printer_->Printing());
    printer_->LinesPerPage = 33;
    printer_->FormsPerPage = 2;
    EXPECT_EQ(printer_->PageLength(), 66);
}

// NewLine and NextLine advance the same counter: 40 and 26 make 66, the page length, so Line
// returns to 0. The wrap sends no bytes of its own. SkipLines does nothing for zero or a negative
// count, which leaves 66 + 2 = 68 line ends in the finished job.
TEST_F(GenericPrinterTest, LinesCountUpAndWrapAtThePageLength) {
    printer_->StartJob("1099-NEC");
    EXPECT_TRUE(printer_->Printing());
    EXPECT_EQ(printer_->Column, 1);
    for (int i = 0; i < 40; ++i) printer_->NewLine();
    EXPECT_EQ(printer_->Line, 40);
    EXPECT_EQ(log_.open, Repeat("\r\n", 40));
    for (int i = 0; i < 26; ++i) printer_->NextLine();
    EXPECT_EQ(printer_->Line, 0);
    EXPECT_EQ(printer_->Column, 1);
    printer_->SkipLines(0);
    printer_->SkipLines(-3);
    printer_->SkipLines(2);
    EXPECT_EQ(printer_->Line, 2);
    printer_->EndJob();
    ASSERT_EQ(log_.printed.size(), 1u);
    EXPECT_EQ(log_.printed[0].first, "1099-NEC");
    EXPECT_EQ(log_.printed[0].second, Repeat("\r\n", 68));
}

TEST_F(GenericPrinterTest, NextFormAdvancesToTheTopOfTheNextForm) {
    struct Case {
        int32_t linesPerPage;
        int32_t formsPerPage;
        int32_t linesBefore;
        int32_t lineEnds;
    };
    const Case cases[] = {
        {66, 1, 0, 66},  // at the top: a whole form
        {66, 1, 10, 56}, //
        {66, 1, 65, 1},  //
        {33, 2, 0, 66},  // two forms a sheet: the page is the sheet
        {33, 1, 20, 13}, //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.linesPerPage << " x " << c.formsPerPage << " at " << c.linesBefore);
        printer_->LinesPerPage = c.linesPerPage;
        printer_->FormsPerPage = c.formsPerPage;
        printer_->StartJob("form");
        printer_->SkipLines(c.linesBefore);
        // The letter moves the head to column 6, so the later check that Column is 1 shows that
        // NextForm resets it. Its bytes also separate the line ends of SkipLines from those of
        // NextForm.
        printer_->PrintAt(5, "A");
        printer_->NextForm();
        EXPECT_EQ(printer_->Line, 0);
        EXPECT_EQ(printer_->Column, 1);
        printer_->EndJob();
        // The log keeps the jobs of all earlier cases, so the last entry is the one this case has
        // just ended.
        EXPECT_EQ(log_.printed.back().second, Repeat("\r\n", c.linesBefore) + "    A" + Repeat("\r\n", c.lineEnds));
    }
}

// The blanks sent are the wanted column, less the margin, less the current column, and none if
// that is negative. Column 10 with margin 3 means position 7: six blanks, then X, and the head
// stands at 8. Column 2 with margin 3 lies before the head, so Z prints at once.
TEST_F(GenericPrinterTest, TextGoesToItsColumnButNeverBackwards) {
    struct Step {
        enum { At, LnAt, Tab, Text } kind;
        // Ignored by Text steps, which write at the head; Tab steps in turn ignore the text.
        int32_t column;
        const char* text;
    };
    struct Case {
        const char* name;
        int32_t leftMargin;
        std::vector<Step> steps;
        const char* bytes;
        int32_t column;
        int32_t line;
    };
    const Case cases[] = {
        {"nine blanks, then the text", 0, {{Step::At, 10, "X"}}, "         X", 11, 0},
        {"a column behind the head adds nothing",
         0,
         {{Step::At, 10, "X"}, {Step::At, 5, "Y"}},
         "         XY",
         12,
         0},
        {"the same column adds nothing", 0, {{Step::At, 3, "ab"}, {Step::At, 5, "c"}}, "  abc", 6, 0},
        {"the left margin comes off every column", 3, {{Step::At, 10, "X"}}, "      X", 8, 0},
        {"a margin beyond the column", 3, {{Step::At, 2, "Z"}}, "Z", 2, 0},
        {"tab, text and a line end",
         0,
         {{Step::Tab, 4, ""}, {Step::Text, 0, "AB"}, {Step::LnAt, 8, "C"}, {Step::At, 2, "D"}},
         "   AB  C\r\n D",
         3,
         1},
        {"text is never cut", 0, {{Step::At, 2, "LONGER THAN"}, {Step::At, 4, "!"}}, " LONGER THAN!", 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer_->LeftMargin = c.leftMargin;
        printer_->StartJob("columns");
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::At: printer_->PrintAt(step.column, step.text); break;
            case Step::LnAt: printer_->PrintLnAt(step.column, step.text); break;
            case Step::Tab: printer_->TabTo(step.column); break;
            case Step::Text: printer_->Write(step.text); break;
            }
        }
        // Compared while the job is open, because aborting or ending it clears these bytes.
        EXPECT_EQ(log_.open, c.bytes);
        EXPECT_EQ(printer_->Column, c.column);
        EXPECT_EQ(printer_->Line, c.line);
        printer_->AbortJob();
    }
}

// The plain calls print a zero unless SuppressZeros is on and PrintCorrected is off. The Ex calls
// go by their own show-zero argument instead, whatever those two say. Amounts other than zero
// print in all cases.
TEST_F(GenericPrinterTest, AmountsFollowTheZeroRules) {
    // Twelve characters wide. Printed at column 5, 1,234.50 gets four blanks to reach the column
    // and four more to fill the picture. A negative amount puts its sign in front of the picture
    // and is thirteen characters wide.
    constexpr std::string_view kFormat = "0,000,000.00";
    enum class Call { At, LnAt, AtEx, LnAtEx };
    struct Case {
        const char* name;
        Call call;
        bool suppress;
        bool corrected;
        // Read by the two Ex calls alone; for the plain calls the value in the table has no
        // effect.
        bool showZero;
        int64_t cents;
        const char* bytes;
    };
    const Case cases[] = {
        {"an amount", Call::At, true, false, false, 123450, "        1,234.50"},
        {"a negative amount", Call::At, false, false, false, -500, "    -        5.00"},
        {"a suppressed zero prints nothing", Call::At, true, false, false, 0, ""},
        {"a zero of a corrected return prints", Call::At, true, true, false, 0, "            0.00"},
        {"a zero prints without suppression", Call::At, false, false, false, 0, "            0.00"},
        {"the line ends also without the amount", Call::LnAt, true, false, false, 0, "\r\n"},
        {"the line ends after the amount", Call::LnAt, true, false, false, 7, "             .07\r\n"},
        {"show-zero off: no zero whatever the rules", Call::AtEx, false, true, false, 0, ""},
        {"show-zero on: a zero despite suppression", Call::AtEx, true, false, true, 0, "            0.00"},
        {"show-zero leaves other amounts alone", Call::AtEx, true, false, false, 100, "            1.00"},
        {"the Ex line ends in every case", Call::LnAtEx, false, false, false, 0, "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set for each case, since the printer is shared and would otherwise
        // carry over the rules of the case before.
        printer_->SuppressZeros = c.suppress;
        printer_->PrintCorrected = c.corrected;
        printer_->StartJob("amounts");
        const Currency amount = Currency::FromCents(c.cents);
        switch (c.call) {
        case Call::At: printer_->PrintAmountAt(5, kFormat, amount); break;
        case Call::LnAt: printer_->PrintAmountLnAt(5, kFormat, amount); break;
        case Call::AtEx: printer_->PrintAmountAtEx(5, kFormat, c.showZero, amount); break;
        case Call::LnAtEx: printer_->PrintAmountLnAtEx(5, kFormat, c.showZero, amount); break;
        }
        EXPECT_EQ(log_.open, c.bytes);
        // The Ln calls move to the next line even when the zero itself is left out, so a form's
        // later lines keep their place.
        EXPECT_EQ(printer_->Line, c.call == Call::LnAt || c.call == Call::LnAtEx ? 1 : 0);
        printer_->AbortJob();
    }
}

// The printer keeps the picture it read last: boxes of different pictures
// in turn each print in their own.
TEST_F(GenericPrinterTest, BoxesOfDifferentPicturesPrintEachInItsOwn) {
    // The first picture comes back after another one, so a kept picture that was not replaced
    // would show in the second or third line. In the last picture the part after the semicolon
    // serves negative amounts: -0.07 prints between brackets and without a minus sign.
    printer_->StartJob("pictures");
    printer_->PrintAmountLnAt(1, "0,000,000.00", Currency::FromCents(123450));
    printer_->PrintAmountLnAt(1, "00000.00", Currency::FromCents(123450));
    printer_->PrintAmountLnAt(1, "0,000,000.00", Currency::FromCents(-7));
    printer_->PrintAmountLnAt(1, "0000000000.00;(000000000.00)", Currency::FromCents(-7));
    EXPECT_EQ(log_.open, "    1,234.50\r\n 1234.50\r\n-         .07\r\n(         .07)\r\n");
    printer_->AbortJob();
}

// The printer turns a sink's error into one error box, then raises EAbort. The text is made of the
// error number, the sink's own message and the step that failed, as in "(Error 28) No space left
// on device(Writing Job).".
TEST_F(GenericPrinterTest, AFailedCallIsReportedAndTheJobDropped) {
    struct Case {
        const char* name;
        int failWriteAt;
        int failEnd;
        const char* message;
    };
    const Case cases[] = {
        {"first write", 1, 0, "(Error 28) No space left on device(Writing Job)."},
        {"third write", 3, 0, "(Error 28) No space left on device(Writing Job)."},
        {"line end", 4, 0, "(Error 28) No space left on device(Writing Job)."},
        {"end of the job", 0, 5, "(Error 5) Input/output error(Ending Job)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own log, sink and printer, because the sink's count of writes runs on
        // from job to job and the checks below expect counts that start at zero.
        SinkLog log;
        auto sink = std::make_unique<ScriptedRawSink>(log);
        sink->failWriteAt = c.failWriteAt;
        sink->failEnd = c.failEnd;
        TGenericPrinter printer(dialogs_, std::move(sink));
        ExpectError(c.message);
        EXPECT_THROW(
            {
                printer.StartJob("W-2");
                printer.PrintAt(3, "A");  // writes 1 and 2
                printer.Write("B");       // write 3
                printer.NewLine();        // write 4
                printer.EndJob();
            },
            platform::EAbort);
        dialogs_.Verify();
        // The printer still exists here, so the drop checked below was made by the failed call and
        // not by the destructor. After a failed end it is the printer that must have called Abort,
        // as the sink leaves that job open.
        EXPECT_FALSE(printer.Printing());
        EXPECT_TRUE(log.printed.empty());
        EXPECT_EQ(log.open, "");
        EXPECT_EQ(log.dropped, 1);
    }
}

// A failed start leaves a printer that can be used again: the same object starts the next job once
// the sink no longer fails. Column is 1 in spite of the left margin of 2, since the margin is
// applied when moving to a column.
TEST_F(GenericPrinterTest, StartingAndAbortingReportTheirFailures) {
    sink_->failStart = 21;
    printer_->LeftMargin = 2;
    ExpectError("(Error 21) The device is not ready.(Starting Job).");
    EXPECT_THROW(printer_->StartJob("1096"), platform::EAbort);
    EXPECT_EQ(printer_->Column, 1); // set whatever the result
    EXPECT_EQ(printer_->Line, 0);
    EXPECT_FALSE(printer_->Printing());
    dialogs_.Verify();

    sink_->failStart = 0;
    printer_->StartJob("1096");
    printer_->Write("x");
    // The sink drops the job and answers with this text afterwards. AbortJob therefore raises
    // EAbort although the job is gone, and dropped is 1.
    sink_->abortFailure = "(Error 13) Permission denied";
    ExpectError("(Error 13) Permission denied(Aborting Job).");
    EXPECT_THROW(printer_->AbortJob(), platform::EAbort);
    EXPECT_EQ(log_.dropped, 1);
}

// Destruction aborts an open job instead of ending it, so a half-built form does not reach the
// printed jobs.
TEST_F(GenericPrinterTest, APrinterDestroyedWithAnOpenJobDropsIt) {
    printer_->StartJob("W-3");
    printer_->PrintLnAt(1, "TOTAL");
    printer_.reset();
    EXPECT_TRUE(log_.printed.empty());
    EXPECT_EQ(log_.dropped, 1);
}

// ---- Over a real folder sink and the printers of the settings store ------

// The test's folder, removed after the settings store's final flush (it is
// declared before the store).
struct GenericPrinterFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("qy-generic-printer-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The overload with an error code is used because a destructor must not throw; a folder that
    // cannot be removed is left without failing the test.
    ~GenericPrinterFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

class GenericPrinterFolderTest : public ::testing::Test {
protected:
    // folder_ is declared before store_, so its path exists when Prepare runs. Prepare in turn
    // must finish before the store opens its file in that folder.
    GenericPrinterFolderTest() : store_(Prepare(folder_.path)) {}
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // Static, because it runs while the fixture's members are still being built. It clears what an
    // earlier run may have left, and keeps the settings file outside "jobs" so that JobFiles sees
    // nothing but print files.
    static std::string Prepare(const std::filesystem::path& folder) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "jobs");
        return (folder / "s.qys").string();
    }
    std::string Jobs() const { return (folder_.path / "jobs").string(); }
    std::map<std::string, std::string> JobFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(Jobs())) {
            // Binary mode keeps each \r\n as it was written, so the bytes can be compared exactly.
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }
    void ExpectError(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    // A printer object with the dot-matrix printer on `port` selected.
    std::unique_ptr<platform::print::Printer> DotPrinterOn(const std::string& port) {
        // The port has to be in the store before the PrinterList is made from it, or the index
        // lookup below would be made in a list without this printer.
        store_.CreateKey("Printers\\Dot").SetValue("Port", platform::settings::SettingsValue::OfString(port));
        auto printer = std::make_unique<platform::print::Printer>(platform::print::PrinterList(store_));
        printer->SetPrinterIndex(printer->Printers().IndexOf("Dot"));
        return printer;
    }

    GenericPrinterFolder folder_;
    platform::settings::SettingsStore store_;
    platform::ui::ScriptedDialogs dialogs_;
};

TEST_F(GenericPrinterFolderTest, TheSelectedPrintersFolderGetsOneFilePerJob) {
    const auto printer = DotPrinterOn("FILE:" + Jobs());
    TGenericPrinter dot(dialogs_, *printer);
    dot.StartJob("1099-NEC");
    dot.PrintLnAt(3, "PAYER");
    dot.NextForm();
    dot.EndJob();
    // PrintLnAt sends one line end and NextForm the other 65, which makes 66 for the page.
    EXPECT_EQ(JobFiles(), (std::map<std::string, std::string>{{"1099-NEC.prn", "  PAYER" + Repeat("\r\n", 66)}}));
}

TEST_F(GenericPrinterFolderTest, APrinterThatCannotBeOpenedIsReported) {
    const auto printer = DotPrinterOn(Jobs() + "/gone");
    ExpectError("(Error 2) Cannot open print folder \"" + Jobs() +
                "/gone\". No such file or directory(Opening Printer).");
    // The failure comes out of the constructor, after the error box, so no printer object is left
    // to clean up.
    EXPECT_THROW(TGenericPrinter(dialogs_, *printer), platform::EAbort);
}

TEST_F(GenericPrinterFolderTest, AFailedWriteLeavesNoFileBehind) {
    platform::OsFileSystem os;
    platform::FaultInjectingFileSystem files(os);
    TGenericPrinter dot(dialogs_, std::make_unique<platform::print::RawFileSink>(Jobs(), files));
    dot.StartJob("W-2");
    // While a job is open its file has a temporary name. The name is read from the folder because
    // the expected message has to quote it.
    const std::map<std::string, std::string> open = JobFiles();
    ASSERT_EQ(open.size(), 1u);
    const std::string temporary = Jobs() + "/" + open.begin()->first;
    files.FailCall(platform::FileCall::Write, 2, ENOSPC);
    ExpectError("(Error 28) Cannot write file \"" + temporary + "\". No space left on device(Writing Job).");
    // 66 lines of 80 columns a form: the second 64 KiB block fills in the
    // 25th form.
    EXPECT_THROW(
        for (int form = 0; form < 40; ++form) {
            // 78 letters and the line end are 80 bytes, so a form is 5,280 bytes. Two blocks of
            // 65,536 bytes are full after 24.8 forms; 40 forms leave ample room for the failure to
            // occur inside the loop.
            for (int line = 0; line < 66; ++line) dot.PrintLnAt(1, std::string(78, 'x'));
        },
        platform::EAbort);
    EXPECT_FALSE(dot.Printing());
    EXPECT_TRUE(JobFiles().empty());
}

} // namespace
} // namespace formkit::generic_printer_test
