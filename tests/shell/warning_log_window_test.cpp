// The warning log as its owners and a person use it: lines added during a
// run (duplicates dropped regardless of case, empty lines kept, inserted
// where the caret stands), the shown log with its total, footer and
// closing line, closing by menu, Escape and the window system emptying
// it, and "&Print" writing one PDF (read back with pdftotext) or nothing
// when cancelled or failing. Every prompt is scripted.
#include "shell/warning_log_window.h"

#include "platform/print/printer.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

// The scripted dialogs, except that the error dialogs of failed commands
// are kept for the test to read (their text comes from the system).
class LogTestDialogs final : public platform::ui::Dialogs {
public:
    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        if (request.Type == platform::ui::DialogType::Error) {
            errors.push_back(request.Text);
            return platform::ui::DialogResult::Ok;
        }
        return script.ShowMessageBox(request);
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest& request) override {
        return script.AskPassword(request);
    }
    std::optional<std::string> AskText(const platform::ui::TextRequest& request) override {
        return script.AskText(request);
    }
    void ShowWait(std::string_view text) override { script.ShowWait(text); }
    void HideWait() override { script.HideWait(); }
    void Beep(platform::ui::DialogBeep sound) override { script.Beep(sound); }
    std::optional<platform::ui::PrintChoice> AskPrint(const platform::ui::PrintRequest& request) override {
        return script.AskPrint(request);
    }

    platform::ui::ScriptedDialogs script;
    std::vector<std::string> errors;
};

// The text pdftotext reads from `file`, pages separated by form feeds.
std::string LogPdfText(const std::string& file) {
    const std::string command = "pdftotext -layout '" + file + "' - 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    if (!pipe) return text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
    return text;
}

// The "Title:" line of pdfinfo for `file`.
std::string LogPdfTitle(const std::string& file) {
    const std::string command = "pdfinfo '" + file + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return {};
    char line[1024];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::string text(line);
        if (text.rfind("Title:", 0) == 0) {
            text.erase(0, 6);
            const size_t first = text.find_first_not_of(' ');
            const size_t last = text.find_last_not_of(" \n");
            return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        }
    }
    return {};
}

std::vector<std::string> LogFolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class WarningLogTest : public ::testing::Test {
protected:
    WarningLogTest()
        : services_{.dialogs = dialogs_,
                    .application = shared_.application,
                    .help = shared_.help,
                    .http = shared_.http,
                    .launcher = shared_.launcher,
                    .clock = shared_.clock,
                    .screen = shared_.screen,
                    .settings = *shared_.store,
                    .installedPrograms = shared_.installedPrograms,
                    .printer = *shared_.printer} {}

    ~WarningLogTest() override {
        EXPECT_NO_THROW(dialogs_.script.Verify());
    }

    // Shows the log as its owner does at the end of a run.
    void ShowLog() {
        log_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&log_));
        QCoreApplication::processEvents();
    }

    // The print dialog the log asks with for `caption`.
    platform::ui::PrintRequest PrintRequestFor(const std::string& caption) const {
        platform::ui::PrintRequest request;
        request.Title = caption;
        request.Printers = shared_.printer->Printers().Captions();
        request.PrinterIndex = shared_.printer->PrinterIndex();
        request.FileName = pdfFolder_.File(caption + ".pdf");
        return request;
    }

    TestServices shared_;
    LogTestDialogs dialogs_;
    platform::ui::Services services_;
    platform::testing::TempDir pdfFolder_;
    TfmErrorLog log_{services_, pdfFolder_.Path().string()};
};

TEST_F(WarningLogTest, StartsHiddenAndEmpty) {
    EXPECT_EQ(log_.objectName(), QStringLiteral("fmErrorLog"));
    EXPECT_EQ(log_.Caption(), "Warning Log");
    EXPECT_FALSE(log_.isVisible());
    EXPECT_EQ(log_.WarningCount(), 0);
    EXPECT_FALSE(log_.HideTotal());
    const QPlainTextEdit& edit = *log_.REdit();
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(edit.font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(edit.font().pointSize(), 10);
    EXPECT_EQ(log_.PrintAction()->text(), QStringLiteral("&Print"));
    EXPECT_EQ(log_.CloseAction()->text(), QStringLiteral("Close"));
}

TEST_F(WarningLogTest, AddWarningDropsDuplicatesRegardlessOfCase) {
    struct Case {
        const char* name;
        std::vector<std::string> added;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"same line twice", {"Missing TIN", "Missing TIN"}, {"Missing TIN"}},
        {"upper and lower case", {"Missing TIN", "MISSING tin"}, {"Missing TIN"}},
        {"accented letters", {"Caf\xE9 owner", "CAF\xC9 OWNER"}, {"Caf\xE9 owner"}},
        {"empty lines always", {"", ""}, {"", ""}},
        {"mixed", {"A", "", "a", "B", "", "b "}, {"A", "", "B", "", "b "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.ClearAndClose();
        for (const std::string& text : c.added) log_.AddWarning(text);
        EXPECT_EQ(log_.Lines(), c.lines);
        EXPECT_EQ(log_.WarningCount(), static_cast<int32_t>(c.lines.size()));
    }
}

TEST_F(WarningLogTest, WarningsAccumulateUntilClearedOrShown) {
    log_.AddWarning("Run 1: missing TIN");
    log_.AddWarning("Run 2: missing name");
    EXPECT_EQ(log_.WarningCount(), 2);
    log_.ClearAndClose();
    EXPECT_EQ(log_.WarningCount(), 0);
    EXPECT_TRUE(log_.REdit()->textCursor().atEnd());
    log_.AddWarning("Run 3: missing TIN");
    EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"Run 3: missing TIN"}));
}

