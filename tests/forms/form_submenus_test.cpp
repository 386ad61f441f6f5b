// Form menu items that open submenus, driven as a person drives them: the
// 1095 windows' File > Import > "ASCII Text File..." (the returns' import
// and the covered individuals' import) and File > Export (the returns'
// export and the covered individuals' export), standing in for the
// window's own items, with their enabling while browsing, editing and
// with an empty table and their keys; and the W-2 window's File > "Print
// Employee Instructions" for the territories, shown and enabled by the
// employer's tax jurisdiction, its files opened or reported missing.
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/dataset/field.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace form_submenus_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using Texts = std::vector<std::string>;

constexpr int kForm1095B = 32;
constexpr int kForm1095C = 33;
constexpr int kFormW2 = 27;
constexpr std::string_view kTextFilter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*";

class FormSubmenusTest : public TaxChildTest {
protected:
    TTaxChild& OpenAca(int formType) {
        Start();
        ReopenAsTheProgramDoes("{00000000-0000-0000-0000-0000000005B0}");
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TaxYear").SetAsString(std::string(quillory::kTaxYear));
        client.Post();
        textFolder_ = AppFolder() + "/TEXT/";
        std::filesystem::create_directories(textFolder_);
        program_.PrefTextDirectory = textFolder_;
        TTaxChild* form = Open(formType);
        if (form == nullptr) throw std::logic_error("no 1095 window");
        QApplication::processEvents();
        return *form;
    }

    TTaxChild& OpenW2(std::string_view jurisdiction) {
        Start();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TaxYear").SetAsString(std::string(quillory::kTaxYear));
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("271234567");
        client.FieldByName("W2TypeOfEmployer").SetAsString("R");
        client.FieldByName("MMREFTaxCode").SetAsString(std::string(jurisdiction));
        client.Post();
        TTaxChild* form = Open(kFormW2);
        if (form == nullptr) throw std::logic_error("no W-2 window");
        QApplication::processEvents();
        return *form;
    }

    // Opens `menu` as a person does (its aboutToShow runs), then closes it.
    static void OpenAndClose(QMenu& menu) {
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        menu.hide();
    }

    // Every action of the window's menus named `name`.
    static std::vector<QAction*> Named(TTaxChild& form, std::string_view name) {
        std::vector<QAction*> found;
        for (QMenu* menu : form.Menus().Bar())
            for (QAction* action : menu->findChildren<QAction*>())
                if (action->objectName() == platform::ui::ToQString(name)) found.push_back(action);
        return found;
    }
    static QAction& Item(TTaxChild& form, std::string_view name) {
        const std::vector<QAction*> found = Named(form, name);
        if (found.size() != 1) throw std::logic_error(std::to_string(found.size()) + " items " + std::string(name));
        return *found.front();
    }
    // The submenu `name` opens.
    static QMenu& Submenu(TTaxChild& form, std::string_view name) {
        QMenu* menu = Item(form, name).menu();
        if (menu == nullptr) throw std::logic_error("no submenu " + std::string(name));
        return *menu;
    }

    // The captions of `menu`'s visible items, "|" for a separator, with
    // the key after a tab.
    static Texts Captions(const QMenu& menu) {
        Texts captions;
        for (QAction* action : menu.actions()) {
            if (!action->isVisible()) continue;
            if (action->isSeparator()) {
                captions.emplace_back("|");
                continue;
            }
            std::string caption = platform::ui::FromQString(action->text());
            if (!action->shortcut().isEmpty())
                caption += "\t" + platform::ui::FromQString(action->shortcut().toString());
            captions.push_back(std::move(caption));
        }
        return captions;
    }
    static Texts Enabled(const QMenu& menu) {
        Texts names;
        for (QAction* action : menu.actions())
            if (action->isVisible() && action->isEnabled() && !action->isSeparator())
                names.push_back(platform::ui::FromQString(action->text()));
        return names;
    }

    // A key pressed in the window as a person does, the focus on no text
    // box (which keeps Ctrl+A for itself).
    static void Press(TTaxChild& form, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        QTest::keyClick(&form, key, modifiers);
        QApplication::processEvents();
    }

    std::string textFolder_;
};

// One 1095 window's names for its returns' items.
struct AcaMenuCase {
    int formType;
    const char* returnsImport;
    const char* returnsImportName;
    const char* returnsExport;
    const char* returnsExportName;
    const char* picture;
};

class AcaSubmenusTest : public FormSubmenusTest, public ::testing::WithParamInterface<AcaMenuCase> {};

