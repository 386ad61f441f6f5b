// The 1095 windows' data files through the real program start, every
// prompt scripted. For each of Forms > 1095-C and Forms > 1095-B: filer
// C001 made and selected; File > Import > ASCII Text File... with the
// returns' import (two persons, each line naming the client) and the
// covered individuals' import (three lines attached by Import ID, whatever
// its case); File > Export > Covered Individuals...; File > Print and
// Mail...; File > Backup...; then filer C002: File > Import > Roll Forward
// Prior Year... from a prior-year database (the return keeps its RGuid,
// its covered individual comes under it with the name control in
// capitals), File > Restore... of C001's backup (both tables refilled, the
// joins kept) and File > Import > Another Client's Returns... from C001
// (each copy with an RGuid and covered individuals of its own). The
// windows', the export options' and the roll-forward dialog's pictures are
// kept.
#include "tests/forms/program_walk_fixture.h"

#include "formkit/window/fetch_dialog.h"
#include "formkit/files/print_and_mail_file.h"
#include "forms/aca/aca_file_commands.h"
#include "forms/aca/covered_individuals_export.h"
#include "quillory/tax_year.h"

#include <QGroupBox>

#include <algorithm>
#include <set>

namespace formkit {
namespace program_walk_test {
namespace {

// Form indexes handed to OpenForm and FormWindow. RollForward also compares with the 1095-C one to
// decide which prior-year tables it creates, so an index other than 33 takes the 1095-B branch
// there.
constexpr int kAcaWalk1095B = 32;
constexpr int kAcaWalk1095C = 33;
constexpr std::string_view kAcaWalkTextFilter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*";
// The database name under which RollForward's callback creates and fills the prior-year tables.
// Each table call in that callback has to use it, or its rows would miss the file that is rolled
// forward from.
constexpr const char* kAcaWalkPriorWriter = "ProgramAcaFilesPrior";

// What a walk needs to know of its form.
struct AcaWalkForm {
    int index;
    std::string formName;      // "1095-C"
    std::string prefix;        // "5C": tables T5CM, T5CD; files .5CM, .5CD
    // The menu action's object name, not its caption: Choose finds the item by comparing this with
    // objectName().
    const char* returnsImport; // the returns' text import item
    // A line of the returns' text import naming client C001: Import ID,
    // last name, SSN.
    std::string (*line)(const std::string& id, const std::string& last, const std::string& ssn);
};

// Commas go between fields with no quoting, so a field must not hold a comma itself. An empty
// field still keeps its place: "M-1", "", "", "PAT" becomes M-1,,,PAT. No line ending is added;
// ImportFromText puts one after each line.
std::string AcaWalkJoined(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}

// A 1095-C employee of 79 fields offered 1E for all 12 months at no cost.
std::string AcaWalkEmployee(const std::string& id, const std::string& last, const std::string& ssn) {
    // The fields start out empty and are set by an index counted from 0, so the last of the 79 is
    // fields[78]. The size must stay at 79 for the commas to put the client in the last column.
    std::vector<std::string> fields(79);
    fields[0] = id;
    fields[3] = "PAT";
    fields[5] = last;
    fields[8] = ssn;
    fields[24] = "1E";
    // Sets the first field of 13 groups of four: indexes 25, 29 and so on up to 25 + 4 x 12 = 73.
    // The other three of each group stay blank, the last of them being 76, so the client in 78 is
    // not touched.
    for (std::size_t group = 0; group < 13; ++group) fields[25 + 4 * group] = "0";
    fields[78] = "C001";
    return AcaWalkJoined(fields);
}

// A 1095-B responsible individual of 39 fields, origin A, all 12 months.
std::string AcaWalkResponsible(const std::string& id, const std::string& last, const std::string& ssn) {
    // Same scheme as AcaWalkEmployee with a shorter line: the last index is 38 and again holds the
    // client. The signature must match too, since AcaWalkForm::line points to either function.
    std::vector<std::string> fields(39);
    fields[0] = id;
    fields[2] = "PAT";
    fields[4] = last;
    fields[7] = ssn;
    fields[8] = "010280";
    fields[21] = "A";
    fields[23] = "X";
    fields[38] = "C001";
    return AcaWalkJoined(fields);
}

// A covered individual of 22 fields under `id`, all 12 months.
std::string AcaWalkCovered(const std::string& id, const std::string& first, const std::string& ssn) {
    // No field names the client here; the line is tied to its return by the Import ID in field 0
    // alone. First name and "KIN" are kept in separate fields and come back joined in the export,
    // as "ANN KIN".
    std::vector<std::string> fields(22);
    fields[0] = id;
    fields[1] = first;
    fields[3] = "KIN";
    fields[6] = ssn;
    fields[8] = "X";
    return AcaWalkJoined(fields);
}

// Walks one form's data files from import to copy, on tables that each step leaves for the next.
// WalkTheFiles sets the order: the text import fills C001, export, mail and backup read it, then
// C002 is rolled forward, restored from that backup and given copies of C001. The steps share one
// pattern: write the input files and folders, queue the answers to the coming prompts, call
// Choose, then check that the scripted prompts were used and read the stored tables or written
// files. Moving a step changes the counts and RGuids that later ones expect.
class ProgramAcaFilesWalkTest : public ProgramWholePathTest {
protected:
    // Asks for the window up to 50 times, 10 ms apart, so it gives up after about half a second
    // without reporting a failure. It runs the event loop while waiting, so call it before a step
    // queues its dialog answers.
    static void Activate(TTaxChild& form) {
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != form.window(); ++tries) {
            form.window()->activateWindow();
            QTest::qWait(10);
        }
    }