// The log ends with an empty line and "End of " + the caption; the total is
// counted before those two lines are added.
TEST_F(WarningLogTest, ShowingWritesTotalFooterAndClosingLine) {
    struct Case {
        const char* name;
        std::string caption;
        std::vector<std::string> warnings;
        std::vector<std::string> footer;
        bool hideTotal;
        std::string status;
        std::vector<std::string> lines;
    };
    const std::string nec = "1099-NEC - ACME01 Warning Log";
    const std::vector<Case> cases = {
        {"empty log", "Warning Log", {}, {}, false, " TOTAL WARNINGS: 0", {"", "End of Warning Log"}},
        {"three warnings",
         nec,
         {"Record 1: missing TIN", "Record 2: missing name", "Record 7: amount is zero"},
         {},
         false,
         " TOTAL WARNINGS: 3",
         {"Record 1: missing TIN", "Record 2: missing name", "Record 7: amount is zero", "", "End of " + nec}},
        {"empty lines count",
         nec,
         {"Record 1: missing TIN", ""},
         {},
         false,
         " TOTAL WARNINGS: 2",
         {"Record 1: missing TIN", "", "", "End of " + nec}},
        {"footer, its duplicate left out",
         "W-2 - ACME01 Warning Log",
         {"Employee 4: missing SSN"},
         {"============= IMPORTANT - PLEASE READ =============", "EMPLOYEE 4: MISSING SSN", "Check the state codes."},
         false,
         " TOTAL WARNINGS: 1",
         {"Employee 4: missing SSN", "", "============= IMPORTANT - PLEASE READ =============",
          "Check the state codes.", "", "End of W-2 - ACME01 Warning Log"}},
        {"total hidden",
         "Share Allocation for ACME Holdings",
         {"Share of Borrower 2 is zero"},
         {},
         true,
         "Shares allocated: 100%",
         {"Share of Borrower 2 is zero", "", "End of Share Allocation for ACME Holdings"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.ClearAndClose();
        log_.SetCaption(c.caption);
        log_.SetHideTotal(c.hideTotal);
        log_.SetStatusText(c.hideTotal ? "Shares allocated: 100%" : "");
        for (const std::string& text : c.warnings) log_.AddWarning(text);
        for (const std::string& text : c.footer) log_.AddFooter(text);
        ShowLog();
        EXPECT_EQ(log_.StatusText(), c.status);
        EXPECT_EQ(log_.Lines(), c.lines);
        EXPECT_TRUE(log_.FooterLines().empty());
    }
}

TEST_F(WarningLogTest, ShownLogBeepsAndTakesFiveSixthsOfTheScreenCentred) {
    log_.AddWarning("Record 1: missing TIN");
    ShowLog();
    EXPECT_EQ(dialogs_.script.Beeps(), (std::vector<platform::ui::DialogBeep>{platform::ui::DialogBeep::Default}));
    EXPECT_EQ(log_.size(), QSize(853, 640));
    EXPECT_EQ(log_.pos(), QPoint(85, 64));
}

// A person moves the caret to the top of the shown log; the next warning
// goes there.
TEST_F(WarningLogTest, WarningGoesWhereTheCaretStands) {
    log_.AddWarning("Record 1: missing TIN");
    ShowLog();
    log_.REdit()->setFocus();
    QTest::keyClick(log_.REdit(), Qt::Key_Home, Qt::ControlModifier);
    log_.AddWarning("Record 9: missing name");
    EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"Record 9: missing name", "Record 1: missing TIN", "",
                                                      "End of Warning Log"}));
}

