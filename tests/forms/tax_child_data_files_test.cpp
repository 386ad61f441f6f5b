// The data-file and lookup commands of the 1099-NEC window reached through
// its menus, buttons and controls as a person reaches them, every prompt
// scripted: File > Backup and File > Restore into another client's window,
// File > Print and Mail..., File > Import > Another Client's Returns...,
// File > Print Forms for Selected Record... refused on a void or printed
// return, Tools > Lookup a Zip Code (the web address caught by the
// recording launcher), the TIN box's bLocateFilers action, and a
// correction client's CORR(G) and CORR(C) copies through the Locator; and
// the states of the Import submenu and of the ZIP-code item.
#include "clients/locate/locate_filers_window.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/comma_text.h"
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/window/fetch_dialog.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/files/print_and_mail_file.h"
#include "formkit/files/return_export.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/window/zip_code_lookup.h"
#include "platform/dataset/field.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/forms/program_description_named.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace tax_child_data_files_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using Texts = std::vector<std::string>;

// A client's 1099-NEC table is named "T0NE" followed by the client's id, so each table constant
// has to stay in step with its id: OTHER gives T0NEOTHER. The Locator test builds the name of
// SRC's table by the same rule.
constexpr const char* kAcmeTable = "T0NEACME";
constexpr const char* kOther = "OTHER";
constexpr const char* kOtherTable = "T0NEOTHER";
constexpr const char* kZulu = "ZULU";
constexpr const char* kZuluTable = "T0NEZULU";
constexpr const char* kSource = "SRC";