    // Chooses the item `name` as a person does: the File menu opened (it
    // works out what is enabled), then the item, wherever it stands. The
    // window is the active one already (Activate): waiting here would use
    // up the turns of the dialogs' answers queued before.
    static void Choose(TTaxChild& form, std::string_view name) {
        form.Menus().File->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        // An open popup takes the mouse and keyboard input, so the menu is hidden again before the
        // item is triggered and its dialogs are clicked.
        form.Menus().File->hide();
        QAction* item = nullptr;
        // findChildren goes down through submenus, so an item under Import or Export is found as
        // well. The search runs on to the end, so if two actions shared a name the last one would
        // be taken.
        for (QMenu* menu : form.Menus().Bar())
            for (QAction* action : menu->findChildren<QAction*>())
                if (action->objectName() == platform::ui::ToQString(name)) item = action;
        // A failed ASSERT leaves Choose only, and the calling step goes on to its own checks.
        // WalkTheFiles wraps most steps in ASSERT_NO_FATAL_FAILURE so that the walk stops once
        // such a step returns.
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        // The item's handler runs inside trigger() and waits there for its modal dialogs, so their
        // answers must be queued before Choose is called.
        item->trigger();
        QCoreApplication::processEvents();
    }

    // Column `field` of every row of `table`, in stored order.
    static std::vector<std::string> Column(const std::string& table, const char* field) {
        // A reader of its own on the current-year database shows what has been stored, independent
        // of the form window's record or edit state. An empty table gives an empty list, and a
        // boolean column reads as "True" or "False".
        zod::TZODTable reader;
        reader.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        reader.SetTableName(table);
        reader.Open();
        std::vector<std::string> values;
        for (reader.First(); !reader.Eof(); reader.Next()) values.push_back(reader.FieldByName(field).AsString());
        return values;
    }

    // "first/RGuid" of every row of `table`.
    static std::vector<std::string> NamesAndGuids(const std::string& table) {
        // The two columns are read in separate passes and paired by position, which holds as long
        // as nothing writes to the table in between.
        const std::vector<std::string> names = Column(table, "FirstName");
        const std::vector<std::string> guids = Column(table, "RGuid");
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < names.size(); ++i) rows.push_back(names[i] + "/" + guids[i]);
        return rows;
    }