// The shape of each 1095 window's Import and Export submenus: one item of
// each name, the window's own text import under "ASCII Text File..." with
// the covered individuals' beside it, and the export as a submenu.
TEST_P(AcaSubmenusTest, TheImportsAndExportsStandInSubmenus) {
    const AcaMenuCase& c = GetParam();
    TTaxChild& form = OpenAca(c.formType);
    OpenAndClose(*form.Menus().File);
    // The window's shared items are gone from the menus: one of each.
    EXPECT_EQ(Named(form, "muMainFileImportText").size(), 1u);
    EXPECT_EQ(Named(form, "muMainFileExport").size(), 1u);
    EXPECT_EQ(Captions(Submenu(form, "muMainFileImportText")),
              (Texts{std::string(c.returnsImport) + "\tCtrl+A", "Covered Individuals...\tCtrl+Alt+A"}));
    EXPECT_EQ(Submenu(form, "muMainFileImportText").actions().front()->objectName().toStdString(),
              c.returnsImportName);
    const Texts import = Captions(*form.Menus().Import);
    ASSERT_FALSE(import.empty());
    EXPECT_EQ(import.front(), "ASCII Text File...");
    EXPECT_NE(std::find(import.begin(), import.end(), "Roll Forward Prior Year..."), import.end());
    EXPECT_NE(std::find(import.begin(), import.end(), "Another Client's Returns..."), import.end());
    EXPECT_EQ(Captions(Submenu(form, "muMainFileExport")), (Texts{c.returnsExport, "Covered Individuals..."}));
    EXPECT_EQ(Item(form, c.returnsExportName).text().toStdString(), c.returnsExport);
    // The Export submenu stands where "Export..." stood: after Import.
    const QList<QAction*> file = form.Menus().File->actions();
    EXPECT_EQ(file.indexOf(&Item(form, "muMainFileExport")), file.indexOf(form.Menus().Import->menuAction()) + 1);

    QMenu& menu = *form.Menus().File;
    menu.popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    QMenu& text = Submenu(form, "muMainFileImportText");
    form.Menus().Import->popup(QPoint(menu.width(), 0));
    QCoreApplication::processEvents();
    text.popup(QPoint(menu.width() + form.Menus().Import->width(), 0));
    shell::testing::ExpectWindowLooksRight(text, c.picture);
    text.hide();
    form.Menus().Import->hide();
    menu.hide();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, AcaSubmenusTest,
    ::testing::Values(AcaMenuCase{kForm1095C, "Employees..", "muMainFileImportEmployees", "Employees...",
                                  "muMainFileExportEmployees", "FormSubmenus1095CImportText"},
                      AcaMenuCase{kForm1095B, "Responsible Individuals...", "muMainFileImportResponsibleIndividuals",
                                  "Responsible Individuals...", "muMainFileExportResponsibleIndividuals",
                                  "FormSubmenus1095BImportText"}));