// Opened in binary mode so that "\r\n" arrives unchanged on every platform, which Lines() depends
// on. A file that can't be opened gives an empty string and no error, so callers check for
// existence or for empty text themselves.
std::string Contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of `text`, each without its "\r\n".
Texts Lines(const std::string& text) {
    // "a\r\nb" and "a\r\nb\r\n" both give {a, b}: text after the last break is kept as a line, but
    // a closing break adds no empty one. An empty line in the middle is kept, and empty text gives
    // no lines.
    Texts lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string Clipboard() { return platform::ui::FromQString(QGuiApplication::clipboard()->text()); }

// Adds two windows, the roll-forward progress and the filer list, to the base fixture, with
// helpers that act through menus and buttons. A test calls OpenAcme() first, since it starts the
// program and makes both windows; the expected prompts are then scripted before the command that
// raises them, because the dialogs are answered while the command runs.
class TaxChildDataFilesTest : public TaxChildTest {
protected:
    TaxChildDataFilesTest() {
        // Reads the pointers at the time of each request, so the hook can be set here although the
        // windows are made later in OpenAcme(). Until then, and for other names, the answer is
        // nullptr.
        findForm_ = [this](std::string_view name) -> QWidget* {
            if (name == "RollForwardAvi") return avi_.get();
            if (name == "fmLocateFilers") return filers_.get();
            return nullptr;
        };
    }
    // The filer list was built on window_ and program_, and the progress window on dialogs_, all
    // of the base class, so both have to go while those still exist.
    ~TaxChildDataFilesTest() override {
        filers_.reset();
        avi_.reset();
    }

    // The main window with client ACME (its 1099-NEC returns: JANE DOE,
    // JOHN ROE printed, VOID CO void, ANN ARBOR), client OTHER (KEPT ONE
    // to Jane's TIN and a void one) and client ZULU without a 1099-NEC
    // table; `client` edits ACME's row before the window opens. Answers
    // ACME's 1099-NEC window on its first return.
    TTaxChild& OpenAcme(const std::function<void(zod::TZODTable&)>& client = {}) {
        // Start() has to come first: the lines below use dm_ and window_. The order after it is
        // clients, OTHER's returns, ACME's window and last ACME's returns.
        Start();
        avi_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
        filers_ = std::make_unique<clients::TfmLocateFilers>(Services(), program_, *window_);
        zod::TZODTable& clients = dm_->Client();
        // There is no Locate before this Edit(), so it relies on Start() leaving the client table
        // on ACME's row.
        clients.Edit();
        clients.FieldByName("Name1").SetAsString("ACME PAYER");
        clients.FieldByName("TINType").SetAsString("EIN");
        clients.FieldByName("TIN").SetAsString("123456789");
        clients.FieldByName("TaxYear").SetAsString("2024");
        clients.FieldByName("TelephoneForQuestions").SetAsString("555-0100");
        // Runs between Edit() and Post(), so the caller's fields are saved together with the ones
        // above and may override them. The callback must neither post nor move the table.
        if (client) client(clients);
        clients.Post();
        for (const char* id : {kOther, kZulu}) {
            clients.Insert();
            clients.FieldByName("Id").SetAsString(id);
            clients.FieldByName("Name1").SetAsString(std::string(id) + " COMPANY");
            clients.FieldByName("TINType").SetAsString("EIN");
            clients.FieldByName("TIN").SetAsString("990000001");
            clients.FieldByName("TaxYear").SetAsString("2024");
            clients.Post();
        }
        // Only OTHER gets a table here. ZULU is left without one on purpose, so that opening its
        // window and restoring into it start from nothing.
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, kOther);
        InsertStoredReturns(kOtherTable, kOther,
                            {{{"TINType", "EIN"}, {"TIN", "987654321"}, {"Name1", "KEPT ONE"},
                              {"Street", "9 SOURCE RD"}, {"State", "TX"}, {"Nonemployee", "10.00"}},
                             {{"TINType", "EIN"}, {"TIN", "987654321"}, {"Name1", "VOIDED"}, {"Void", "True"}}});
        // The window opens before ACME's rows are stored, so they are written behind the back of
        // an open table; the Refresh() and First() below bring them into view and put the window
        // on JANE DOE.
        TTaxChild& form = OpenClient(kClient);
        InsertStoredReturns(kAcmeTable, kClient,
                            {{{"TINType", "SSN"},
                              {"TIN", "987654321"},
                              {"Name1", "JANE DOE"},
                              {"Street", "12 OAK ST"},
                              {"Street2", "SUITE 9"},
                              {"City", "SACRAMENTO"},
                              {"State", "CA"},
                              {"Zip", "95814"},
                              {"Nonemployee", "1234.50"}},
                             {{"TINType", "EIN"}, {"TIN", "123456780"}, {"Name1", "JOHN ROE"}, {"Printed", "True"}},
                             {{"TINType", "EIN"}, {"TIN", "111111112"}, {"Name1", "VOID CO"}, {"Void", "True"}},
                             {{"TINType", "EIN"}, {"TIN", "222222220"}, {"Name1", "ANN ARBOR"}}});
        form.ReturnTable().Refresh();
        form.ReturnTable().First();
        return form;
    }

    // Closes the form windows and opens the 1099-NEC window of client `id`
    // as the program does once `id` is the active client.
    TTaxChild& OpenClient(const std::string& id) {
        // Closing a window may only schedule its deletion, and processEvents() alone does not have
        // to carry out a deferred delete, so those events are sent explicitly. A TTaxChild
        // reference from an earlier call must not be used after this.
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        zod::TZODTable& clients = dm_->Client();
        // The client table and ActiveClientID both have to name the new client before Open().
        // Failures throw because the function returns a reference, and the ASSERT macros work only
        // in functions returning void.
        if (!clients.Locate("Id", platform::Variant::FromString(id), {}))
            throw std::logic_error("no client " + id);
        program_.ActiveClientID = id;
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window of " + id);
        return *form;
    }

    // Opens `menu` as a person does (its items take their states), then
    // closes it.
    static void OpenAndClose(QMenu& menu) {
        // popup() returns at once, where exec() would wait for a choice. The events are processed
        // while the menu is open so that whatever reacts to its opening has run before it is
        // hidden.
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        menu.hide();
    }

    // The item `name` of the window's menus (submenus included).
    static QAction& Item(TTaxChild& form, std::string_view name) {
        // Answers the first action whose object name matches, looking through submenus as well. A
        // misspelt name throws instead of giving a null reference.
        for (QMenu* menu : form.Menus().Bar())
            for (QAction* action : menu->findChildren<QAction*>())
                if (action->objectName() == platform::ui::ToQString(name)) return *action;
        throw std::logic_error("no item " + std::string(name));
    }

    // Opens the menu that holds `name` and chooses the item.
    static void Choose(TTaxChild& form, QMenu& menu, std::string_view name) {
        // The menu is opened first because its items take their states then. The enabled check
        // matters since trigger() does nothing on a disabled action, and the test would go on as
        // if the command had run. A failed ASSERT leaves only this helper, not the test.
        OpenAndClose(menu);
        QAction& item = Item(form, name);
        ASSERT_TRUE(item.isEnabled()) << name;
        item.trigger();
        QCoreApplication::processEvents();
    }
    static void ChooseFile(TTaxChild& form, std::string_view name) { Choose(form, *form.Menus().File, name); }
    static void ChooseTools(TTaxChild& form, std::string_view name) { Choose(form, *form.Menus().Tools, name); }

    void Click(std::string_view button) { QTest::mouseClick(&Button(button), Qt::LeftButton); }

    // Puts the window's table on the return of `name`.
    static void GoTo(TTaxChild& form, const std::string& name) {
        ASSERT_TRUE(form.GetDataSet().Locate("Name1", platform::Variant::FromString(name), {})) << name;
    }

    // Column `field` of the window's returns, in table order.
    static Texts Column(TTaxChild& form, const char* field) {
        Texts values;
        platform::TDataSet& returns = form.GetDataSet();
        // Walks the window's own table, so the record the window stood on is lost and the first
        // one becomes current. Call GoTo() after it, not before, when a certain return is needed.
        for (returns.First(); !returns.Eof(); returns.Next()) values.push_back(returns.FieldByName(field).AsString());
        returns.First();
        return values;
    }

    // Takes the expected wording from the same ClosingMessage() the window offers, so a test
    // states only the kind and the two counts. Call it after the prompts that come earlier in the
    // command and before the command itself.
    void ExpectClosing(clients::RollForwardKind kind, int32_t processed, int32_t excluded) {
        dialogs_.ExpectMessageBox(clients::TRollForwardAvi::ClosingMessage(kind, processed, excluded), "Information",
                                  DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    }

    std::pair<std::string, std::string> Balloon() const {
        return {window_->LastBalloon().Title, window_->LastBalloon().Text};
    }

    std::unique_ptr<clients::TRollForwardAvi> avi_;
    std::unique_ptr<clients::TfmLocateFilers> filers_;
};

TEST_F(TaxChildDataFilesTest, BackupThenRestoreIntoAnotherClientsWindow) {
    TTaxChild& form = OpenAcme();
    const std::string folder = AppFolder() + "/CLIENTBACKUP";
    std::filesystem::create_directories(folder);
    program_.ClientFilePrefix = "RA2024_ACME_";
    program_.PrefClientBackupFolder = folder;
    program_.PrefRealTimeMode = true;
    // The expected name joins the client prefix, the form name and the extension: "RA2024_ACME_" +
    // "1099-NEC" + ".0NE".
    const std::string file = folder + "/RA2024_ACME_1099-NEC.0NE";

    // File > Backup: every return but the void one.
    dialogs_.ExpectFolder("Backup 1099-NEC", folder, folder);
    // Of ACME's four returns three are written and VOID CO is excluded, hence 3 and 1. The printed
    // JOHN ROE counts among the three: a backup, unlike Print and Mail, leaves out only the void
    // return.
    ExpectClosing(clients::RollForwardKind::ClientBackup, 3, 1);
    ChooseFile(form, "muMainFileBackup");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Contents(file).find("VOID CO"), std::string::npos);
    EXPECT_EQ(StoredReturnCount(kAcmeTable), 4) << "a backup changes nothing";

    // File > Restore in ZULU's window, which had no returns.
    TTaxChild& zulu = OpenClient(kZulu);
    EXPECT_EQ(zulu.RecordCount(), 0);
    // The filter is asked of the program and not spelt out, so it must be prepared from the same
    // program_ settings that the restore command will see.
    const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1099-NEC", "NE");
    dialogs_.ExpectOpenFile("Restore 1099-NEC", folder, "", setup.Filter, file);
    dialogs_.ExpectMessageBox(file + "\r\n\r\nOkay to restore?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    // Answered No, so the restore adds to what the client has. ZULU has no returns, and the three
    // names expected below are therefore exactly the contents of the file.
    dialogs_.ExpectMessageBox("Delete the 1099-NEC returns of this client before restoring?", "Confirm",
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::No);
    // Nothing is excluded this time, because the void return never got into the backup file.
    ExpectClosing(clients::RollForwardKind::Import, 3, 0);
    ChooseFile(zulu, "muMainFileRestore");

    // The returns are ZULU's now, with their values; ACME keeps its own.
    EXPECT_EQ(Column(zulu, "Name1"), (Texts{"JANE DOE", "JOHN ROE", "ANN ARBOR"}));
    EXPECT_EQ(Column(zulu, "Id"), (Texts{kZulu, kZulu, kZulu}));
    // Column() has just put the table back on its first return, so the return to check is located
    // anew.
    GoTo(zulu, "JANE DOE");
    platform::TDataSet& returns = zulu.GetDataSet();
    EXPECT_EQ(returns.FieldByName("TIN").AsString(), "987654321");
    // 1234.50 in ten-thousandths is 12345000; the cents survive the trip through the file.
    EXPECT_EQ(returns.FieldByName("Nonemployee").AsCurrency(), 12345000);
    EXPECT_EQ(returns.FieldByName("City").AsString(), "SACRAMENTO");
    GoTo(zulu, "JOHN ROE");
    // The Printed mark is carried over by the restore, unlike in the Locator's copies, where it
    // has to be cleared.
    EXPECT_TRUE(returns.FieldByName("Printed").AsBoolean());
    EXPECT_EQ(StoredReturnCount(kZuluTable), 3);
    EXPECT_EQ(StoredReturnCount(kAcmeTable), 4);
    EXPECT_FALSE(zulu.ErrorLog().isVisible()) << "nothing to warn about";
    EXPECT_EQ(zulu.GetDataSet().State(), platform::dsBrowse);
    shell::testing::ExpectWindowLooksRight(*window_->FormWindow(kFormNEC), "data_files_restored_returns");
}

TEST_F(TaxChildDataFilesTest, PrintAndMailWritesTheFilersLineBeforeEachReturnToBeMailed) {
    TTaxChild& form = OpenAcme();
    const std::string folder = AppFolder() + "/PMAIL";
    std::filesystem::create_directories(folder);
    program_.PMailFolder = folder;
    program_.PrintMailFilePrefix = "QY_ACME";
    program_.PrefSuppressZero = true;
    // The proposed name is "0NE_" + the prefix "QY_ACME" + ".txt"; the save prompt offers it and
    // the test accepts it unchanged.
    const std::string file = folder + "/0NE_QY_ACME.txt";
    dialogs_.ExpectSaveFile("1099-NEC Print and Mail File", folder, "0NE_QY_ACME.txt",
                            "1099-NEC Print and Mail file (0NE_*.txt)|0NE_*.txt", file);
    // JANE DOE and ANN ARBOR are written. JOHN ROE, already printed, and VOID CO are the two
    // excluded.
    ExpectClosing(clients::RollForwardKind::PrintAndMail, 2, 2);
    ChooseFile(form, "muMainFilePrintandMail");
    EXPECT_FALSE(form.Fields().TruncateTINs) << "cleared after the run";

    const std::string text = Contents(file);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(text.ends_with("\r\n"));
    const Texts lines = Lines(text);
    // One header line and two returns. This has to be an ASSERT, because the loop below indexes
    // lines[1] and lines[2].
    ASSERT_EQ(lines.size(), 3U) << text;
    // The expected header is built from the window's own default field lists and the form's Print
    // and Mail description, so a column added there does not need a second list kept here.
    const ReturnExportLists lists = ReturnExportDefaultLists(form.GetDataSet(), form.Description());
    const Texts header = PrintAndMailHeader(ProgramDescriptionNamed("1099-NEC").files.printAndMail, lists.Selected);
    EXPECT_EQ(lines[0], datamodel::CommaText(header));

    // Each line by its header: the filer's block, then the return.
    const std::map<std::string, std::string> expected[] = {
        {{"FormType", "1099-NEC"},
         {"FilerName1", "ACME PAYER"},
         {"FilerTaxpayerID", "12-3456789"},
         {"FilerTelephone", "Telephone: 555-0100"},
         {"TIN", "987654321"},
         {"Name1", "JANE DOE"},
         {"City", "SACRAMENTO"},
         {"Nonemployee", "1,234.50"}},
        {{"FormType", "1099-NEC"}, {"FilerName1", "ACME PAYER"}, {"TIN", "222222220"}, {"Name1", "ANN ARBOR"}},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(lines[i + 1]);
        const Texts values = datamodel::SplitCommaText(lines[i + 1]);
        ASSERT_EQ(values.size(), header.size());
        std::map<std::string, std::string> byColumn;
        // Pairing by column name frees the expected values from column positions. The size check
        // above keeps values[c] in range, and a column that is absent reads as an empty string,
        // which matches none of the expected values.
        for (std::size_t c = 0; c < header.size(); ++c) byColumn[header[c]] = values[c];
        for (const auto& [column, value] : expected[i]) EXPECT_EQ(byColumn[column], value) << column;
    }
}

TEST_F(TaxChildDataFilesTest, AnotherClientsReturnsAreImportedThroughTheImportSubmenu) {
    TTaxChild& form = OpenAcme();
    struct Case {
        const char* name;
        bool ok; // OK on OTHER, else Cancel
        Texts names;
    };
    // The cancelled choice runs first, while ACME still has its four returns; the import then adds
    // KEPT ONE as the fifth. The other way round, a cancel that imported something would be harder
    // to tell from the earlier import.
    const Case cases[] = {
        {"the choice cancelled", false, {"ANN ARBOR", "JANE DOE", "JOHN ROE", "VOID CO"}},
        {"OTHER chosen", true, {"ANN ARBOR", "JANE DOE", "JOHN ROE", "KEPT ONE", "VOID CO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool chosen = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TFetchDialog*>(modal);
            // An unexpected window is closed before leaving, since an open modal would keep the
            // menu command from returning and the test would hang instead of failing.
            if (dialog == nullptr) {
                ADD_FAILURE() << "no client choice";
                modal->close();
                return;
            }
            chosen = true;
            EXPECT_EQ(platform::ui::FromQString(dialog->windowTitle()),
                      "Select the client whose 1099-NECs you want to import");
            // Three clients exist, ACME, OTHER and ZULU; without the active one, two remain.
            EXPECT_EQ(dialog->Model().rowCount(), 2) << "the active client is not offered";
            // Two letters in lower case are enough to reach OTHER, which the confirmation scripted
            // below names.
            QTest::keyClicks(&dialog->SearchEdit(), QStringLiteral("ot"));
            if (!c.ok) {
                QTest::mouseClick(&dialog->CancelButton(), Qt::LeftButton);
                return;
            }
            shell::testing::ExpectWindowLooksRight(*dialog, "data_files_client_choice");
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
        // The confirmation and the closing message are scripted only for the accepted choice;
        // after a cancel no message box is expected at all.
        if (c.ok) {
            dialogs_.ExpectMessageBox("Client \"OTHER\" contains 1 non-void return.\r\n\r\nOkay to import?", "Confirm",
                                      DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
            // OTHER holds two returns, but VOIDED is left out before counting: the prompt speaks
            // of 1 non-void return, and the closing message reports 1 processed and 0 excluded.
            ExpectClosing(clients::RollForwardKind::Import, 1, 0);
        }
        ChooseFile(form, "muMainFileImportAnotherClientsReturns");
        EXPECT_TRUE(chosen);
        Texts names = Column(form, "Name1");
        // Sorted because the test is about which returns are there, not about where the imported
        // one lands in the table.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(StoredReturnCount(kAcmeTable), static_cast<int>(c.names.size()));
        EXPECT_EQ(StoredReturnCount(kOtherTable), 2) << "the source is left as it was";
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_FALSE(form.Busy().Importing);
        EXPECT_FALSE(avi_->isVisible());
    }
    // The imported return is ACME's.
    GoTo(form, "KEPT ONE");
    // The row was stored under OTHER, so the import has to rewrite its Id while leaving fields
    // such as the street alone.
    EXPECT_EQ(form.GetDataSet().FieldByName("Id").AsString(), kClient);
    EXPECT_EQ(form.GetDataSet().FieldByName("Street").AsString(), "9 SOURCE RD");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TaxChildDataFilesTest, ImportAndZipCodeItemsFollowTheTableState) {
    struct Case {
        const char* name;
        const char* client;
        bool locked;
        bool inserting;
        bool corrections; // the client files corrections
        bool anotherClients;
        bool rollForward;
    };
    // The two expectations part only for a correction client, which may roll forward but may not
    // import another client's returns. An insert in progress or a locked form switches both off,
    // while an empty table switches off neither.
    const Case cases[] = {
        {"browse", kClient, false, false, false, true, true},
        {"browse, no returns", kZulu, false, false, false, true, true},
        {"a return being inserted", kClient, false, true, false, false, false},
        {"the form locked", kClient, true, false, false, false, false},
        {"a correction client", kClient, false, false, true, false, true},
    };
    // The returned window is not kept, because each case closes it and opens its own through
    // OpenClient().
    OpenAcme();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zod::TZODTable& clients = dm_->Client();
        ASSERT_TRUE(clients.Locate("Id", platform::Variant::FromString(c.client), {}));
        clients.Edit();
        // Both fields are written in every case, not only where they are set: the row outlives the
        // case, and the lock of the fourth would otherwise still hold in the fifth. They are
        // posted before the window opens so that it starts with them.
        clients.FieldByName("LockedForms").SetAsString(c.locked ? "01" : "");
        clients.FieldByName("CorrectedReturns").SetAsBoolean(c.corrections);
        clients.Post();
        TTaxChild& form = OpenClient(c.client);
        if (c.inserting) {
            Click("sbNewRecipient");
            ASSERT_EQ(form.GetDataSet().State(), platform::dsInsert);
        }
        // Item states are taken when the menu opens, so they are read only after this and after
        // the client row and the insert are in place.
        OpenAndClose(*form.Menus().File);
        EXPECT_EQ(Item(form, "muMainFileImportAnotherClientsReturns").isEnabled(), c.anotherClients);
        // The submenu follows its roll-forward item. For a correction client it has to stay open
        // to the user although the other items in it are disabled.
        EXPECT_EQ(Item(form, "muMainFileImport").isEnabled(), c.rollForward);
        EXPECT_EQ(Item(form, "muMainFileImportRollForward").isEnabled(), c.rollForward);
        for (const char* files : {"muMainFileImportText", "muMainFileImportRIRIDE"})
            EXPECT_EQ(Item(form, files).isEnabled(), c.anotherClients) << files;
        OpenAndClose(*form.Menus().Tools);
        // The ZIP-code item does not depend on the table at all: it stays enabled for a locked
        // form, for an empty table and during an insert.
        EXPECT_TRUE(Item(form, "muMainToolsAddressVerification").isEnabled());
        // Drops the unfinished return so that the next OpenClient() does not close a window with a
        // pending insert.
        if (c.inserting) form.GetDataSet().Cancel();
    }
}

TEST_F(TaxChildDataFilesTest, LookupAZipCodeOpensTheLookupForTheRecordsAddress) {
    TTaxChild& form = OpenAcme();
    GoTo(form, "JANE DOE");
    struct Case {
        const char* name;
        std::optional<std::string> apiKey; // the service chosen with this key
        Texts requests;
        std::string clipboard;
    };
    // With a key the address goes into the query: Street2 as address1, Street as address, spaces
    // written as %20. Without one, a fixed page opens and only the street line is put on the
    // clipboard, since that address carries nothing of the record.
    const Case cases[] = {
        {"the web service",
         "MYKEY",
         {"OpenUrl(https://api.zip-codes.com/ZipCodesAPI.svc/1.0/ZipCodeOfAddress?address1=SUITE%209"
          "&address=12%20OAK%20ST&city=SACRAMENTO&state=CA&zipcode=95814&key=MYKEY)"},
         ""},
        {"the Postal Service", std::nullopt, {"OpenUrl(https://tools.usps.com/zip-code-lookup.htm)"}, "12 OAK ST"},
    };
    if (!dm_->ZEVIRezuZaduBase().TableExists("Indicia"))
        datamodel::CreateIndiciaTable(datamodel::kCurrentYearDatabaseName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zod::TZODTable& indicia = dm_->Indicia();
        if (!indicia.Active()) indicia.Open();
        indicia.First();
        // The table is used as a single row: the first case adds it if there is none, and the
        // second overwrites it. Inserting each time would leave the first case's key in the table.
        if (indicia.IsEmpty()) indicia.Insert();
        else indicia.Edit();
        indicia.FieldByName("ZipCodesDotCom").SetAsBoolean(c.apiKey.has_value());
        indicia.FieldByName("YourAPIKey").SetAsString(c.apiKey.value_or(""));
        indicia.Post();
        // Cleared for both cases, yet the first still expects the web service, so the choice must
        // come from the Indicia row just posted and not from a value left over here.
        program_.PrefZipCodesDotCom = false;
        QGuiApplication::clipboard()->clear();
        // The launcher and the clipboard keep what earlier cases did, so both are emptied right
        // before the command; the comparisons below then cover this case alone.
        launcher_.Clear();
        ChooseTools(form, "muMainToolsAddressVerification");
        EXPECT_EQ(launcher_.Requests(), c.requests);
        EXPECT_EQ(Clipboard(), c.clipboard);
        // Checked only where something was copied, because LastBalloon() could otherwise still
        // hold an older message.
        if (!c.clipboard.empty()) {
            EXPECT_EQ(Balloon(), (std::pair<std::string, std::string>{"Copied to the clipboard.", c.clipboard}));
        }
        EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "JANE DOE") << "nothing moved";
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse) << "nothing changed";
    }
}

TEST_F(TaxChildDataFilesTest, TheTinBoxListsTheFilersOfItsTin) {
    TTaxChild& form = OpenAcme();
    auto* tin = qobject_cast<QLineEdit*>(form.EditorOf("TIN"));
    ASSERT_NE(tin, nullptr);
    QAction* action = tin->findChild<QAction*>(QStringLiteral("bLocateFilers"));
    ASSERT_NE(action, nullptr);
    // The button the TIN box shows for the action, clicked as a person
    // does.
    const auto press = [tin, action] {
        // A line edit draws each of its actions as a tool button, found here by its default
        // action. If none is visible the action is triggered directly, so the lookup is tested
        // even where the button can't be clicked.
        for (QToolButton* button : tin->findChildren<QToolButton*>()) {
            if (button->defaultAction() == action && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        action->trigger();
    };

    // Jane's TIN: her return here and OTHER's not-void one.
    GoTo(form, "JANE DOE");
    bool listed = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        listed = true;
        EXPECT_EQ(modal, filers_.get());
        EXPECT_EQ(filers_->windowTitle(), QStringLiteral("Filers Who Issued a (Non-Void) Return to TIN = 987654321"));
        shell::testing::ExpectWindowLooksRight(*filers_, "data_files_filers_by_tin");
        QTest::mouseClick(&filers_->CloseButton(), Qt::LeftButton);
    });
    press();
    QCoreApplication::processEvents();
    ASSERT_TRUE(listed);
    // The list is read after the window was closed, which works because filers_ owns the window
    // and closing leaves the object in place.
    const QTableWidget& list = filers_->FilerList();
    // Three stored returns carry this TIN, one of ACME's and two of OTHER's, but VOIDED is not
    // listed, which leaves one row for each client.
    ASSERT_EQ(list.rowCount(), 2);
    // A cell without an item reads as an empty string, so a gap in the table shows up as a failed
    // comparison and not as a null dereference.
    const auto cell = [&list](int row, int column) {
        return list.item(row, column) != nullptr ? platform::ui::FromQString(list.item(row, column)->text())
                                                 : std::string();
    };
    EXPECT_EQ((Texts{cell(0, 0), cell(0, 1), cell(1, 0), cell(1, 1)}),
              (Texts{kClient, "1099-NEC", kOther, "1099-NEC"}));
    EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "JANE DOE");

    // A new return without a TIN: the tray says so and no list shows.
    Click("sbNewRecipient");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsInsert);
    // No modal answer is armed here: without a TIN the command must stop at the tray message, and
    // a list opened anyway would have nobody to close it.
    press();
    QCoreApplication::processEvents();
    EXPECT_EQ(Balloon(), (std::pair<std::string, std::string>{
                             "Search Error", "A TIN has not been specified for this " + form.Fields().RecordNoun}));
    EXPECT_FALSE(filers_->isVisible());
    form.GetDataSet().Cancel();
}

