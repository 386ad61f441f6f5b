// Imports whose lines pass the checking pass but carry an amount that an
// import must not store, each run as a person runs it on a real window
// with every prompt scripted: the W-2 text import rolling two lines of one
// employee into sums beyond the range of an amount (box 12, state and
// local amounts), the W2REPORT (EFW2) import meeting a money field that is
// not digits (an exponent in the wages and in the tips tax, a point, a
// sign), and the 1095-C employees' import meeting an employee share beyond
// the range. Each stops naming the line (record) and the column, and none
// of the file is stored: the returns on file are row for row as before.
#include "forms/w2/efw2_import.h"
#include "formkit/files/text_import.h"
#include "formkit/description/text_import_layout.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/files/asc_import_dialog.h"
#include "formkit/window/import_dialog_parts.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/two_pass_dialog.h"
#include "forms/w2/w2_report_import_dialog.h"
#include "forms/w2/w2_description.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/ui/scripted_dialogs.h"
#include "quillory/tax_year.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace import_amount_limits_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using Texts = std::vector<std::string>;

constexpr int kFormW2 = 27;
constexpr int kForm1095C = 33;
constexpr const char* kEmployer = "C001";
constexpr const char* kEmployerEin = "271234567";

// A delimited line of `count` columns: `columns` (1-based) holding their
// texts, the others `fill` where `filled` says so, else empty.
std::string Line(std::size_t count, const std::map<std::size_t, std::string>& columns,
                 const std::function<bool(std::size_t)>& filled = {}, const std::string& fill = "0") {
    std::string line;
    for (std::size_t column = 1; column <= count; ++column) {
        if (column > 1) line += ',';
        if (const auto found = columns.find(column); found != columns.end())
            line += found->second;
        else if (filled && filled(column))
            line += fill;
    }
    return line;
}

// A W-2 line of Jane Doe (SSN 412345678): every amount "0" but `columns`.
std::string W2Line(const std::map<std::size_t, std::string>& columns) {
    const TextImportLayout& layout = *forms::w2::kW2Description.files.textImport;
    std::map<std::size_t, std::string> all = {{1, "A1"}, {2, "JANE"}, {4, "DOE"}, {19, "412345678"}};
    for (const auto& [column, text] : columns) all[column] = text;
    return Line(layout.columns.size(), all,
                [&layout](std::size_t column) { return layout.columns[column - 1].kind == TextImportKind::Amount; });
}

// A 1095-C employee line: the ID, the name, the SSN, offer 1E for the
// year, every cost "0" but `costs` (1-based columns).
std::string EmployeeLine(const std::string& id, const std::string& last, const std::string& ssn,
                         const std::map<std::size_t, std::string>& costs = {}) {
    std::map<std::size_t, std::string> all = {{1, id}, {4, "PAT"}, {6, last}, {9, ssn}, {25, "1E"}};
    for (const auto& [column, text] : costs) all[column] = text;
    // The cost of each of the 13 rows: columns 26, 30, ... 74.
    return Line(79, all, [](std::size_t column) { return column >= 26 && column <= 74 && (column - 26) % 4 == 0; });
}

// A 512-character EFW2 record of `type` with `fields` at their positions.
std::string Efw2Record(std::string_view type, const std::map<int, std::string>& fields) {
    std::string record(512, ' ');
    record.replace(0, type.size(), type);
    for (const auto& [at, text] : fields) record.replace(static_cast<std::size_t>(at - 1), text.size(), text);
    return record;
}
std::string Cents(int64_t cents) {
    const std::string digits = std::to_string(cents);
    return std::string(11 - digits.size(), '0') + digits;
}

