// A fixture for the REV-1667 windows: a year database with the Client,
// CSID and PA1667 tables and the data module over it, the forms-overlay
// database the build wrote, the desktop services of the shell tests with
// the fixture's scripted dialogs in use, and folders for the IRS output
// and the print jobs. Clients: "PA1" (EIN, PA account "12345678"), "PA2"
// (TIN type "N/A", PA without an account id) and "NJ1" (New Jersey only).
#pragma once

#include "datamodel/data_module.h"
#include "forms/state_reconciliation/rev1667_window.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/shared_tables_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/test_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace formkit::rev1667_testing {

class Rev1667Test : public datamodel::testing::SharedTablesTest {
protected:
    void SetUp() override {
        SharedTablesTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(QY_FORMS_OVERLAY_DATABASE)) << QY_FORMS_OVERLAY_DATABASE;
        // <app>/FORMS/<year>/GDIFORMS.ZOD
        program_.AppFolder =
            std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
        program_.IrsFolder = (output_.Path() / "IRS").string();
        std::filesystem::create_directories(program_.IrsFolder);
        program_.PdfFolder = output_.File("PDF");
        program_.PrefPdfOutputFolder = program_.PdfFolder;
        std::filesystem::create_directories(program_.PdfFolder);
        services_.dialogsInUse = &dialogs_;

        zod::TZODTable& client = dm_->Client();
        if (!client.Active()) client.Open();
        AddRow(client, {{"Id", "PA1"},
                        {"TIN", "231234567"},
                        {"TINType", "EIN"},
                        {"TaxYear", "2024"},
                        {"Name1", "Keystone Tools, Inc"},
                        {"Name2", "Payroll Dept"},
                        {"Street1", "12 Main St"},
                        {"City", "Harrisburg"},
                        {"State", "PA"},
                        {"Zip", "17101"}});
        AddRow(client, {{"Id", "PA2"},
                        {"TIN", "123456789"},
                        {"TINType", "N/A"},
                        {"TaxYear", "2024"},
                        {"Name1", "Penn Widgets"},
                        {"City", "Erie"},
                        {"State", "PA"},
                        {"Zip", "16501"}});
        AddRow(
            client,
            {{"Id", "NJ1"}, {"TIN", "221234567"}, {"TINType", "EIN"}, {"TaxYear", "2024"}, {"Name1", "Shore Supply"}});
        zod::TZODTable& csid = Table("CSID");
        csid.Open();
        AddRow(csid, {{"ClientID", "PA1"}, {"State", "PA"}, {"StateID", "12345678"}});
        AddRow(csid, {{"ClientID", "PA2"}, {"State", "PA"}, {"StateID", ""}});
        AddRow(csid, {{"ClientID", "NJ1"}, {"State", "NJ"}, {"StateID", "NJ-777"}});
        csid.Close();
    }
    void TearDown() override {
        services_.dialogsInUse = &services_.dialogs;
        SharedTablesTest::TearDown();
    }

    Rev1667Services Services() { return Rev1667Services{services_.Services(), *dm_, mainWindow_, program_}; }

    template <typename T>
    static T& Child(QWidget& window, std::string_view name) {
        T* child = window.findChild<T*>(platform::ui::ToQString(name));
        if (child == nullptr) throw std::logic_error("no control " + std::string(name));
        return *child;
    }

    // The PA1667 row of `id` as stored, read through a table of its own:
    // column to text.
    std::map<std::string, std::string> StoredRow(std::string_view id, std::initializer_list<const char*> columns) {
        zod::TZODTable& table = Table("PA1667");
        table.SetIndexName("IX_ID");
        table.Open();
        std::map<std::string, std::string> row;
        const std::array<platform::Variant, 1> key = {platform::Variant::FromString(std::string(id))};
        if (table.FindKey(key))
            for (const char* column : columns) row[column] = table.FieldByName(column).AsString();
        table.Close();
        return row;
    }

    void ExpectError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                                  platform::ui::DialogResult::Ok);
    }

    platform::testing::TempDir output_;
    shell::testing::TestServices services_;
};

} // namespace formkit::rev1667_testing