TEST_F(TaxChildDataFilesTest, PrintFormsForSelectedRecordRefusesAVoidOrPrintedReturn) {
    TTaxChild& form = OpenAcme();
    struct Case {
        const char* name;
        const char* indicator; // refused with this mark; null: asked
    };
    const Case cases[] = {
        {"VOID CO", "VOID"},
        {"JOHN ROE", "Printed"},
        {"ANN ARBOR", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoTo(form, c.name);
        // A non-zero mark set before each case tells the outcomes apart: a refusal has to leave
        // the 7 untouched, while the path that asks and is answered No ends at 0.
        form.SetSelectedCounter(7);
        if (c.indicator != nullptr) {
            const std::string quoted = "\"" + std::string(c.indicator) + "\"";
            // The expected dialog is built whole, so its type and buttons are compared along with
            // the text. The quoted mark appears twice in that text, once as the reason and once in
            // the advice to reset it.
            dialogs_.ExpectExactMessageBox(
                platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                            "The selected record has been marked " + quoted +
                                                "\r\n\r\nYou must reset the " + quoted + " indicator and try again.",
                                            DialogButtons::Ok),
                DialogResult::Ok);
        } else {
            // Answered No: nothing prints.
            dialogs_.ExpectMessageBox(
                "You are requesting to print forms for the selected " + form.Fields().RecordNoun +
                    " only.\r\n\r\nOkay to proceed?",
                "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
        }
        ChooseFile(form, "muMainFilePrintSelectedRecord");
        // Verified inside the loop so that a failure carries the name of the return it belongs to.
        dialogs_.Verify();
        EXPECT_EQ(form.Fields().SelectedCounter, c.indicator != nullptr ? 7 : 0);
        EXPECT_FALSE(form.Busy().Printing);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), c.name);
    }
}