class ImportAmountLimitsTest : public TaxChildTest {
protected:
    ImportAmountLimitsTest() {
        findForm_ = [this](std::string_view name) -> QWidget* {
            if (name == TfmTwoPass::kObjectName) return twoPass_.get();
            if (name == TfmASCImportDialog::kObjectName) return ascImport_.get();
            if (name == TfmW2REPORT::kTexts.ObjectName) return w2Report_.get();
            return nullptr;
        };
    }
    ~ImportAmountLimitsTest() override {
        twoPass_.reset();
        ascImport_.reset();
        w2Report_.reset();
    }

    // The window of `formIndex` for the employer C001 (EIN 271234567, the
    // program's tax year) over the year database as the program opens it.
    TTaxChild& OpenWindow(int formIndex) {
        StartWithClient("{00000000-0000-0000-0000-0000000000B7}", kEmployer, [](zod::TZODTable& client) {
            client.FieldByName("Name1").SetAsString("C001 EMPLOYER INC");
            client.FieldByName("TINType").SetAsString("EIN");
            client.FieldByName("TIN").SetAsString(kEmployerEin);
            client.FieldByName("TaxYear").SetAsString(std::string(quillory::kTaxYear));
            client.FieldByName("State").SetAsString("CA");
            client.FieldByName("W2TypeOfEmployer").SetAsString("R");
        });
        twoPass_ = std::make_unique<TfmTwoPass>(ImportDialogServicesOf(Services(), *window_));
        ascImport_ = std::make_unique<TfmASCImportDialog>(ImportDialogServicesOf(Services(), *window_));
        w2Report_ = std::make_unique<TfmW2REPORT>(ImportDialogServicesOf(Services(), *window_));
        folder_ = AppFolder() + "/IMPORT/";
        std::filesystem::create_directories(folder_);
        program_.PrefTextDirectory = folder_;
        program_.PrefImportFolder = folder_;
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        QApplication::processEvents();
        return *form;
    }

    std::string WriteFile(const std::string& name, const Texts& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        qytest::WriteFileBytes(folder_ + name, bytes);
        return folder_ + name;
    }

    // The questions of the text import up to the rollup, answered: the
    // file, the count confirmed, and "Rollup" chosen (or "Append" where the
    // choice is locked).
    void ExpectTextImport(const TTaxChild& form, const std::string& file, int lines) {
        const TextImportLayout& layout = *form.Description().files.textImport;
        dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"C001\"", folder_, "",
                                layout.openFilter.empty() ? kTextImportOpenFilter : layout.openFilter, file);
        const std::string name = file.substr(file.find_last_of('/') + 1);
        dialogs_.ExpectMessageBox(TextImportConfirmText(name, folder_, static_cast<uint32_t>(lines)) +
                                      "\r\n\r\nOkay to import?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        qytest::AnswerNextModal([](QWidget* shown) {
            auto* dialog = dynamic_cast<TfmTwoPass*>(shown);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no rollup question";
                shown->close();
                return;
            }
            if (dialog->OptionGroup().isEnabled()) QTest::mouseClick(&dialog->Item(TfmTwoPass::kRollup), Qt::LeftButton);
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        });
    }

    // The questions of the W2REPORT import answered: the file, and Begin
    // with wages and withholding included.
    void ExpectEfw2Import(const std::string& file) {
        dialogs_.ExpectOpenFile("Locate the SSA Transmittal for Client \"C001\"", folder_, "", kEfw2ImportFilter,
                                file);
        qytest::AnswerNextModal([](QWidget* shown) {
            auto* dialog = dynamic_cast<TfmW2REPORT*>(shown);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no W2REPORT options";
                shown->close();
                return;
            }
            if (!dialog->IncludeBox().isChecked()) QTest::mouseClick(&dialog->IncludeBox(), Qt::LeftButton);
            QTest::mouseClick(&dialog->BeginButton(), Qt::LeftButton);
        });
    }

    // Runs `command`; answers the class and message of the exception that
    // left it ("" for none).
    static std::string Run(const std::function<void()>& command) {
        try {
            command();
            return "";
        } catch (const platform::ECurrencyOverflow& error) {
            return "ECurrencyOverflow: " + error.Message();
        } catch (const platform::EConvertError& error) {
            return "EConvertError: " + error.Message();
        } catch (const std::exception& error) {
            return std::string("other: ") + error.what();
        }
    }

    // Every stored return of the window's table as `fields` joined by "|",
    // read through a cursor of the test's own.
    static Texts Stored(const TTaxChild& form, const Texts& fields) {
        zod::TZODTable table;
        table.SetDatabaseName(form.ReturnTable().GetDatabaseName());
        table.SetTableName(form.ReturnTable().GetTableName());
        table.Open();
        Texts rows;
        for (table.First(); !table.Eof(); table.Next()) {
            std::string row;
            for (std::size_t i = 0; i < fields.size(); ++i)
                row += (i == 0 ? "" : "|") + table.FieldByName(fields[i]).AsString();
            rows.push_back(row);
        }
        return rows;
    }

    static void ExpectAtRest(TTaxChild& form) {
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_FALSE(form.Busy().Importing);
    }

    std::unique_ptr<TfmTwoPass> twoPass_;
    std::unique_ptr<TfmASCImportDialog> ascImport_;
    std::unique_ptr<TfmW2REPORT> w2Report_;
    std::string folder_;
};