    // Queues one answer for one import, so it is called again before each Choose that imports.
    // Append is clicked only where the dialog offers the choice. The erase box is clicked only
    // when ticked, because a click toggles it: clicking it unticked would ask for existing rows to
    // be erased.
    static void AnswerRollupAppend() {
        AnswerDialog<TfmTwoPass>([](TfmTwoPass& dialog) {
            if (dialog.OptionGroup().isEnabled()) QTest::mouseClick(&dialog.Item(TfmTwoPass::kAppend), Qt::LeftButton);
            if (dialog.EraseExisting()) QTest::mouseClick(&dialog.EraseBox(), Qt::LeftButton);
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
    }

    // The returns' text import and the covered individuals' of C001.
    void ImportFromText(datamodel::ProgramValues& program, TTaxChild& form, const AcaWalkForm& f) {
        const std::string folder = files_.File("TEXT") + "/";
        std::filesystem::create_directories(folder);
        program.PrefTextDirectory = folder;
        const std::string returns = folder + "PERSONS.TXT";
        // Binary mode keeps "\r\n" as written on a platform that would otherwise turn "\n" into
        // "\r\n". The stream is a temporary, so the file is closed at the end of this statement,
        // before the import opens it.
        std::ofstream(returns, std::ios::binary)
            << f.line("M-1", "DOE", "412345678") + "\r\n" + f.line("M-2", "ROE", "512345678") + "\r\n";
        dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"C001\"", folder, "", kAcaWalkTextFilter,
                                returns);
        AnswerDialog<TfmASCImportDialog>([](TfmASCImportDialog& dialog) {
            EXPECT_TRUE(dialog.FilterBox().isChecked()) << "both lines name the client";
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
        // The 2 is the number of lines in PERSONS.TXT; the covered individuals' prompt below says
        // 3 in the same way.
        dialogs_.ExpectMessageBox(TextImportConfirmText("PERSONS.TXT", folder, 2) + "\r\n\r\nOkay to import?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        AnswerRollupAppend();
        Choose(form, f.returnsImport);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(Column("T" + f.prefix + "MC001", "LastName"), (std::vector<std::string>{"DOE", "ROE"}));
        EXPECT_EQ(Column("T" + f.prefix + "MC001", "TIN"), (std::vector<std::string>{"412345678", "512345678"}));

        const std::string covered = folder + "COVERED.TXT";
        // The returns must be imported first, as these lines look for them by Import ID. "m-1" in
        // small letters has to find the return "M-1", so ANN and BEN share one return and CAL has
        // the other.
        std::ofstream(covered, std::ios::binary)
            << AcaWalkCovered("M-1", "ANN", "612345678") + "\r\n" + AcaWalkCovered("m-1", "BEN", "612345679") +
                   "\r\n" + AcaWalkCovered("M-2", "CAL", "612345670") + "\r\n";
        dialogs_.ExpectOpenFile("Locate the Covered Individual Text File for Client \"C001\"", folder, "",
                                kAcaWalkTextFilter, covered);
        dialogs_.ExpectMessageBox(TextImportConfirmText("COVERED.TXT", folder, 3) + "\r\n\r\nOkay to import?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        AnswerRollupAppend();
        Choose(form, "muMainFileImportCoveredIndividuals");
        EXPECT_NO_THROW(dialogs_.Verify());
        const std::vector<std::string> guids = Column("T" + f.prefix + "MC001", "RGuid");
        // Stops before guids[0] and guids[1] are used: with fewer than two returns those indexes
        // would run past the end of the list.
        ASSERT_EQ(guids.size(), 2u);
        EXPECT_EQ(NamesAndGuids("T" + f.prefix + "DC001"),
                  (std::vector<std::string>{"ANN/" + guids[0], "BEN/" + guids[0], "CAL/" + guids[1]}));
    }

    // File > Export > Covered Individuals...: all of them.
    void ExportCoveredIndividuals(datamodel::ProgramValues& program, TTaxChild& form, const AcaWalkForm& f) {
        const std::string folder = files_.File("EXPORT");
        std::filesystem::create_directories(folder);
        program.ExportFolder = folder;
        const std::string name = "RA" + std::string(quillory::kTaxYear) + "_C001_" + f.formName + "_CI.CSV";
        // The folder appears twice: as the one the prompt should start from, taken from the
        // preference set above, and as the answer given.
        dialogs_.ExpectFolder("Select the folder for this export", folder, folder);
        dialogs_.ExpectMessageBox("File: " + name + "\r\n\r\nPath: " + folder + "/", "Export successful",
                                  DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        // Set by the queued answer, so the check after Choose shows that the options dialog really
        // came up. The answer holds it by reference, so it has to live until Choose returns.
        bool shown = false;
        AnswerDialog<forms::aca::TfmExportCoveredIndividuals>([&](forms::aca::TfmExportCoveredIndividuals& dialog) {
            shown = true;
            shell::testing::ExpectWindowLooksRight(dialog, "ProgramAcaFilesExport" + f.prefix);
            QTest::mouseClick(&dialog.Item(forms::aca::TfmExportCoveredIndividuals::kAll), Qt::LeftButton);
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
        Choose(form, "muMainFileExportCoveredIndividuals");
        EXPECT_TRUE(shown);
        EXPECT_NO_THROW(dialogs_.Verify());
        const std::string bytes = ReadBytes(folder + "/" + name);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4) << "the titles and three covered individuals";
        // Checks how a stored row is written out: first and last name joined in one quoted column,
        // and 612345678 with its dashes as 612-34-5678.
        EXPECT_NE(bytes.find("\"ANN KIN\",\"612-34-5678\""), std::string::npos) << bytes;
    }

    // File > Print and Mail...: the master and detail files, SSNs whole.
    void PrintAndMail(datamodel::ProgramValues& program, TTaxChild& form, const AcaWalkForm& f) {
        const std::string folder = files_.File("PMAIL");
        std::filesystem::create_directories(folder);
        program.PMailFolder = folder;
        const std::string master = PrintAndMailFileName(program, f.prefix + "M");
        const std::string detail = PrintAndMailFileName(program, f.prefix + "D");
        dialogs_.ExpectMessageBox(forms::aca::AcaPrintAndMailQuestion(f.formName, "C001", master, detail, folder),
                                  "Create Print and Mail File", DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        // Answering No is what lets the checks below find whole numbers such as 412-34-5678; with
        // Yes the truncated ones would not match.
        dialogs_.ExpectMessageBox("Do you want to truncate taxpayer identification numbers?", "Confirm",
                                  DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
        // Two closing messages are expected in this order, one for the master file and one for the
        // print and mail run, and both count the two returns, not the three covered individuals.
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::MasterFile, 2, 0);
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::PrintAndMail, 2, 0);
        Choose(form, "muMainFilePrintandMail");
        EXPECT_NO_THROW(dialogs_.Verify());
        const std::string masterBytes = ReadBytes(folder + "/" + master);
        const std::string detailBytes = ReadBytes(folder + "/" + detail);
        EXPECT_EQ(std::count(masterBytes.begin(), masterBytes.end(), '\n'), 3) << "a header and two returns";
        EXPECT_NE(masterBytes.find("412-34-5678"), std::string::npos) << masterBytes;
        // This is CAL's number, from the last covered individual and the only one under the second
        // return, so finding it shows that the detail file goes beyond the first return.
        EXPECT_NE(detailBytes.find("612-34-5670"), std::string::npos) << detailBytes;
    }

    // File > Backup...: both files; the master file's path.
    std::string BackUp(datamodel::ProgramValues& program, TTaxChild& form, const AcaWalkForm& f) {
        const std::string folder = files_.File("BACKUP");
        std::filesystem::create_directories(folder);
        program.PrefClientBackupFolder = folder;
        program.PrefRealTimeMode = true;
        const std::string master = program.ClientFilePrefix + f.formName + "." + f.prefix + "M";
        dialogs_.ExpectFolder("Select the folder for this backup", folder, folder);
        dialogs_.ExpectMessageBox(forms::aca::AcaBackupQuestion(f.formName, "C001", master, folder),
                                  "Create Client Backup File", DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::ClientBackup, 2, 0);
        Choose(form, "muMainFileBackup");
        EXPECT_NO_THROW(dialogs_.Verify());
        // The expected name was built from the program's own ClientFilePrefix, so a wrong prefix
        // would agree with itself in the prompts. This compares it with the name spelled out, such
        // as RA, the tax year, then _C001_1095-C.5CM.
        EXPECT_EQ(master, "RA" + std::string(quillory::kTaxYear) + "_C001_" + f.formName + "." + f.prefix + "M");
        // Restore is later given the master file's path alone yet expects the covered individuals
        // back too, so the detail file has to stand beside it.
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + program.ClientFilePrefix + f.formName + "." + f.prefix +
                                            "D"));
        return folder + "/" + master;
    }

    // The second filer C002.
    void MakeAndSelectSecondFiler(shell::TqlMain& main, clients::TqlLocateClient& clients) {
        NewAndSelectClient(main, clients, "C002", [](clients::TqlClient& filer) {
            clients::FilerPages& pages = filer.Pages();
            TypeOver(*pages.edName1, QStringLiteral("Birch Health Plan"));
            pages.cbTINType->setFocus();
            // findText gives -1 when no entry matches, and setting that index would leave the box
            // with nothing chosen.
            pages.cbTINType->setCurrentIndex(pages.cbTINType->findText(QStringLiteral("EIN")));
            TypeOver(*pages.edTIN, QStringLiteral("271234568"));
            pages.pcClient->setCurrentIndex(static_cast<int>(clients::FilerPage::Contacts));
            TypeOver(*pages.edTelephoneForQuestions, QStringLiteral("7175550143"));
        });
    }

    // Roll Forward Prior Year... into C002's empty window: one return with
    // one covered individual of the prior year.
    void RollForward(datamodel::ProgramValues& program, TTaxChild& form, const AcaWalkForm& f) {
        const std::string prior = AppFolder() + "/PRIOR" + f.prefix + ".zod";
        const std::string master = "T" + f.prefix + "MC002";
        const std::string detail = "T" + f.prefix + "DC002";
        const bool employees = f.index == kAcaWalk1095C;
        testing::WritePriorYearFile(kAcaWalkPriorWriter, prior, [&] {
            // A prior-year 1095-C file also gets a T94C table with a row for C002. That table is
            // created without a client in its name, unlike the master and detail tables, so the
            // row itself is what names the client.
            if (employees) {
                datamodel::CreateT5CMTable(kAcaWalkPriorWriter, "C002");
                datamodel::CreateT5CDTable(kAcaWalkPriorWriter, "C002");
                datamodel::CreateT94CTable(kAcaWalkPriorWriter);
                testing::InsertStoredReturnsInto(kAcaWalkPriorWriter, "T94C", "C002", {{{"TotalALE", "7"}}});
            } else {
                datamodel::CreateT5BMTable(kAcaWalkPriorWriter, "C002");
                datamodel::CreateT5BDTable(kAcaWalkPriorWriter, "C002");
            }
            // Printed is stored as True so that the later check for False proves the roll forward
            // cleared it; a row stored as False would pass either way.
            testing::InsertStoredReturnsInto(kAcaWalkPriorWriter, master, "C002",
                                             {{{"RGuid", "PRIOR-1"}, {"TINType", "SSN"}, {"TIN", "712345678"},
                                               {"FirstName", "OLD"}, {"LastName", "TIMER"}, {"Printed", "True"}}});
            zod::TZODTable rows;
            rows.SetDatabaseName(kAcaWalkPriorWriter);
            rows.SetTableName(detail);
            rows.Open();
            rows.Append();
            // Must equal the RGuid of the return inserted above: it is the only link between YOUNG
            // and OLD TIMER.
            rows.FieldByName("RGuid").SetAsString("PRIOR-1");
            rows.FieldByName("FirstName").SetAsString("YOUNG");
            rows.FieldByName("NameControl").SetAsString("tim");
            rows.FieldByName("JTD").SetAsBoolean(true);
            rows.Post();
            rows.Close();
        });
        // Set before Choose, since the File menu works out which items are enabled when it opens,
        // and only after the prior-year file has been written.
        program.PriorYearDatabaseFile = prior;
        bool shown = false;
        AnswerDialog<TqlRollForwardDlg>([&](TqlRollForwardDlg& dialog) {
            shown = true;
            EXPECT_EQ(FromQString(dialog.windowTitle()), "Roll Forward " + f.formName + " for Filer \"C002\"");
            EXPECT_EQ(FromQString(dialog.CountLabel().text()), "1");
            shell::testing::ExpectWindowLooksRight(dialog, "ProgramAcaFilesRollForward" + f.prefix);
            QTest::mouseClick(&dialog.BeginButton(), Qt::LeftButton);
        });
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 1, 0);
        Choose(form, "muMainFileImportRollForward");
        EXPECT_TRUE(shown);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(NamesAndGuids(master), (std::vector<std::string>{"OLD/PRIOR-1"}));
        EXPECT_EQ(Column(master, "Printed"), (std::vector<std::string>{"False"}));
        EXPECT_EQ(NamesAndGuids(detail), (std::vector<std::string>{"YOUNG/PRIOR-1"}));
        EXPECT_EQ(Column(detail, "NameControl"), (std::vector<std::string>{"TIM"}));
    }

    // Restore... of C001's backup into C002: both tables refilled.
    void Restore(datamodel::ProgramValues& program, TTaxChild& form, const AcaWalkForm& f, const std::string& backup) {
        // The filter the prompt should show is taken from the program's own setup for this form
        // and file type, not spelled out here.
        const RestoreDialogSetup setup = PrepareRestoreDialog(program, f.formName, f.prefix + "M");
        dialogs_.ExpectOpenFile(forms::aca::AcaRestoreTitle(f.formName, "C002"), program.PrefClientBackupFolder, "",
                                setup.Filter, backup);
        dialogs_.ExpectMessageBox("The selected file,\r\n\r\n" + backup +
                                      "\r\n\r\ncontains 2 return(s).\r\n\r\nOkay to restore?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 2, 0);
        Choose(form, "muMainFileRestore");
        EXPECT_NO_THROW(dialogs_.Verify());
        // C001 has not changed since its backup, so its live tables serve as the expected result.
        // Whole lists are compared, so OLD and YOUNG from the roll forward must be gone: a restore
        // that appended would leave three returns instead of two.
        EXPECT_EQ(NamesAndGuids("T" + f.prefix + "MC002"), NamesAndGuids("T" + f.prefix + "MC001"));
        EXPECT_EQ(NamesAndGuids("T" + f.prefix + "DC002"), NamesAndGuids("T" + f.prefix + "DC001"));
        // The backup was made from C001's returns, so this shows that restored rows take the
        // client they are restored into.
        EXPECT_EQ(Column("T" + f.prefix + "MC002", "Id"), (std::vector<std::string>{"C002", "C002"}));
    }

    // Another Client's Returns... from C001: two copies more, each with
    // an RGuid of its own and its covered individuals under it.
    void ImportFromC001(TTaxChild& form, const AcaWalkForm& f) {
        qytest::AnswerNextModal([](QWidget* modal) {
            auto* dialog = dynamic_cast<TFetchDialog*>(modal);
            // An unexpected dialog is closed as well as reported, because leaving a modal window
            // open would keep Choose from returning.
            if (dialog == nullptr) {
                ADD_FAILURE() << "no client choice";
                modal->close();
                return;
            }
            QTest::keyClicks(&dialog->SearchEdit(), QStringLiteral("C001"));
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
        dialogs_.ExpectMessageBox("Client \"C001\" contains 2 non-void returns.\r\n\r\nOkay to import?", "Confirm",
                                  DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        testing::ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 2, 0);
        Choose(form, "muMainFileImportAnotherClientsReturns");
        EXPECT_NO_THROW(dialogs_.Verify());
        const std::vector<std::string> guids = Column("T" + f.prefix + "MC002", "RGuid");
        // Two returns restored and two copied. Indexes 2 and 3 are used below, so a shorter list
        // has to stop the step here.
        ASSERT_EQ(guids.size(), 4u);
        const std::set<std::string> distinct(guids.begin(), guids.end());
        // After the restore C002's returns carry the same RGuids as C001's. Copies that kept
        // theirs would therefore repeat them, and the set would hold 2 values instead of 4.
        EXPECT_EQ(distinct.size(), 4u) << "each copy has an RGuid of its own";
        std::map<std::string, std::vector<std::string>> under;
        const std::vector<std::string> kidGuids = Column("T" + f.prefix + "DC002", "RGuid");
        const std::vector<std::string> kidNames = Column("T" + f.prefix + "DC002", "FirstName");
        ASSERT_EQ(kidGuids.size(), 6u);
        // Groups the names by RGuid, three restored and three copied. The copies were added last,
        // so guids[2] and guids[3] are theirs: ANN and BEN belong under the first, CAL under the
        // second. A copy with no covered individuals gives an empty list and fails the comparison.
        for (std::size_t i = 0; i < kidGuids.size(); ++i) under[kidGuids[i]].push_back(kidNames[i]);
        EXPECT_EQ(under[guids[2]], (std::vector<std::string>{"ANN", "BEN"}));
        EXPECT_EQ(under[guids[3]], (std::vector<std::string>{"CAL"}));
    }

    void WalkTheFiles(shell::ApplicationForms& forms, const AcaWalkForm& f) {
        shell::TqlMain* main = forms.Find<shell::TqlMain>("qlMain");
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        ASSERT_TRUE(main != nullptr && clients != nullptr) << "no main window or client management";
        datamodel::ProgramValues& program = main->Program();
        MakeAndSelectFiler(*main, *clients);

        TTaxChild* form = OpenForm(*main, f.index);
        ASSERT_NE(form, nullptr) << "Forms > " << f.formName << " opened no form window";
        Activate(*form);
        ASSERT_NO_FATAL_FAILURE(ImportFromText(program, *form, f));
        ASSERT_NO_FATAL_FAILURE(ExportCoveredIndividuals(program, *form, f));
        ASSERT_NO_FATAL_FAILURE(PrintAndMail(program, *form, f));
        // The one result carried from C001's half of the walk to C002's: Restore needs this path.
        const std::string backup = BackUp(program, *form, f);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(f.index), "ProgramAcaFilesC001" + f.prefix);

        // C001's window is closed and its events handled before the client changes. The old form
        // pointer must not be used from here on; OpenForm sets it again for C002.
        main->FormWindow(f.index)->close();
        QCoreApplication::processEvents();
        MakeAndSelectSecondFiler(*main, *clients);
        form = OpenForm(*main, f.index);
        ASSERT_NE(form, nullptr) << "Forms > " << f.formName << " opened no form window for C002";
        Activate(*form);
        ASSERT_NO_FATAL_FAILURE(RollForward(program, *form, f));
        ASSERT_NO_FATAL_FAILURE(Restore(program, *form, f, backup));
        ASSERT_NO_FATAL_FAILURE(ImportFromC001(*form, f));
        // The window's own count has to agree with the four rows that ImportFromC001 read from the
        // table, so the window has taken in the copies too.
        EXPECT_EQ(form->RecordCount(), 4);
        shell::testing::ExpectWindowLooksRight(*main->FormWindow(f.index), "ProgramAcaFilesC002" + f.prefix);

        Exit(*main);
    }
};

// The walk takes f by reference, so it must stay in scope until RunWalk returns. The prefix "5C"
// yields the table and file names, and the index picks the 1095-C branch of RollForward.
TEST_F(ProgramAcaFilesWalkTest, The1095CFilesAreImportedExportedMailedBackedUpRolledForwardRestoredAndCopied) {
    const AcaWalkForm f{kAcaWalk1095C, "1095-C", "5C", "muMainFileImportEmployees", &AcaWalkEmployee};
    RunWalk([&](shell::ApplicationForms& forms) { WalkTheFiles(forms, f); });
}

// The same walk with the other line builder and import item; as the index is not the 1095-C one,
// RollForward makes T5BM and T5BD tables and no T94C.
TEST_F(ProgramAcaFilesWalkTest, The1095BFilesAreImportedExportedMailedBackedUpRolledForwardRestoredAndCopied) {
    const AcaWalkForm f{kAcaWalk1095B, "1095-B", "5B", "muMainFileImportResponsibleIndividuals",
                        &AcaWalkResponsible};
    RunWalk([&](shell::ApplicationForms& forms) { WalkTheFiles(forms, f); });
}

} // namespace
} // namespace program_walk_test
} // namespace formkit