TEST_F(TaxChildDataFilesTest, TheLocatorCopiesTheOriginalAsTheTickedCorrection) {
    TTaxChild& form = OpenAcme([](zod::TZODTable& client) {
        // Both fields are needed: the first makes ACME a correction client, the second names SRC
        // as the client whose returns can be corrected.
        client.FieldByName("CorrectedReturns").SetAsBoolean(true);
        client.FieldByName("SourceId").SetAsString(kSource);
    });
    // SRC gets a table but no row in the client table, so the Locator has to reach the originals
    // through SourceId alone.
    datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, kSource);
    InsertStoredReturns("T0NE" + std::string(kSource), kSource,
                        {{{"TINType", "EIN"}, {"TIN", "111111111"}, {"Name1", "ALPHA LLC"}, {"Street", "1 A ST"},
                          {"State", "CA"}, {"Nonemployee", "100.00"}, {"Printed", "True"}, {"RGuid", "ALPHAGUID"}},
                         {{"TINType", "SSN"}, {"TIN", "222222222"}, {"Name1", "BETA SMITH"}, {"Street", "2 B ST"},
                          {"State", "NY"}, {"Nonemployee", "2500.50"}, {"Printed", "True"}, {"RGuid", "BETAGUID"}}});
    struct Case {
        const char* box;     // the correction box ticked
        const char* typed;   // the name typed in the locate dialog
        bool typeOne;        // "Type 1", else OK
        const char* copied;  // the return copied
        const char* picture;
    };
    // The two boxes take different ways out of the same dialog: CorrectedG copies through the
    // "Type 1" button and CorrectedC through OK. Each case types the first letters of a different
    // original, so a copy of the wrong one is noticed.
    const Case cases[] = {
        {"CorrectedG", "BE", true, "BETA SMITH", "data_files_locate_corr_g"},
        {"CorrectedC", "AL", false, "ALPHA LLC", "data_files_locate_corr_c"},
    };
    platform::TDataSet& returns = form.GetDataSet();
    // ACME starts with four stored returns. Each saved correction adds one, so the count is raised
    // inside the comparison below: 5 after the first case, 6 after the second.
    int stored = StoredReturnCount(kAcmeTable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Click("sbNewRecipient");
        ASSERT_EQ(returns.State(), platform::dsInsert);
        // Remembered before anything is copied. The originals carry ids of their own, and the copy
        // must not replace the new record's id with BETAGUID or ALPHAGUID.
        const std::string ownGuid = returns.FieldByName("RGuid").AsString();
        // The indicator above the boxes, ticked by a click.
        auto* box = form.findChild<QAbstractButton*>(platform::ui::ToQString("ch" + std::string(c.box)));
        // Reported with ADD_FAILURE and not ASSERT, here and in the exits below, so that the
        // unfinished insert can be cancelled before the test leaves.
        if (box == nullptr) {
            ADD_FAILURE() << "no indicator " << c.box;
            returns.Cancel();
            return;
        }
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(returns.FieldByName(c.box).AsBoolean());
        // Looked up only after the tick, since by then the Locator has to be visible; finding a
        // hidden one counts as a failure too.
        QWidget* locator = form.findChild<QWidget*>(QStringLiteral("Locator"));
        if (locator == nullptr || !locator->isVisible()) {
            ADD_FAILURE() << "no Locator shown";
            returns.Cancel();
            return;
        }

        bool located = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TFetchDialog*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no locate dialog";
                modal->close();
                return;
            }
            located = true;
            EXPECT_EQ(platform::ui::FromQString(dialog->windowTitle()), "Locate the return to be corrected...");
            // Just one of the two buttons may be visible, so the ticked box decides which kind of
            // copy can be made.
            EXPECT_EQ(dialog->UserButton1().isVisible(), c.typeOne);
            EXPECT_EQ(dialog->OkButton().isVisible(), !c.typeOne);
            // Search by name: the second choice from the top.
            QTest::keyClick(&dialog->SearchBy(), Qt::Key_Home);
            // Home goes to the first entry and Down to the second, which gives the same choice
            // whatever the dialog had selected when it opened.
            QTest::keyClick(&dialog->SearchBy(), Qt::Key_Down);
            QTest::keyClicks(&dialog->SearchEdit(), QString::fromLatin1(c.typed));
            shell::testing::ExpectWindowLooksRight(*dialog, c.picture);
            QTest::mouseClick(c.typeOne ? &dialog->UserButton1() : &dialog->OkButton(), Qt::LeftButton);
        });
        // The click returns only when the handler above has closed the dialog, so `located`
        // already tells whether the dialog came up.
        QTest::mouseClick(locator, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (!located) {
            ADD_FAILURE() << "no locate dialog";
            returns.Cancel();
            return;
        }

        // The copy waits in the new record with only the ticked mark.
        EXPECT_EQ(returns.State(), platform::dsInsert);
        EXPECT_EQ(returns.FieldByName("Name1").AsString(), c.copied);
        EXPECT_EQ(returns.FieldByName("Id").AsString(), kClient);
        // Both marks are compared in each case: the ticked one has to survive the copy and the
        // other has to stay off.
        EXPECT_EQ(returns.FieldByName("CorrectedG").AsBoolean(), std::string_view(c.box) == "CorrectedG");
        EXPECT_EQ(returns.FieldByName("CorrectedC").AsBoolean(), std::string_view(c.box) == "CorrectedC");
        // Both originals are marked Printed. Had the mark been copied, the correction would count
        // as printed already, and Print Forms for Selected Record would refuse it.
        EXPECT_FALSE(returns.FieldByName("Printed").AsBoolean());
        EXPECT_EQ(returns.FieldByName("RGuid").AsString(), ownGuid);

        // Saved as a person saves it.
        Click("sbOK");
        EXPECT_EQ(returns.State(), platform::dsBrowse);
        EXPECT_EQ(StoredReturnCount(kAcmeTable), ++stored);
    }
    // Two before and two after: the corrections are saved in ACME's table and SRC's gains or loses
    // no row.
    EXPECT_EQ(StoredReturnCount("T0NE" + std::string(kSource)), 2) << "the originals stay as filed";
}

} // namespace
} // namespace tax_child_data_files_test
} // namespace formkit::testing
