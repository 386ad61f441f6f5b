// A fixture for the tests of the SSA e-file options dialogs: the real main
// window over a year database with client ACME active and a complete SSA
// submitter row, the dialog of type `Dialog` over a fresh SSA folder, and
// the helpers a person's actions need (clicks, the state list's items and
// its pop-up menu, the folder's W2REPORT.TXT).
#pragma once

#include "datamodel/data_module.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::ssa_options_testing {

inline constexpr const char* kSsaClient = "ACME";

// A Transmitter row with every SSA submitter value.
inline const std::map<std::string, std::string> kSsaSubmitter = {
    {"EIN", "123456789"},
    {"PIN", "AB12CD34"},
    {"SubmitterName", "Harbor Payroll"},
    {"SubmitterDeliveryAddress", "1 Pier Rd"},
    {"SubmitterLocationAddress", "Suite 4"},
    {"SubmitterCity", "Portland"},
    {"SubmitterState", "ME"},
    {"SubmitterZip", "04101"},
    {"SubmitterContact", "Ann Lee"},
    {"SubmitterTelephone", "2075550100"},
    {"SubmitterEmail", "ann@harbor.example"},
    {"SubmitterFax", "2075550101"},
};

inline void SsaWriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class Dialog>
class SsaOptionsTest : public shell::testing::MainWindowTest {
protected:
    SsaOptionsTest() { WriteIniForDefaultDatabase(); }
    ~SsaOptionsTest() override {
        dialog_.reset();
        window_.reset();
        dm_.reset();
    }

    void SetUp() override {
        shell::ShellEnvironment environment;
        environment.ClientManagement = [this]() -> QWidget* { return &clients_; };
        environment.DataModule = [this] { return dm_.get(); };
        shell::TqlMain& main = StartMainWindow(std::move(environment));
        main.resize(1024, 700);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, main, dialogs_, application_, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->OpenCurrentYearDatabase();
        ASSERT_TRUE(dm_->ZEVIRezuZaduBase().GetConnected());

        zod::TZODTable& client = dm_->Client();
        client.Append();
        client.FieldByName("Id").SetAsString(kSsaClient);
        client.FieldByName("TIN").SetAsString("987654321");
        client.Post();
        program_.ActiveClientID = kSsaClient;
        program_.SsaW2Folder = (dataFolder_.Path() / "SSA_W2").string();
        program_.SsaW2cFolder = (dataFolder_.Path() / "SSA_W2C").string();
        StoreSubmitter(kSsaSubmitter);

        dialog_ = std::make_unique<Dialog>(main, *dm_, Services());
    }
    void TearDown() override {
        if (dialog_ != nullptr && dialog_->isVisible()) dialog_->reject();
        MainWindowTest::TearDown();
    }

    void StoreSubmitter(const std::map<std::string, std::string>& values) {
        zod::TZODTable& table = dm_->Transmitter();
        if (!table.Active()) table.Open();
        if (table.IsEmpty())
            table.Append();
        else
            table.Edit();
        for (const auto& [column, value] : values) table.FieldByName(column).SetAsString(value);
        table.Post();
    }
    void StoreFolderSetting(const std::string& folder) {
        platform::settings::RegIniFile ini(*store_, "QUILLORY");
        ini.WriteString("Efile\\RA2024", Dialog::kFolderValue, folder);
    }

    // What ShowEfileOptions does before it runs the dialog, then the dialog
    // shown (modeless here, so that the test can act on it).
    Dialog& Open(std::string_view formName, int count = 3) {
        dialog_->SetTitle("Electronic Reporting Options (" + std::string(formName) + " - ACME)");
        dialog_->SetFormName(formName);
        dialog_->SetReturnCount(count);
        dialog_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
        dialog_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
        return *dialog_;
    }

    template <typename T>
    T& Child(std::string_view name) {
        T* child = dialog_->template findChild<T*>(platform::ui::ToQString(name));
        if (child == nullptr) throw std::logic_error("no control " + std::string(name));
        return *child;
    }
    void Click(std::string_view name) { QTest::mouseClick(&Child<QAbstractButton>(name), Qt::LeftButton); }
    QListWidget& States() { return Child<QListWidget>("StateList"); }
    QListWidgetItem& StateItem(std::string_view id) {
        QListWidget& list = States();
        for (int row = 0; row < list.count(); ++row)
            if (platform::ui::FromQString(list.item(row)->text()).substr(0, 2) == id) return *list.item(row);
        throw std::logic_error("no state " + std::string(id));
    }
    // Clicks the state's item and presses the space bar: its check turns.
    void ToggleState(std::string_view id) {
        QListWidget& list = States();
        QListWidgetItem& item = StateItem(id);
        list.scrollToItem(&item);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(&item).center());
        QTest::keyClick(&list, Qt::Key_Space);
    }
    size_t CheckedCount() {
        size_t checked = 0;
        for (int row = 0; row < States().count(); ++row)
            if (States().item(row)->checkState() == Qt::Checked) ++checked;
        return checked;
    }
    // A right click on the state list at `at` (viewport coordinates).
    QMenu& RightClickStates(QPoint at) {
        QListWidget& list = States();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
        QMenu& menu = dialog_->StatePopup();
        EXPECT_TRUE(menu.isVisible());
        return menu;
    }
    QMenu& RightClickState(std::string_view id) {
        QListWidgetItem& item = StateItem(id);
        States().scrollToItem(&item);
        return RightClickStates(States().visualItemRect(&item).center());
    }
    static std::vector<std::string> VisibleCaptions(QMenu& menu) {
        std::vector<std::string> captions;
        for (QAction* action : menu.actions())
            if (action->isVisible()) captions.push_back(platform::ui::FromQString(action->text()));
        return captions;
    }
    static void ChooseFromMenu(QMenu& menu, std::string_view actionName) {
        QAction* action = menu.findChild<QAction*>(platform::ui::ToQString(actionName));
        ASSERT_NE(action, nullptr) << actionName;
        ASSERT_TRUE(action->isVisible()) << actionName;
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
        EXPECT_FALSE(menu.isVisible());
    }
    bool OkEnabled() { return Child<QPushButton>("bOkay").isEnabled(); }
    void ExpectError(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                                  platform::ui::DialogResult::Ok);
    }
    // The folder the dialog starts in and its W2REPORT.TXT.
    std::filesystem::path Folder() const {
        return Dialog::kFolderValue == std::string_view("W2REPORTDIR") ? program_.SsaW2Folder : program_.SsaW2cFolder;
    }
    void WriteReport(std::string_view bytes) {
        std::filesystem::create_directories(Folder());
        SsaWriteFile(Folder() / "W2REPORT.TXT", bytes);
    }

    platform::testing::TempDir dataFolder_;
    QWidget clients_;
    std::unique_ptr<datamodel::TQLDM> dm_;
    std::unique_ptr<Dialog> dialog_;
};

} // namespace formkit::ssa_options_testing
