// The help viewer service: the desktop viewer hands an existing help file
// to the launcher for contents and topics, refuses a missing one, and is
// not a topic viewer; the recording viewer records; scopes restore.
#include "platform/ui/help_viewer.h"
#include "platform/ui/recording_help_viewer.h"

#include "platform/base/exception.h"
#include "platform/launcher/recording_launcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace platform::ui {
namespace {

using ::testing::ElementsAre;

class DesktopHelpViewerTest : public ::testing::Test {
protected:
    DesktopHelpViewerTest()
        : helpFile_((std::filesystem::temp_directory_path() / ("qy-help-" + std::to_string(::getpid()) + ".chm"))
                        .string()) {
        std::ofstream(helpFile_) << "help";
    }
    ~DesktopHelpViewerTest() override { std::filesystem::remove(helpFile_); }

    std::string helpFile_;
    platform::launcher::RecordingLauncher launcher_;
    DesktopHelpViewer viewer_{launcher_};
};

TEST_F(DesktopHelpViewerTest, OpensTheHelpFileThroughTheLauncherForContentsAndTopics) {
    HelpViewer& viewer = viewer_;
    EXPECT_FALSE(viewer.Available());
    viewer.ShowContents(helpFile_);
    viewer.ShowContext(helpFile_, 2010);
    viewer.Quit(helpFile_);
    EXPECT_THAT(launcher_.Requests(),
                ElementsAre("OpenDocument(" + helpFile_ + ")", "OpenDocument(" + helpFile_ + ")"));
}

TEST_F(DesktopHelpViewerTest, AMissingHelpFileRaisesAndStartsNothing) {
    const std::string missing = helpFile_ + ".missing";
    for (bool context : {false, true}) {
        SCOPED_TRACE(context);
        try {
            if (context)
                viewer_.ShowContext(missing, 7);
            else
                viewer_.ShowContents(missing);
            ADD_FAILURE() << "no error raised";
        } catch (const platform::Exception& error) {
            EXPECT_EQ(error.Message(), "Unable to open help file " + missing);
        }
    }
    EXPECT_NO_THROW(viewer_.Quit(missing));
    EXPECT_TRUE(launcher_.Requests().empty());
}

TEST_F(DesktopHelpViewerTest, TheLaunchersFailurePassesThrough) {
    launcher_.FailWith("No application is associated");
    EXPECT_THROW(viewer_.ShowContents(helpFile_), platform::launcher::ELaunchError);
}

TEST(RecordingHelpViewer, RecordsRequestsAndAnswersTheSetAvailability) {
    RecordingHelpViewer viewer;
    EXPECT_TRUE(viewer.Available());
    viewer.SetAvailable(false);
    EXPECT_FALSE(viewer.Available());
    viewer.ShowContents("/app/QL.chm");
    viewer.ShowContext("/app/QL.chm", 2010);
    viewer.Quit("/app/QL.chm");
    EXPECT_THAT(viewer.Requests(), ElementsAre("Contents(/app/QL.chm)", "Context(/app/QL.chm|2010)", "Quit(/app/QL.chm)"));
}

} // namespace
} // namespace platform::ui