// The text imports are offered only while the returns are browsed, the
// covered individuals' only with a return on file; the exports always.
// A child of a disabled submenu is disabled too, so its key runs nothing.
TEST_F(FormSubmenusTest, The1095ImportsFollowTheTableAndTheExportsStayOffered) {
    TTaxChild& form = OpenAca(kForm1095C);
    QMenu& file = *form.Menus().File;
    struct Expected {
        const char* when;
        Texts text;
        bool textMenu;
    };
    const auto check = [&](const Expected& e) {
        SCOPED_TRACE(e.when);
        OpenAndClose(file);
        EXPECT_EQ(Item(form, "muMainFileImportText").isEnabled(), e.textMenu);
        EXPECT_EQ(Enabled(Submenu(form, "muMainFileImportText")), e.text);
        EXPECT_EQ(Enabled(Submenu(form, "muMainFileExport")), (Texts{"Employees...", "Covered Individuals..."}));
        EXPECT_TRUE(Item(form, "muMainFileExport").isEnabled());
    };
    check({"empty", {"Employees.."}, true});
    InsertStoredReturns("T5CMACME", kClient,
                        {{{"ImportID", "E-1"}, {"RGuid", "{G1}"}, {"TIN", "412345678"}, {"FirstName", "JANE"},
                          {"LastName", "DOE"}, {"TINType", "SSN"}}});
    form.ReturnTable().Refresh();
    form.ReturnTable().First();
    QApplication::processEvents();
    check({"a return", {"Employees..", "Covered Individuals..."}, true});
    form.GetDataSet().Edit();
    check({"editing", {}, false});
    // Ctrl+Alt+A while editing opens nothing (no dialog is expected).
    Press(form, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_NO_THROW(dialogs_.Verify());
    form.GetDataSet().Cancel();
    check({"browsing again", {"Employees..", "Covered Individuals..."}, true});
}

// The keys of the submenus' items run them: Ctrl+A the returns' import,
// Ctrl+Alt+A the covered individuals' (each open dialog cancelled), and
// Export > Employees... the window's export of its returns.
TEST_F(FormSubmenusTest, TheSubmenuKeysAndItemsRunTheirCommands) {
    TTaxChild& form = OpenAca(kForm1095C);
    InsertStoredReturns("T5CMACME", kClient,
                        {{{"ImportID", "E-1"}, {"RGuid", "{G1}"}, {"TIN", "412345678"}, {"FirstName", "JANE"},
                          {"LastName", "DOE"}, {"TINType", "SSN"}}});
    form.ReturnTable().Refresh();
    form.ReturnTable().First();
    QApplication::processEvents();

    dialogs_.ExpectOpenFile("Locate the ASCII Text File for Client \"ACME\"", textFolder_, "", kTextFilter,
                            std::nullopt);
    Press(form, Qt::Key_A, Qt::ControlModifier);
    EXPECT_NO_THROW(dialogs_.Verify());

    dialogs_.ExpectOpenFile("Locate the Covered Individual Text File for Client \"ACME\"", textFolder_, "",
                            kTextFilter, std::nullopt);
    Press(form, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_NO_THROW(dialogs_.Verify());

    OpenAndClose(*form.Menus().File);
    std::string caption;
    qytest::AnswerNextModal([&](QWidget* modal) {
        caption = platform::ui::FromQString(modal->windowTitle());
        modal->close();
    });
    Item(form, "muMainFileExportEmployees").trigger();
    QApplication::processEvents();
    EXPECT_NE(caption.find("Export Options"), std::string::npos) << caption;
    EXPECT_EQ(form.GetDataSet().FieldByName("FirstName").AsString(), "JANE");
}

// One employer's tax jurisdiction and what the W-2 window then offers.
struct TerritoryCase {
    const char* jurisdiction;
    bool shown;
    Texts enabled;
};

class W2InstructionsTest : public FormSubmenusTest, public ::testing::WithParamInterface<TerritoryCase> {};

// File > "Print Employee Instructions" of the W-2 window: shown for the
// jurisdictions G, N, P, S and V, each territory's item enabled for its
// own code only.
TEST_P(W2InstructionsTest, TheSubmenuFollowsTheTaxJurisdiction) {
    const TerritoryCase& c = GetParam();
    TTaxChild& form = OpenW2(c.jurisdiction);
    OpenAndClose(*form.Menus().File);
    QAction& instructions = Item(form, "muMainFilePrintInstructions");
    EXPECT_EQ(instructions.isVisible(), c.shown);
    EXPECT_EQ(instructions.text().toStdString(), "Print Employee Instructions");
    QMenu& territories = Submenu(form, "muMainFilePrintInstructions");
    EXPECT_EQ(Captions(territories),
              (Texts{"American Samoa\tCtrl+Alt+A", "Guam\tCtrl+Alt+G", "US Virgin Islands\tCtrl+Alt+V"}));
    EXPECT_EQ(Enabled(territories), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(Jurisdictions, W2InstructionsTest,
                         ::testing::Values(TerritoryCase{"", false, {}}, TerritoryCase{"G", true, {"Guam"}},
                                           TerritoryCase{"S", true, {"American Samoa"}},
                                           TerritoryCase{"V", true, {"US Virgin Islands"}},
                                           TerritoryCase{"N", true, {}}, TerritoryCase{"P", true, {}},
                                           TerritoryCase{"R", false, {}}));

// Ctrl+Alt+G on a Guam employer: the missing file is reported with its
// full name; once in place it is opened. The other territories' keys run
// nothing.
TEST_F(FormSubmenusTest, TheGuamInstructionsOpenByTheirKeyOrAreReportedMissing) {
    TTaxChild& form = OpenW2("G");
    const std::string year(quillory::kTaxYear);
    const std::string path = program_.AppFolder + "/FORMS/" + year + "/W2GU" + year + ".PDF";
    std::filesystem::remove(path);
    launcher_.Clear();
    dialogs_.ExpectMessageBox("W-2 instruction file\r\n\r\n" + path + "\r\n\r\nnot found.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    Press(form, Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_TRUE(launcher_.Requests().empty());

    std::filesystem::create_directories(program_.AppFolder + "/FORMS/" + year);
    { std::ofstream(path) << "%PDF-1.4\n"; }
    Press(form, Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    Press(form, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(launcher_.Requests(), (Texts{"OpenDocument(" + path + ")"}));
    EXPECT_NO_THROW(dialogs_.Verify());

    QMenu& file = *form.Menus().File;
    file.popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    QMenu& territories = Submenu(form, "muMainFilePrintInstructions");
    territories.popup(QPoint(file.width(), 0));
    shell::testing::ExpectWindowLooksRight(territories, "FormSubmenusW2Instructions");
    territories.hide();
    file.hide();
}

} // namespace
} // namespace form_submenus_test
} // namespace formkit::testing