TEST_F(WarningLogTest, ClosingEmptiesTheLogAndTheNextShowingStartsAfresh) {
    struct Way {
        const char* name;
        std::function<void(TfmErrorLog&)> close;
    };
    const std::vector<Way> ways = {
        {"Close menu", [](TfmErrorLog& log) { log.CloseAction()->trigger(); }},
        {"Escape",
         [](TfmErrorLog& log) {
             log.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
             log.REdit()->setFocus();
             QTest::keyClick(log.REdit(), Qt::Key_Escape);
         }},
        {"window system", [](TfmErrorLog& log) { log.windowHandle()->close(); }},
        {"ClearAndClose", [](TfmErrorLog& log) { log.ClearAndClose(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        log_.SetCaption("1099-MISC - ACME01 Warning Log");
        log_.AddWarning("Record 1: missing TIN");
        log_.AddWarning("Record 2: missing TIN");
        ShowLog();
        log_.AddFooter("A footer kept after the showing");
        way.close(log_);
        QCoreApplication::processEvents();
        EXPECT_FALSE(log_.isVisible());
        EXPECT_EQ(log_.WarningCount(), 0);
        EXPECT_TRUE(log_.FooterLines().empty());
        ShowLog();
        EXPECT_EQ(log_.StatusText(), " TOTAL WARNINGS: 0");
        EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"", "End of 1099-MISC - ACME01 Warning Log"}));
        log_.ClearAndClose();
    }
}

TEST_F(WarningLogTest, PrintWritesOnePdfWithEveryLine) {
    const std::string caption = "1099-NEC - ACME01 Warning Log";
    log_.SetCaption(caption);
    // More lines than one page holds, and one longer than the page is wide.
    std::vector<std::string> warnings;
    for (int i = 1; i <= 80; ++i) warnings.push_back("Record " + std::to_string(i) + ": recipient TIN is missing");
    const std::string longLine = "Record 81: " + std::string(60, 'x') + " " + std::string(60, 'y') + " END";
    warnings.push_back(longLine);
    for (const std::string& text : warnings) log_.AddWarning(text);
    ShowLog();

    const platform::ui::PrintRequest request = PrintRequestFor(caption);
    platform::ui::PrintChoice choice;
    choice.PrinterIndex = request.PrinterIndex;
    choice.FileName = request.FileName;
    dialogs_.script.ExpectPrint(request, choice);
    log_.PrintAction()->trigger();

    EXPECT_TRUE(dialogs_.errors.empty());
    ASSERT_EQ(LogFolderEntries(pdfFolder_.Path()), (std::vector<std::string>{caption + ".pdf"}));
    const std::string text = LogPdfText(request.FileName);
    for (int i = 1; i <= 80; ++i) EXPECT_NE(text.find(warnings[static_cast<size_t>(i - 1)]), std::string::npos) << i;
    // The long line is carried on to the next printed line, not cut.
    EXPECT_NE(text.find("Record 81: " + std::string(60, 'x')), std::string::npos);
    EXPECT_NE(text.find("yyyy END"), std::string::npos);
    EXPECT_NE(text.find("End of " + caption), std::string::npos);
    EXPECT_GE(std::count(text.begin(), text.end(), '\f'), 2) << "one page for 84 lines";
    EXPECT_EQ(LogPdfTitle(request.FileName), caption);
    // Printing leaves the log as it was.
    EXPECT_EQ(log_.WarningCount(), 83);
    EXPECT_TRUE(log_.isVisible());
}

TEST_F(WarningLogTest, CancelledPrintWritesNothing) {
    log_.AddWarning("Record 1: missing TIN");
    ShowLog();
    dialogs_.script.ExpectPrint(PrintRequestFor("Warning Log"), std::nullopt);
    log_.PrintAction()->trigger();
    EXPECT_TRUE(LogFolderEntries(pdfFolder_.Path()).empty());
    EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(WarningLogTest, PrintFailureIsShownAndTheLogStays) {
    log_.AddWarning("Record 1: missing TIN");
    ShowLog();
    const std::string missing = pdfFolder_.File("gone/Warning Log.pdf");
    platform::ui::PrintChoice choice;
    choice.FileName = missing;
    dialogs_.script.ExpectPrint(PrintRequestFor("Warning Log"), choice);
    log_.PrintAction()->trigger();
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_NE(dialogs_.errors[0].find(missing), std::string::npos) << dialogs_.errors[0];
    EXPECT_TRUE(LogFolderEntries(pdfFolder_.Path()).empty());
    EXPECT_TRUE(log_.isVisible());
    EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"Record 1: missing TIN", "", "End of Warning Log"}));
}

TEST_F(WarningLogTest, ScreenshotOfTheShownLog) {
    log_.SetCaption("1099-NEC - ACME01 Warning Log");
    log_.AddWarning("Record 1 (SMITH, JOHN): the recipient's TIN is missing");
    log_.AddWarning("Record 2 (DOE, JANE): box 1 is zero");
    log_.AddWarning("Record 5 (ACME SUPPLY CO): the state code is not a CFSP state");
    log_.AddFooter("============= IMPORTANT - PLEASE READ =============");
    log_.AddFooter("Correct the records above and verify again.");
    ShowLog();
    ExpectWindowLooksRight(log_, "warning_log");
}

} // namespace
} // namespace shell::testing