const Texts kW2Fields = {"TIN", "LastName", "B12Code1", "B12Amt1", "State1", "State1Wages", "Local1Tax"};

// Two lines of one employee, each amount within the range, rolled into one
// W-2 whose sum is beyond it.
TEST_F(ImportAmountLimitsTest, TheW2MergeRefusesASumBeyondTheRangeAndStoresNothing) {
    TTaxChild& form = OpenWindow(kFormW2);
    InsertStoredReturns(form.ReturnTable().GetTableName(), kEmployer,
                        {{{"TIN", "512345678"}, {"FirstName", "ON"}, {"LastName", "FILE"}, {"B12Code1", "D"},
                          {"B12Amt1", "10.00"}}});
    form.ReturnTable().Refresh();
    const Texts before = Stored(form, kW2Fields);
    const std::string huge = "900000000000000";
    const std::string beyond = " of the return of JANE DOE (TIN 412345678) beyond the range of an amount; nothing "
                               "was imported";
    const struct {
        const char* name;
        std::map<std::size_t, std::string> columns;
        std::string refusal;
    } cases[] = {
        {"box 12", {{31, "D"}, {32, huge}},
         "ECurrencyOverflow: The amount 900000000000000 of line 2, column 32 takes B12Amt1" + beyond},
        {"state wages", {{46, "CA"}, {47, huge}},
         "ECurrencyOverflow: The amount 900000000000000 of line 2, column 47 takes State1Wages" + beyond},
        {"local tax below the range", {{46, "CA"}, {50, "-" + huge}, {51, "SAC"}},
         "ECurrencyOverflow: The amount -900000000000000 of line 2, column 50 takes Local1Tax" + beyond},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = WriteFile("HUGE.TXT", {W2Line(c.columns), W2Line(c.columns)});
        ExpectTextImport(form, file, 2);
        EXPECT_EQ(Run([&form] { ImportTextFile(form); }), c.refusal);
        EXPECT_EQ(Stored(form, kW2Fields), before) << "nothing of the file is stored";
        ExpectAtRest(form);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

// A money field of the SSA file that is not eleven digits stops the
// import at its record and column.
TEST_F(ImportAmountLimitsTest, TheW2ReportImportRefusesAMoneyFieldThatIsNotDigitsAndStoresNothing) {
    TTaxChild& form = OpenWindow(kFormW2);
    InsertStoredReturns(form.ReturnTable().GetTableName(), kEmployer,
                        {{{"TIN", "512345678"}, {"FirstName", "ON"}, {"LastName", "FILE"}}});
    form.ReturnTable().Refresh();
    const Texts before = Stored(form, kW2Fields);
    const std::string employer = Efw2Record("RE", {{3, std::string(quillory::kTaxYear)}, {8, kEmployerEin}});
    const auto employee = [](const std::string& ssn, std::map<int, std::string> fields = {}) {
        fields.insert({{3, ssn}, {12, "PAT"}, {42, "ROE"}, {188, Cents(100000)}});
        return Efw2Record("RW", fields);
    };
    const std::string notCents = " is not a whole number of cents";
    const struct {
        const char* name;
        Texts records;
        std::string refusal;
    } cases[] = {
        {"wages with an exponent",
         {employee("412345678"), employee("612345678", {{188, "9e14       "}}), Efw2Record("RO", {})},
         "EConvertError: The amount \"9e14       \" of record 4, column 188" + notCents},
        {"tips tax with an exponent",
         {employee("412345678"), Efw2Record("RO", {{23, "9e14       "}})},
         "EConvertError: The amount \"9e14       \" of record 4, column 23" + notCents},
        {"state wages with a point",
         {employee("412345678"), Efw2Record("RS", {{274, "06"}, {276, "00000100.00"}})},
         "EConvertError: The amount \"00000100.00\" of record 4, column 276" + notCents},
        {"federal tax with a sign",
         {employee("412345678"), employee("612345678", {{199, "-0000012345"}})},
         "EConvertError: The amount \"-0000012345\" of record 4, column 199" + notCents},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Texts records = {Efw2Record("RA", {}), employer};
        records.insert(records.end(), c.records.begin(), c.records.end());
        records.push_back(Efw2Record("RF", {}));
        const std::string file = WriteFile("W2REPORT.TXT", records);
        ExpectEfw2Import(file);
        EXPECT_EQ(Run([&form] { ImportW2ReportFile(form); }), c.refusal);
        EXPECT_EQ(Stored(form, kW2Fields), before) << "nothing of the file is stored";
        ExpectAtRest(form);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

// An employee share that passes as a number but is beyond the range of an
// amount.
TEST_F(ImportAmountLimitsTest, The1095CImportRefusesAnEmployeeShareBeyondTheRangeAndStoresNothing) {
    TTaxChild& form = OpenWindow(kForm1095C);
    InsertStoredReturns(form.ReturnTable().GetTableName(), kEmployer,
                        {{{"ImportID", "E-1"}, {"TIN", "512345678"}, {"FirstName", "ON"}, {"LastName", "FILE"},
                          {"TINType", "SSN"}, {"JanP", "99.50"}}});
    form.ReturnTable().Refresh();
    const Texts fields = {"ImportID", "TIN", "LastName", "JTDP", "JanP", "DecP"};
    const Texts before = Stored(form, fields);
    const std::string beyond = " beyond the range of an amount; nothing was imported";
    const struct {
        const char* name;
        std::map<std::size_t, std::string> costs;
        std::string refusal;
    } cases[] = {
        {"January", {{30, "1e20"}},
         "ECurrencyOverflow: The amount 1e20 of line 2, column 30 takes JanP of the return of PAT NEW (TIN "
         "712345678)" + beyond},
        {"all year, below the range", {{26, "-922337203685478"}},
         "ECurrencyOverflow: The amount -922337203685478 of line 2, column 26 takes JTDP of the return of PAT NEW "
         "(TIN 712345678)" + beyond},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file =
            WriteFile("EMPLOYEES.TXT", {EmployeeLine("N-1", "ONE", "612345678"),
                                        EmployeeLine("N-2", "NEW", "712345678", c.costs)});
        ExpectTextImport(form, file, 2);
        EXPECT_EQ(Run([&form] { ImportTextFile(form); }), c.refusal);
        EXPECT_EQ(Stored(form, fields), before) << "nothing of the file is stored";
        ExpectAtRest(form);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

} // namespace
} // namespace import_amount_limits_test
} // namespace formkit::testing
