// Tests of the form-image loader: one connection of the forms-overlay
// database per image, the question after a missing image, and a refused
// print (never the end of the program) when the overlay file cannot be
// opened or the user cancels at a missing image.
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "platform/base/exception.h"
#include "platform/dataset/binary_fields.h"
#include "platform/print/metafile.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/platform/print/emf_bytes.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace datamodel::testing {
namespace {

using platform::print::TMetafile;
using platform::print::testing::TinyEmf;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// A forms-overlay file as the program ships it: the current-year password
// and the table Forms (FormID, EMF) with its index IX_FORMID.
class OverlayDatabase {
public:
    explicit OverlayDatabase(std::string fileName) {
        database_.SetDatabaseName("OverlayFixture");
        database_.SetDatabaseFileName(std::move(fileName));
        database_.Password = std::string(kCurrentYearPassword);
        database_.MultiUser = true;
        database_.SilentMode = true;
    }
    void Create() {
        database_.CreateDatabase();
        database_.Open();
        zod::TZODTable forms;
        forms.SetDatabaseName("OverlayFixture");
        forms.SetTableName("Forms");
        forms.FieldDefs().Add("FormID", platform::ftString, 10);
        forms.FieldDefs().Add("EMF", platform::ftBlob);
        forms.CreateTable();
        forms.AddIndex("IX_FORMID", "FormID", platform::ixPrimary | platform::ixUnique);
        database_.Close();
    }
    // Adds or replaces the image of `formId`; the file is taken exclusively,
    // so this fails while anybody else holds it.
    void Store(const std::string& formId, std::span<const uint8_t> image) {
        database_.Exclusive = true;
        database_.Open();
        {
            zod::TZODTable forms;
            forms.SetDatabaseName("OverlayFixture");
            forms.SetTableName("Forms");
            forms.SetIndexName("IX_FORMID");
            forms.Open();
            const std::array<platform::Variant, 1> key = {TextValue(formId)};
            if (forms.FindKey(key)) {
                forms.Edit();
            } else {
                forms.Append();
                forms.FieldByName("FormID").SetAsString(formId);
            }
            dynamic_cast<platform::TBlobField&>(forms.FieldByName("EMF")).SetAsBytes(image);
            forms.Post();
        }
        database_.Close();
        database_.Exclusive = false;
    }

private:
    zod::TZODDatabase database_;
};

class OverlayLoaderTest : public YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        program_.AppFolder = (folder_.Path() / "app").string();
        std::filesystem::create_directories(folder_.Path() / "app" / "FORMS" / "2024");
        overlayFile_ = (folder_.Path() / "app" / "FORMS" / "2024" / "GDIFORMS.ZOD").string();
        overlay_ = std::make_unique<OverlayDatabase>(overlayFile_);
        overlay_->Create();
        overlay_->Store("MISB", TinyEmf(100));
        overlay_->Store("MIS2", TinyEmf(200));
        overlay_->Store("BROKEN", std::vector<uint8_t>(120, 7));
    }
    void TearDown() override {
        YearDatabaseTest::TearDown();
        overlay_.reset();
    }
    zod::TZODDatabase& Overlay() { return dm_->ZODCYearFormsConnection(); }
    static std::string MissingQuestion(const std::string& formId) {
        return "An error has occurred while attempting to load EMF " + formId +
               ". It is suggested you cancel this print job and contact Zelm technical support at " +
               std::string(kSupportTelephoneNumber) + " for assistance.\r\n\r\nDo you want to cancel this print job?";
    }

    std::string overlayFile_;
    std::unique_ptr<OverlayDatabase> overlay_;
};

// Each image is read with a connection of its own: between two pages
// nobody holds the file, so it can even be replaced exclusively.
TEST_F(OverlayLoaderTest, EachImageIsReadWithAConnectionOfItsOwn) {
    TMetafile metafile;
    EXPECT_TRUE(dm_->LoadFormOverlay("MISB", metafile));
    EXPECT_EQ(metafile.Bytes(), TinyEmf(100));
    EXPECT_EQ(Overlay().GetDatabaseFileName(), overlayFile_);
    EXPECT_FALSE(Overlay().GetConnected());
    EXPECT_FALSE(dm_->GDIFORMS().Active());

    overlay_->Store("MIS2", TinyEmf(300));
    EXPECT_TRUE(dm_->LoadFormOverlay("MIS2", metafile));
    EXPECT_EQ(metafile.Bytes(), TinyEmf(300));
    EXPECT_FALSE(Overlay().GetConnected());
    EXPECT_TRUE(Overlay().ReadOnly);
    EXPECT_TRUE(dialogs_.Prompts().empty());
    EXPECT_TRUE(application_.Calls().empty());
}

