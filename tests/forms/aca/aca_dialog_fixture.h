// A fixture for the tests of the ACA AIR filing dialogs: the real main
// window over a year database with client C001 active (its ACA contact,
// telephone and jurat values), a dialog of type `Dialog`, and the helpers
// a person's actions need (its controls by name, clicks, logged
// transmissions).
#pragma once

#include "datamodel/data_module.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace forms::aca::testing {

inline constexpr const char* kAcaClient = "C001";

// The active client's row.
inline const std::map<std::string, std::string> kAcaClientRow = {
    {"Id", kAcaClient},        {"TaxYear", "2024"},         {"Name1", "HARBOR FOODS INC"},
    {"TINType", "EIN"},        {"TIN", "012345678"},        {"ACAFirstName", "ANN"},
    {"ACALastName", "LEE"},    {"ACATelephone", "2075550100"}, {"A94BJuratPIN", "1111"},
    {"A94BJuratTitle", "Owner"}, {"A94CJuratPIN", "2222"},     {"A94CJuratTitle", "Controller"},
};

template <class Dialog>
class AcaDialogTest : public shell::testing::MainWindowTest {
protected:
    AcaDialogTest() { WriteIniForDefaultDatabase(); }
    ~AcaDialogTest() override {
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
        AddClient(kAcaClientRow);
        program_.ActiveClientID = kAcaClient;
        program_.AirFolder = (dataFolder_.Path() / "AIR").string();
        dialog_ = MakeDialog(main);
    }
    void TearDown() override {
        if (dialog_ != nullptr && dialog_->isVisible()) dialog_->reject();
        MainWindowTest::TearDown();
    }

    virtual std::unique_ptr<Dialog> MakeDialog(shell::TqlMain& main) = 0;

    void AddClient(const std::map<std::string, std::string>& values) {
        zod::TZODTable& client = dm_->Client();
        client.Append();
        for (const auto& [column, value] : values) client.FieldByName(column).SetAsString(value);
        client.Post();
    }
    // Positions the client table on `id`, as the form window does.
    void PositionClient(std::string_view id) {
        ASSERT_TRUE(dm_->Client().Locate("Id", platform::Variant::FromString(std::string(id)), {}));
    }
    std::string ClientValue(std::string_view column) {
        zod::TZODTable& client = dm_->Client();
        client.Refresh();
        PositionClient(kAcaClient);
        return client.FieldByName(column).AsString();
    }

    void Show() {
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    template <typename T>
    T& Child(std::string_view name) {
        T* child = dialog_->template findChild<T*>(platform::ui::ToQString(name));
        if (child == nullptr) throw std::logic_error("no control " + std::string(name));
        return *child;
    }
    void Click(std::string_view name) { QTest::mouseClick(&Child<QAbstractButton>(name), Qt::LeftButton); }
    void ExpectError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                                  platform::ui::DialogResult::Ok);
    }

    platform::testing::TempDir dataFolder_;
    QWidget clients_;
    std::unique_ptr<datamodel::TQLDM> dm_;
    std::unique_ptr<Dialog> dialog_;
};

} // namespace forms::aca::testing
