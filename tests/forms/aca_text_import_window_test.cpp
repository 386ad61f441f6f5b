// The 1095 windows' text files driven as a person drives them, every
// prompt scripted: the employees' import reached by File > Import > ASCII
// Text File... > Employees.. (erase empties the covered individuals too; a
// bad line 3, found by the checking pass or met by the import pass, leaves
// both tables row for row as they were, with and without erase), the
// covered individuals' import by File > Import > ASCII Text File... >
// Covered Individuals... (rollup locked, lines attached by Import ID, the
// warnings of the lines left out, erase), and File > Export > Covered
// Individuals...: its options dialog in the wording of each form (pictures
// kept) and the file byte for byte.
#include "forms/aca/aca_text_imports.h"
#include "forms/aca/covered_individuals_export.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/files/asc_import_dialog.h"
#include "formkit/files/detail_text_import.h"
#include "formkit/files/import_option_prompts.h"
#include "formkit/window/tax_child.h"
#include "formkit/files/text_import.h"
#include "formkit/window/two_pass_dialog.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/ui/scripted_dialogs.h"
#include "quillory/tax_year.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace formkit::testing {
namespace aca_text_import_window_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using Texts = std::vector<std::string>;

constexpr int kAcaForm1095B = 32;
constexpr int kAcaForm1095C = 33;
constexpr std::string_view kTextFilter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*";

// An employee line of 79 fields: `id`, the name, the SSN and the offer
// for all 12 months.
std::string EmployeeLine(const std::string& id, const std::string& last, const std::string& ssn,
                         const std::string& offer = "1E", const std::string& allYearCost = "0") {
    Texts fields(79);
    fields[0] = id;
    fields[3] = "PAT";
    fields[5] = last;
    fields[8] = ssn;
    fields[24] = offer;
    for (size_t group = 0; group < 13; ++group) fields[25 + 4 * group] = "0";
    fields[25] = allYearCost;
    fields[78] = "ACME";
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}

// A responsible individual's line of 39 fields: origin A, all 12 months.
std::string ResponsibleLine(const std::string& id, const std::string& last, const std::string& ssn,
                            const std::string& birth, const std::string& sponsor = "") {
    Texts fields(39);
    fields[0] = id;
    fields[4] = last;
    fields[7] = ssn;
    fields[8] = birth;
    fields[21] = "A";
    fields[22] = sponsor;
    fields[23] = "X";
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}

// A covered individual's line of 22 fields under `id`.
std::string CoveredLine(const std::string& id, const std::string& first, const std::string& last,
                        const std::string& ssn, const std::string& months = "X") {
    Texts fields(22);
    fields[0] = id;
    fields[1] = first;
    fields[3] = last;
    fields[6] = ssn;
    fields[8] = months;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}

class AcaTextImportWindowTest : public TaxChildTest {
protected:
    AcaTextImportWindowTest() {
        findForm_ = [this](std::string_view name) -> QWidget* {
            if (name == TfmTwoPass::kObjectName) return twoPass_.get();
            if (name == TfmASCImportDialog::kObjectName) return ascImport_.get();
            return nullptr;
        };
    }
    ~AcaTextImportWindowTest() override {
        twoPass_.reset();
        ascImport_.reset();
    }

    TTaxChild& OpenForm(int formType) {
        Start();
        ReopenAsTheProgramDoes("{00000000-0000-0000-0000-0000000000A5}");
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TaxYear").SetAsString(std::string(quillory::kTaxYear));
        client.Post();
        twoPass_ = std::make_unique<TfmTwoPass>(ImportDialogServicesOf(Services(), *window_));
        ascImport_ = std::make_unique<TfmASCImportDialog>(ImportDialogServicesOf(Services(), *window_));
        textFolder_ = AppFolder() + "/TEXT/";
        std::filesystem::create_directories(textFolder_);
        program_.PrefTextDirectory = textFolder_;
        program_.ExportFolder = AppFolder() + "/EXPORT";
        std::filesystem::create_directories(program_.ExportFolder);
        TTaxChild* form = Open(formType);
        if (form == nullptr) throw std::logic_error("no ACA window");
        QApplication::processEvents();
        return *form;
    }

