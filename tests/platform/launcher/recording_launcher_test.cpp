// The recording launcher and the launcher service: each request recorded
// in its own words, failures on demand, scopes installing and restoring.
#include "platform/launcher/recording_launcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace platform::launcher;
using ::testing::ElementsAre;

void MakeEveryRequest(Launcher& launcher) {
    launcher.OpenDocument("/docs/a b.pdf");
    launcher.OpenUrl("https://example.test/x?y=1");
    launcher.ExploreFolder("/data/2024DATA");
    launcher.StartProgram("prog", {"-a", "two words"});
    launcher.StartProgram("bare", {});
    launcher.PlaySound("/snd/ding.wav");
}

TEST(RecordingLauncher, RecordsEachRequestInOrder) {
    RecordingLauncher launcher;
    MakeEveryRequest(launcher);
    EXPECT_THAT(launcher.Requests(),
                ElementsAre("OpenDocument(/docs/a b.pdf)", "OpenUrl(https://example.test/x?y=1)",
                            "ExploreFolder(/data/2024DATA)", "StartProgram(prog|-a|two words)",
                            "StartProgram(bare)", "PlaySound(/snd/ding.wav)"));
    launcher.Clear();
    EXPECT_TRUE(launcher.Requests().empty());
}

TEST(RecordingLauncher, ToldToFailRecordsThenRaisesExceptForSounds) {
    RecordingLauncher launcher;
    launcher.FailWith("No application is associated");
    try {
        launcher.OpenDocument("/x.pdf");
        ADD_FAILURE() << "no error raised";
    } catch (const ELaunchError& error) {
        EXPECT_EQ(error.Message(), "No application is associated");
    }
    EXPECT_THROW(launcher.OpenUrl("u"), ELaunchError);
    EXPECT_THROW(launcher.ExploreFolder("f"), ELaunchError);
    EXPECT_THROW(launcher.StartProgram("p", {}), ELaunchError);
    EXPECT_NO_THROW(launcher.PlaySound("s"));
    EXPECT_EQ(launcher.Requests().size(), 5u);

    launcher.FailWith(std::nullopt);
    EXPECT_NO_THROW(launcher.OpenUrl("u"));
}

} // namespace
