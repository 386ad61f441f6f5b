// The steps the season's walks of each form share, on the whole path's
// fixture: the stored returns read back, a recipient typed without a state
// and mended, a text file refused in its checking pass, the payee records
// of a FIRE file checked against a position table, the control report
// printed at once, and a second filer of the same EIN.
#pragma once

#include "tests/forms/program_walk_fixture.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace program_walk_test {
namespace {

// One field of a payee (B) record as Publication 1220 places it, and what
// each payee of the walk holds there, in the order the file writes them.
struct PayeeField {
    std::size_t position, width;
    const char* name;
    std::vector<std::string> payees;
};

// `text` padded with blanks to `width`.
std::string Padded(std::string_view text, std::size_t width) {
    return std::string(text) + std::string(width - text.size(), ' ');
}

class ProgramWalkStepsTest : public ProgramWholePathTest {
protected:
    // The stored returns of table `name`: each column of `columns`, joined
    // by "|", by Counter.
    static std::vector<std::string> Stored(const std::string& name, std::initializer_list<const char*> columns) {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(name);
        table.Open();
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next()) {
            std::string row;
            for (const char* column : columns) row += (row.empty() ? "" : "|") + table.FieldByName(column).AsString();
            rows.push_back(row);
        }
        table.Close();
        return rows;
    }

    // New, the recipient typed without a state: the caller types the boxes
    // and finds the post refused for it.
    void NewRecipientWithoutState(shell::TqlMain& main, TTaxChild& form, const QString& tin, const QString& name) {
        Click(main, "sbNewRecipient");
        ASSERT_EQ(form.EditState(), kEditStateInsert);
        auto* tinTypes = qobject_cast<QComboBox*>(form.EditorOf("TINType"));
        ASSERT_NE(tinTypes, nullptr);
        tinTypes->setFocus();
        QTest::keyClicks(tinTypes, QStringLiteral("S"));
        Type(form, "TIN", tin);
        Type(form, "Name1", name);
        Type(form, "Street", QStringLiteral("1 MAIN ST"));
        Type(form, "City", QStringLiteral("HARRISBURG"));
        Type(form, "Zip", QStringLiteral("17101"));
    }

    // The state typed after a refusal for it, then Save.
    void MendStateAndSave(shell::TqlMain& main, TTaxChild& form) {
        SaveRefused(main, form, "Field \"State\" requires input.", "State");
        TypeState(form, "State", QStringLiteral("PA"));
        Type(form, "Zip", QStringLiteral("17101"));
        Click(main, "sbOK");
        EXPECT_EQ(form.EditState(), kEditStateBrowse);
    }

    // File > Import > ASCII Text File... of `lines`, refused in the
    // checking pass: the bad-data box names `error` on line `record`, and
    // nothing of the file is stored.
    void ImportRefused(datamodel::ProgramValues& program, TTaxChild& form, const std::string& name,
                       const std::string& lines, const std::string& error, int record) {
        const std::string textFolder = files_.File("TEXT") + "/";
        std::filesystem::create_directories(textFolder);
        program.PrefTextDirectory = textFolder;
        const std::string textFile = textFolder + name;
        std::ofstream(textFile, std::ios::binary) << lines;
        dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"" + program.ActiveClientID + "\"", textFolder, "",
                                kTextImportOpenFilter, textFile);
        dialogs_.ExpectMessageBox("Bad or missing import data!\r\rFile specification " + textFile + "\rError: " +
                                      error + "\rRecord: " + std::to_string(record),
                                  "Import failed!", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        Activate(form);
        OwnItem(form, "muMainFileImportText").trigger();
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    }

    // Ctrl+P: the control report printed at once; the words of its PDF.
    std::string PrintControlReport(datamodel::ProgramValues& program, TTaxChild& form, const std::string& title,
                                   std::string_view screenshot) {
        ExpectPrinterSetup(false);
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TfmControlReportDlg*>(modal);
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr) << "the control report dialog was expected";
            shown = true;
            dialog->Item(TfmControlReportDlg::kPrintNow).click();
            shell::testing::ExpectWindowLooksRight(*dialog, screenshot);
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
        PressCtrl(form, Qt::Key_P);
        EXPECT_TRUE(shown);
        EXPECT_NO_THROW(dialogs_.Verify());
        const std::string pdf = shell::PrintJobFile(program, shell::IsPdfPrinterSelected(*printer_), title);
        EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
        if (!std::filesystem::exists(pdf)) return {};
        KeepFirstPagePicture(pdf, std::string(screenshot) + "Page");
        return PdfText(pdf);
    }

    // The payee records of `file` checked field by field against `fields`.
    static void ExpectPayeeFields(const std::string& file, const std::vector<PayeeField>& fields) {
        const std::vector<std::string> payees = PayeeRecords(file);
        for (const PayeeField& field : fields) {
            SCOPED_TRACE(field.name);
            ASSERT_EQ(payees.size(), field.payees.size());
            for (std::size_t i = 0; i < payees.size(); ++i)
                EXPECT_EQ(FireField(payees[i], field.position, field.width), field.payees[i])
                    << "payee " << i + 1 << " at " << field.position;
        }
    }

    // The A record's type of return and amount codes (positions 26-27 and
    // 28-45).
    static void ExpectPayerRecord(const std::string& file, std::string_view type, std::string_view codes) {
        const std::vector<std::string> records = FireRecords(file);
        ASSERT_GE(records.size(), 2U);
        EXPECT_EQ(FireField(records[1], 26, 2), Padded(type, 2));
        EXPECT_EQ(FireField(records[1], 28, 18), Padded(codes, 18));
    }

    // A second filer `id` of C001's EIN, selected, its window of `formIndex`
    // opened (the first filer's closed).
    TTaxChild* SecondFiler(shell::ApplicationForms& forms, shell::TqlMain& main, int formIndex, const std::string& id) {
        auto* clients =
            dynamic_cast<clients::TqlLocateClient*>(forms.Find<shell::ClientManagementWindow>("qlLocateClient"));
        if (clients == nullptr) return nullptr;
        main.FormWindow(formIndex)->close();
        QCoreApplication::processEvents();
        MakeAndSelectFilerOfTheSameTin(main, *clients, id);
        TTaxChild* form = OpenForm(main, formIndex);
        if (form != nullptr) Activate(*form);
        return form;
    }
};

} // namespace
} // namespace program_walk_test
} // namespace formkit