    std::string WriteFile(const std::string& name, const Texts& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = textFolder_ + name;
        qytest::WriteFileBytes(file, bytes);
        return file;
    }

    // Chooses the menu item `name` as a person does: the File menu opened
    // first, then the item's own menu (which works out what is enabled),
    // then the item clicked.
    void Choose(const char* name) {
        QAction* item = window_->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        if (auto* file = window_->findChild<QMenu*>(QStringLiteral("muMainFile"))) {
            file->popup(QPoint(0, 0));
            QApplication::processEvents();
            file->hide();
        }
        for (QObject* owner : item->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner)) {
                menu->popup(QPoint(0, 0));
                QApplication::processEvents();
                menu->hide();
            }
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
        QApplication::processEvents();
    }

    template <class Dialog>
    static void AnswerDialog(std::function<void(Dialog&)> answer, int turnsLeft = 1000) {
        QTimer::singleShot(0, [answer = std::move(answer), turnsLeft]() mutable {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isVisible())
                answer(*dialog);
            else if (turnsLeft > 0)
                AnswerDialog<Dialog>(std::move(answer), turnsLeft - 1);
            else
                ADD_FAILURE() << "the dialog did not show";
        });
    }
    // "Rollup Option": `item` chosen unless the choice is locked, the erase
    // box as asked, then `beforeOk`, then OK.
    void AnswerRollup(int item, bool erase, std::function<void()> beforeOk = {}) {
        AnswerDialog<TfmTwoPass>([this, item, erase, beforeOk = std::move(beforeOk)](TfmTwoPass& dialog) {
            rollupLocked_ = !dialog.OptionGroup().isEnabled();
            if (!rollupLocked_) QTest::mouseClick(&dialog.Item(item), Qt::LeftButton);
            else dialog.SetItemIndex(TfmTwoPass::kAppend);
            if (erase != dialog.EraseExisting()) QTest::mouseClick(&dialog.EraseBox(), Qt::LeftButton);
            if (beforeOk) beforeOk();
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
    }
    void AnswerFilter() {
        AnswerDialog<TfmASCImportDialog>([](TfmASCImportDialog& dialog) {
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
    }
    void ExpectOpen(std::string_view title, const std::string& file) {
        dialogs_.ExpectOpenFile(title, textFolder_, "", kTextFilter, file);
    }
    void ExpectConfirm(const std::string& name, int count) {
        dialogs_.ExpectMessageBox(TextImportConfirmText(name, textFolder_, static_cast<uint32_t>(count)) +
                                      "\r\n\r\nOkay to import?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    }

    // Every row of the year database's table `prefix` + ACME: `fields`
    // joined by "|", in the table's order.
    static Texts Rows(std::string_view prefix, const Texts& fields) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(std::string(prefix) + kClient);
        table.Open();
        Texts rows;
        for (table.First(); !table.Eof(); table.Next()) {
            std::string row;
            for (size_t i = 0; i < fields.size(); ++i)
                row += (i == 0 ? "" : "|") + table.FieldByName(fields[i]).AsString();
            rows.push_back(row);
        }
        return rows;
    }
    // Covered individuals stored under their returns' RGuids.
    static void StoreCovered(std::string_view prefix, const std::vector<std::map<std::string, std::string>>& rows) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(std::string(prefix) + kClient);
        table.Open();
        for (const auto& values : rows) {
            table.Append();
            for (const auto& [name, text] : values) {
                platform::TField& field = table.FieldByName(name);
                if (field.DataType() == platform::ftBoolean) field.SetAsBoolean(text == "True");
                else field.SetAsString(text);
            }
            table.Post();
        }
    }
    // Two employees, E-1 with two covered individuals and E-2 with one.
    void StoreEmployees(TTaxChild& form) {
        InsertStoredReturns("T5CMACME", kClient,
                            {{{"ImportID", "E-1"}, {"RGuid", "{G1}"}, {"TIN", "412345678"}, {"FirstName", "JANE"},
                              {"LastName", "DOE"}, {"TINType", "SSN"}},
                             {{"ImportID", "E-2"}, {"RGuid", "{G2}"}, {"TIN", "512345678"}, {"FirstName", "JOHN"},
                              {"LastName", "ROE"}, {"TINType", "SSN"}}});
        StoreCovered("T5CD", {{{"RGuid", "{G1}"}, {"FirstName", "KIM"}, {"LastName", "DOE"}, {"TIN", "612345678"},
                               {"BirthDate", "07/04/2015"}, {"JTD", "True"}},
                              {{"RGuid", "{G1}"}, {"FirstName", "AL"}, {"MiddleInitial", "B"}, {"LastName", "DOE"},
                               {"Jan", "True"}, {"Feb", "True"}},
                              {{"RGuid", "{G2}"}, {"FirstName", "SAM"}, {"LastName", "ROE"}, {"Dec", "True"}}});
        form.ReturnTable().Refresh();
        form.ReturnTable().First();
        QApplication::processEvents();
    }

    std::unique_ptr<TfmTwoPass> twoPass_;
    std::unique_ptr<TfmASCImportDialog> ascImport_;
    std::string textFolder_;
    bool rollupLocked_ = false;
};

constexpr std::string_view kEmployeeOpenTitle = "Locate the ASCII Text File for Client \"ACME\"";
constexpr std::string_view kCoveredOpenTitle = "Locate the Covered Individual Text File for Client \"ACME\"";

TEST_F(AcaTextImportWindowTest, TheEmployeesImportFromTheMenuAndEraseEmptiesBothTables) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    StoreEmployees(form);
    const std::string file =
        WriteFile("EMPLOYEES.TXT", {EmployeeLine("N-1", "NEW", "712345678"), EmployeeLine("N-2", "TWO", "812345678")});
    ExpectOpen(kEmployeeOpenTitle, file);
    AnswerFilter();
    ExpectConfirm("EMPLOYEES.TXT", 2);
    AnswerRollup(TfmTwoPass::kAppend, true);
    Choose("muMainFileImportEmployees");
    EXPECT_FALSE(rollupLocked_) << "the employees' import offers rollup";
    EXPECT_EQ(Rows("T5CM", {"ImportID", "LastName", "TIN", "TINType", "JTDC"}),
              (Texts{"N-1|NEW|712345678|SSN|1E", "N-2|TWO|812345678|SSN|1E"}));
    EXPECT_EQ(Rows("T5CD", {"FirstName"}), Texts{});
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// An employee's share of the cost given with more decimals than cents is
// stored to the cent, as the form shows it.
TEST_F(AcaTextImportWindowTest, CostsWithMoreDecimalsThanCentsAreStoredToTheCent) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    const std::string file = WriteFile("EMPLOYEES.TXT", {EmployeeLine("N-1", "NEW", "712345678", "1E", "102.345"),
                                                         EmployeeLine("N-2", "TWO", "812345678", "1E", "99.9949")});
    ExpectOpen(kEmployeeOpenTitle, file);
    AnswerFilter();
    ExpectConfirm("EMPLOYEES.TXT", 2);
    AnswerRollup(TfmTwoPass::kAppend, false);
    Choose("muMainFileImportEmployees");
    EXPECT_EQ(Rows("T5CM", {"ImportID", "JTDP"}), (Texts{"N-1|102.35", "N-2|99.99"}));
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// A bad line 3: the checking pass refuses it before anything is written;
// a line 3 that turns bad after the check stops the import pass, which
// rolls back every row it wrote and the erase. Either way both tables are
// row for row as they were, with and without erase.
TEST_F(AcaTextImportWindowTest, ABadLineThreeLeavesBothTablesRowForRow) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    StoreEmployees(form);
    const Texts masterFields = {"ImportID", "LastName", "TIN", "JTDC"};
    const Texts detailFields = {"RGuid", "FirstName", "TIN"};
    const Texts masters = Rows("T5CM", masterFields);
    const Texts details = Rows("T5CD", detailFields);
    ASSERT_EQ(masters.size(), 2u);
    ASSERT_EQ(details.size(), 3u);
    const std::string good1 = EmployeeLine("N-1", "ONE", "712345678");
    const std::string good2 = EmployeeLine("N-2", "TWO", "812345678");
    const std::string bad = EmployeeLine("N-3", "BAD", "912345678", "1a");
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "erase" : "append");
        // Found by the checking pass.
        const std::string file = WriteFile("BAD3.TXT", {good1, good2, bad, good1});
        ExpectOpen(kEmployeeOpenTitle, file);
        dialogs_.ExpectMessageBox("Bad or missing import data!\r\rFile specification " + file +
                                      "\rError: Invalid Offer of Coverage Code: 1a\rRecord: 3",
                                  "Import failed!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        Choose("muMainFileImportEmployees");
        EXPECT_EQ(Rows("T5CM", masterFields), masters);
        EXPECT_EQ(Rows("T5CD", detailFields), details);
        // Met by the import pass: the file changes after the check.
        const std::string later = WriteFile("LATER3.TXT", {good1, good2, good1, good1});
        ExpectOpen(kEmployeeOpenTitle, later);
        AnswerFilter();
        ExpectConfirm("LATER3.TXT", 4);
        AnswerRollup(TfmTwoPass::kAppend, erase, [&] {
            std::string shortLine = good1.substr(0, good1.rfind(','));
            WriteFile("LATER3.TXT", {good1, good2, shortLine, good1});
        });
        std::string failure;
        try {
            ImportTextFile(form);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        EXPECT_NE(failure, "") << "the import pass went through a bad line";
        EXPECT_EQ(Rows("T5CM", masterFields), masters);
        EXPECT_EQ(Rows("T5CD", detailFields), details);
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_FALSE(form.Busy().Importing);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

// A birth date that is no date and a sponsor ID of unacceptable
// characters each stop the 1095-B import in an error box of their own
// before anything is written; a good file then goes in whole.
TEST_F(AcaTextImportWindowTest, TheResponsibleIndividualsImportStopsOnABadDateOrSponsorBeforeWriting) {
    TTaxChild& form = OpenForm(kAcaForm1095B);
    const struct {
        const char* name;
        std::string line;
        std::string message;
    } cases[] = {
        {"February 30", ResponsibleLine("R-2", "TWO", "", "023024"), "'02/30/2024' is not a valid date."},
        {"a dash in the sponsor ID", ResponsibleLine("R-2", "TWO", "612345678", "", "ab-1"),
         "Sponsor ID \"AB-1\" on record 2 contains unacceptable characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = WriteFile("PERSONS.TXT", {ResponsibleLine("R-1", "ONE", "512345678", "010280"), c.line});
        ExpectOpen(kEmployeeOpenTitle, file);
        dialogs_.ExpectMessageBox(c.message, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        Choose("muMainFileImportResponsibleIndividuals");
        EXPECT_EQ(Rows("T5BM", {"LastName"}), Texts{});
        EXPECT_NO_THROW(dialogs_.Verify());
    }
    const std::string file = WriteFile("PERSONS.TXT", {ResponsibleLine("R-1", "ONE", "512345678", "010280"),
                                                       ResponsibleLine("R-2", "TWO", "", "0704" + std::string(
                                                           quillory::kTaxYear).substr(2), "sp1")});
    ExpectOpen(kEmployeeOpenTitle, file);
    ExpectConfirm("PERSONS.TXT", 2);
    AnswerRollup(TfmTwoPass::kRollup, false);
    Choose("muMainFileImportResponsibleIndividuals");
    EXPECT_EQ(Rows("T5BM", {"LastName", "TIN", "TINType", "OriginOfPolicy", "SponsorID", "JTD"}),
              (Texts{"ONE|512345678|SSN|A||True", "TWO||SSN|A|SP1|True"}));
    EXPECT_EQ(form.RecordCount(), 2);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(AcaTextImportWindowTest, CoveredIndividualsJoinTheirEmployeesAndTheRestIsWarnedAbout) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    StoreEmployees(form);
    const std::string file = WriteFile(
        "COVERED.TXT", {CoveredLine("e-1", "ANN", "DOE", "612345670"), CoveredLine("E-2", "BEN", "ROE", "612345671"),
                        CoveredLine("E-9", "CAL", "POE", "612345672"), CoveredLine("e-9", "DEE", "POE", "612345673"),
                        CoveredLine("", "EVE", "LOE", "612345674")});
    ExpectOpen(kCoveredOpenTitle, file);
    ExpectConfirm("COVERED.TXT", 5);
    AnswerRollup(TfmTwoPass::kAppend, true);
    Choose("muMainFileImportCoveredIndividuals");
    EXPECT_TRUE(rollupLocked_) << "the covered individuals' import offers rollup";
    // The erase took every covered individual of the client, E-2's too.
    EXPECT_EQ(Rows("T5CD", {"RGuid", "ImportID", "FirstName", "TINType", "TIN", "JTD"}),
              (Texts{"{G1}|e-1|ANN|SSN|612345670|True", "{G2}|E-2|BEN|SSN|612345671|True"}));
    const Texts log = form.ErrorLog().Lines();
    const Texts warnings(log.begin(), std::find(log.begin(), log.end(), std::string()));
    EXPECT_EQ(warnings, (Texts{"An Employee with Import ID \"E-9\" was not found on client \"ACME\"",
                               "An Import ID was not specified for LOE, EVE"}));
    EXPECT_TRUE(form.ErrorLog().isVisible());
    form.ErrorLog().close();
    EXPECT_NO_THROW(dialogs_.Verify());
}

// A covered individuals' line that turns bad after the check stops the
// import pass: the rows it wrote and the erase are rolled back together.
TEST_F(AcaTextImportWindowTest, AFailureInTheCoveredIndividualsPassLeavesTheirTableRowForRow) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    StoreEmployees(form);
    const Texts fields = {"RGuid", "FirstName", "TIN"};
    const Texts before = Rows("T5CD", fields);
    ASSERT_EQ(before.size(), 3u);
    const std::string good = CoveredLine("E-1", "ANN", "DOE", "612345670");
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "erase" : "append");
        const std::string file = WriteFile("LATERCI.TXT", {good, good, good});
        ExpectOpen(kCoveredOpenTitle, file);
        ExpectConfirm("LATERCI.TXT", 3);
        AnswerRollup(TfmTwoPass::kAppend, erase, [&] { WriteFile("LATERCI.TXT", {good, good, "E-1,SHORT"}); });
        std::string failure;
        try {
            ImportDetailTextFile(form);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        EXPECT_NE(failure, "") << "the import pass went through a bad line";
        EXPECT_EQ(Rows("T5CD", fields), before);
        EXPECT_FALSE(form.Busy().Importing);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

TEST_F(AcaTextImportWindowTest, ACoveredIndividualsFileOfTheWrongWidthIsNoImportFile) {
    TTaxChild& form = OpenForm(kAcaForm1095B);
    InsertStoredReturns("T5BMACME", kClient, {{{"ImportID", "R-1"}, {"RGuid", "{B1}"}, {"LastName", "ROE"}}});
    form.ReturnTable().Refresh();
    const std::string file = WriteFile("NARROW.TXT", {"R-1,ANN,,ROE", CoveredLine("R-1", "ANN", "ROE", "612345670")});
    ExpectOpen(kCoveredOpenTitle, file);
    dialogs_.ExpectMessageBox("File specification\r\r" + file + "\r\ris not a valid Covered Individual import file!",
                              "Import failed!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    Choose("muMainFileImportCoveredIndividuals");
    EXPECT_EQ(Rows("T5BD", {"FirstName"}), Texts{});
    EXPECT_NO_THROW(dialogs_.Verify());
}

// The file of the selected employee's covered individuals and of all of
// them, worked out by hand: titles, then a record number, the name, the
// SSN with its dashes, the birth date and the months (X or nothing).
TEST_F(AcaTextImportWindowTest, TheExportWritesTheCoveredIndividualsFileByteForByte) {
    TTaxChild& form = OpenForm(kAcaForm1095C);
    StoreEmployees(form);
    const std::string titles = "\"#\",\"Covered Individual\",\"SSN\",\"DOB\",\"All\",\"Jan\",\"Feb\",\"Mar\",\"Apr\","
                               "\"May\",\"Jun\",\"Jul\",\"Aug\",\"Sep\",\"Oct\",\"Nov\",\"Dec\"\r\n";
    const std::string al = "\"AL B DOE\",\"\",\"\",,X,X,,,,,,,,,,\r\n";
    const std::string kim = "\"KIM DOE\",\"612-34-5678\",\"07/04/2015\",X,,,,,,,,,,,,\r\n";
    const std::string sam = "\"SAM ROE\",\"\",\"\",,,,,,,,,,,,,X\r\n";
    const std::string exportFolder = program_.ExportFolder;
    const std::string year(quillory::kTaxYear);
    struct Case {
        int item;
        std::string name;
        std::string bytes;
    };
    const Case cases[] = {
        {forms::aca::TfmExportCoveredIndividuals::kSelected, "RA" + year + "_ACME_1095-C_DOE_000001_CI.CSV",
         titles + "\"1\"," + al + "\"2\"," + kim},
        {forms::aca::TfmExportCoveredIndividuals::kAll, "RA" + year + "_ACME_1095-C_CI.CSV",
         titles + "\"1\"," + al + "\"2\"," + kim + "\"3\"," + sam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_.ExpectFolder("Select the folder for this export", exportFolder, exportFolder);
        dialogs_.ExpectMessageBox("File: " + c.name + "\r\n\r\nPath: " + exportFolder + "/", "Export successful",
                                  DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        bool shown = false;
        AnswerDialog<forms::aca::TfmExportCoveredIndividuals>([&](forms::aca::TfmExportCoveredIndividuals& dialog) {
            shown = true;
            EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("RzLabel1"))->text(), QStringLiteral("Selected Employee:"));
            EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("RzGlyphStatus1"))->text(), QStringLiteral("JANE DOE"));
            EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("RzGlyphStatus2"))->text(), QStringLiteral("2"));
            EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("RzGlyphStatus3"))->text(), QStringLiteral("3"));
            EXPECT_FALSE(dialog.OkButton().isEnabled());
            if (c.item == forms::aca::TfmExportCoveredIndividuals::kSelected)
                shell::testing::ExpectWindowLooksRight(dialog, "aca_covered_individuals_export_1095c");
            QTest::mouseClick(&dialog.Item(c.item), Qt::LeftButton);
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
        Choose("muMainFileExportCoveredIndividuals");
        EXPECT_TRUE(shown);
        std::ifstream in(exportFolder + "/" + c.name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

TEST_F(AcaTextImportWindowTest, The1095BExportSpeaksOfResponsibleIndividualsAndNeedsCoveredOnes) {
    TTaxChild& form = OpenForm(kAcaForm1095B);
    InsertStoredReturns("T5BMACME", kClient,
                        {{{"ImportID", "R-1"}, {"RGuid", "{B1}"}, {"FirstName", "JOHN"}, {"LastName", "ROE"}},
                         {{"ImportID", "R-2"}, {"RGuid", "{B2}"}, {"FirstName", "MAY"}, {"LastName", "POE"}}});
    form.ReturnTable().Refresh();
    form.ReturnTable().First();
    QApplication::processEvents();
    dialogs_.ExpectMessageBox("There are no additional covered individuals recorded.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    Choose("muMainFileExportCoveredIndividuals");
    EXPECT_NO_THROW(dialogs_.Verify());

    // Covered individuals of the second return only: the first is selected,
    // so only "All responsible individuals" can be chosen.
    StoreCovered("T5BD", {{{"RGuid", "{B2}"}, {"FirstName", "TOM"}, {"LastName", "POE"}, {"JTD", "True"}}});
    bool shown = false;
    AnswerDialog<forms::aca::TfmExportCoveredIndividuals>([&](forms::aca::TfmExportCoveredIndividuals& dialog) {
        shown = true;
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("RzLabel1"))->text(), QStringLiteral("Responsible Individual (Selected):"));
        EXPECT_EQ(dialog.Item(0).text(), QStringLiteral("The selected responsible individual"));
        EXPECT_EQ(dialog.Item(1).text(), QStringLiteral("All responsible individuals"));
        EXPECT_FALSE(dialog.Item(0).isEnabled());
        EXPECT_TRUE(dialog.Item(1).isEnabled());
        EXPECT_TRUE(dialog.SelectedNameLabel().font().strikeOut());
        shell::testing::ExpectWindowLooksRight(dialog, "aca_covered_individuals_export_1095b");
        dialog.reject();
    });
    Choose("muMainFileExportCoveredIndividuals");
    EXPECT_TRUE(shown);
    EXPECT_NO_THROW(dialogs_.Verify());
}

} // namespace
} // namespace aca_text_import_window_test
} // namespace formkit::testing
