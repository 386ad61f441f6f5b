// A fixture for tests that print the full-page form images: a year
// database with its data module, the forms-overlay database the build
// wrote (opened by the program's own loader), a laser printer at 300 dots
// per inch with offsets 60 / 30 whose geometry is the window fields', and
// a folder for the jobs' PDF files.
#pragma once

#include "datamodel/data_module.h"
#include "formkit/window/form_image_replay.h"
#include "formkit/window/tax_child.h"
#include "platform/print/metafile.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/settings_store.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace formkit::testing {

class FormImagePrintTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(QY_FORMS_OVERLAY_DATABASE)) << QY_FORMS_OVERLAY_DATABASE;
        // <app>/FORMS/<year>/GDIFORMS.ZOD
        program_.AppFolder =
            std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
        program_.PdfFolder = jobs_.Path().string();
        store_.emplace((printers_.Path() / "settings.qys").string());
        platform::settings::SettingsKey& laser = store_->CreateKey("Printers\\Laser");
        laser.SetValue("OffsetLeft", platform::settings::SettingsValue::OfInteger(60));
        laser.SetValue("OffsetTop", platform::settings::SettingsValue::OfInteger(30));
        printer_.emplace(platform::print::PrinterList(*store_));
        printer_->SetPrinterIndex(printer_->Printers().IndexOf("Laser"));
        fields_.PixelsPerInchX = printer_->DotsPerInchX();
        fields_.PixelsPerInchY = printer_->DotsPerInchY();
        fields_.PhysicalOffsetX = printer_->PhysicalOffsetX();
        fields_.PhysicalOffsetY = printer_->PhysicalOffsetY();
    }

    std::string Pdf(std::string_view name) const { return (jobs_.Path() / std::string(name)).string(); }

    FormImageLoader Loader() {
        return [this](std::string_view id, platform::print::TMetafile& image) {
            return dm_->LoadFormOverlay(id, image);
        };
    }

    // Page `index` of `pdf` as a PNG picture at 50 dots per inch, saved
    // beside the shell tests' window pictures as `name`; answers its path.
    static std::string SavePagePicture(const std::string& pdf, int index, std::string_view name) {
        std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
        const std::string stem = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/" + std::string(name);
        const std::string page = std::to_string(index + 1);
        test_pdf::CommandOutput("pdftoppm -r 50 -png -singlefile -f " + page + " -l " + page + " " +
                                test_pdf::Quoted(pdf) + " " + test_pdf::Quoted(stem) + " 2>&1");
        return stem + ".png";
    }

    platform::testing::TempDir jobs_;
    platform::testing::TempDir printers_;
    std::optional<platform::settings::SettingsStore> store_;
    std::optional<platform::print::Printer> printer_;
    TaxChildFields fields_;
};

// Points (1/72 inch) from the paper's edge of `inches`.
inline double Points(double inches) { return inches * 72.0; }

} // namespace formkit::testing