// A file name the open sequence set is kept.
TEST_F(OverlayLoaderTest, AFileNameSetBeforeIsKept) {
    Overlay().SetDatabaseFileName(overlayFile_);
    Overlay().Password = std::string(kCurrentYearPassword);
    program_.AppFolder = (folder_.Path() / "nowhere").string();
    TMetafile metafile;
    EXPECT_TRUE(dm_->LoadFormOverlay("MIS2", metafile));
    EXPECT_EQ(metafile.Bytes(), TinyEmf(200));
}

// The fault this guards against: a missing image answered No kept the
// previous page's image, so the wrong form printed with this form's values.
TEST_F(OverlayLoaderTest, AMissingImageAnsweredNoLeavesTheMetafileEmptyAndAnswersFalse) {
    TMetafile metafile;
    ASSERT_TRUE(dm_->LoadFormOverlay("MISB", metafile));
    dialogs_.ExpectMessageBox(MissingQuestion("LM3BL"), "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::No);
    EXPECT_FALSE(dm_->LoadFormOverlay("LM3BL", metafile));
    EXPECT_TRUE(metafile.Empty());
    EXPECT_EQ(dialogs_.Beeps().size(), 1u);
    dialogs_.Verify();
    EXPECT_TRUE(application_.Calls().empty());
    // The overlay database stays connected until the next image is read.
    EXPECT_TRUE(Overlay().GetConnected());
    EXPECT_TRUE(dm_->LoadFormOverlay("MIS2", metafile));
    EXPECT_EQ(metafile.Bytes(), TinyEmf(200));
    EXPECT_FALSE(Overlay().GetConnected());
}

// Yes cancels the print run that asked (the silent abort), not the program:
// the year database stays connected and the overlay connection is released.
TEST_F(OverlayLoaderTest, AMissingImageAnsweredYesCancelsThePrintNotTheProgram) {
    TMetafile metafile;
    dialogs_.ExpectMessageBox(MissingQuestion("3UPSTUB"), "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::Yes);
    EXPECT_THROW(dm_->LoadFormOverlay("3UPSTUB", metafile), platform::EAbort);
    EXPECT_TRUE(metafile.Empty());
    EXPECT_TRUE(application_.Calls().empty());
    EXPECT_TRUE(Database().GetConnected());
    EXPECT_FALSE(Overlay().GetConnected());
    dialogs_.Verify();
    // The next image loads as before.
    EXPECT_TRUE(dm_->LoadFormOverlay("MIS2", metafile));
    EXPECT_EQ(metafile.Bytes(), TinyEmf(200));
}

// The fault this guards against: a fresh build without the overlay file
// ended the program at the first print. Now the error says forms cannot be
// printed until the file is there, the print is refused with the silent
// abort, and the program goes on with its year database.
TEST_F(OverlayLoaderTest, AMissingOverlayFileShowsTheOpenErrorAndRefusesThePrint) {
    program_.AppFolder = (folder_.Path() / "elsewhere").string();
    const std::string missingFile = (folder_.Path() / "elsewhere" / "FORMS" / "2024" / "GDIFORMS.ZOD").string();
    // The engine's own message for the file, as a probe of the same file
    // gets it.
    std::string engineMessage;
    {
        zod::TZODDatabase probe;
        probe.SetDatabaseName("OverlayProbe");
        probe.SetDatabaseFileName(missingFile);
        probe.Password = std::string(kCurrentYearPassword);
        probe.ReadOnly = true;
        probe.MultiUser = true;
        try {
            probe.Open();
        } catch (const platform::Exception& error) {
            engineMessage = error.Message();
        }
    }
    ASSERT_FALSE(engineMessage.empty());
    const std::string title(LoadStr(kStrProgramTitle));
    dialogs_.ExpectMessageBox("The following error occured while attempting to open \r\n\r\n" + missingFile +
                                  "\r\n\r\n" + engineMessage + "\r\n\r\nContact technical support at " +
                                  std::string(kSupportTelephoneNumber) +
                                  " for assistance.\r\n\r\nForms cannot be printed until this file is in place.",
                              title, DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    TMetafile metafile;
    EXPECT_THROW(dm_->LoadFormOverlay("MISB", metafile), platform::EAbort);
    EXPECT_TRUE(application_.Calls().empty());
    EXPECT_FALSE(dm_->GDIFORMS().Active());
    EXPECT_FALSE(Overlay().GetConnected());
    EXPECT_TRUE(Database().GetConnected());
    dialogs_.Verify();
}

// A stored image that is no metafile is refused; the page is not drawn over
// a stale image and the connection is released all the same.
TEST_F(OverlayLoaderTest, ADamagedImageRaisesAndReleasesTheConnection) {
    TMetafile metafile;
    ASSERT_TRUE(dm_->LoadFormOverlay("MISB", metafile));
    EXPECT_THROW(dm_->LoadFormOverlay("BROKEN", metafile), platform::print::EMetafileError);
    EXPECT_TRUE(metafile.Empty());
    EXPECT_FALSE(Overlay().GetConnected());
    EXPECT_TRUE(application_.Calls().empty());
}

} // namespace
} // namespace datamodel::testing
