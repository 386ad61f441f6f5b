// Tests of the tip of the day: the stored state (defaults, the next tip
// after the one shown last, 16-bit wrap), the window's stepping and its
// empty case, and Execute writing the state back.
#include "shell/tips.h"

#include "platform/settings/settings_key.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_value.h"
#include "platform/settings/user_settings.h"
#include "platform/widgets/qt_text.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <set>
#include <string>
#include <vector>

namespace shell {
namespace {

using platform::settings::SettingsValue;

class TipsTest : public ::testing::Test {
protected:
    TipsTest() { SetUpProgramTips(tips_); }

    platform::settings::SettingsKey& TipKey() { return store_.CreateKey("QUILLORY\\Tips"); }
    const SettingsValue* Stored(std::string_view name) { return TipKey().FindValue(name); }

    platform::testing::TempDir folder_;
    platform::settings::SettingsStore store_{folder_.File("settings.qys")};
    TTips tips_{store_};
};

TEST_F(TipsTest, ProgramTipsAreFortyTwoDistinctSentences) {
    const std::vector<std::string>& tips = DefaultTips();
    ASSERT_EQ(tips.size(), 42U);
    EXPECT_EQ(std::set<std::string>(tips.begin(), tips.end()).size(), 42U);
    for (const std::string& tip : tips) {
        EXPECT_FALSE(tip.empty());
        EXPECT_EQ(tip.back(), '.') << tip;
        // Nothing this system does not have: the PDF manuals are not shipped.
        for (const char* missing : {"user manuals", "setup.exe"})
            EXPECT_EQ(tip.find(missing), std::string::npos) << tip;
    }
    EXPECT_EQ(tips_.TipsCount(), 42);
    EXPECT_EQ(tips_.RegistryKey(), "QUILLORY\\Tips");
    EXPECT_EQ(tips_.Title(), "Quillory's Tip of the Day");
    EXPECT_EQ(tips_.Header(), "Tax Form Preparation for 2024");

    const TTips plain(store_);
    EXPECT_EQ(plain.TipsCount(), 0);
    EXPECT_EQ(plain.RegistryKey(), "Zelm\\Tips");
    EXPECT_EQ(plain.Title(), "Tip of the Day");
    EXPECT_EQ(plain.Header(), "Header information area");
}

TEST_F(TipsTest, MissingStateShowsAtStartFromTheFirstTip) {
    EXPECT_TRUE(tips_.ReadTipState());
    EXPECT_EQ(tips_.TheLastTip(), 0);
    EXPECT_TRUE(store_.KeyExists("QUILLORY\\Tips")) << "the key is created";
}

TEST_F(TipsTest, StoredStateGivesTheTipAfterTheOneShownLast) {
    struct Case {
        SettingsValue showAtStart;
        SettingsValue lastTip;
        bool expectedShow;
        uint16_t expectedNext;
    };
    const Case cases[] = {
        {SettingsValue::OfInteger(0), SettingsValue::OfInteger(5), false, 6},
        {SettingsValue::OfInteger(1), SettingsValue::OfInteger(41), true, 42},
        {SettingsValue::OfInteger(7), SettingsValue::OfInteger(65535), true, 0},
        {SettingsValue::OfString("0"), SettingsValue::OfString("3"), false, 4},
    };
    for (const Case& c : cases) {
        TipKey().SetValue("ShowAtStart", c.showAtStart);
        TipKey().SetValue("LastTip", c.lastTip);
        EXPECT_EQ(tips_.ReadTipState(), c.expectedShow);
        EXPECT_EQ(tips_.TheLastTip(), c.expectedNext);
    }
}

TEST_F(TipsTest, WriteTipStateStoresAndFlushes) {
    tips_.WriteTipState(false, 17);
    ASSERT_NE(Stored("ShowAtStart"), nullptr);
    EXPECT_EQ(*Stored("ShowAtStart"), SettingsValue::OfInteger(0));
    EXPECT_EQ(*Stored("LastTip"), SettingsValue::OfInteger(17));
    EXPECT_FALSE(store_.Changed()) << "written to the file";
    tips_.WriteTipState(true, 65535);
    EXPECT_EQ(*Stored("LastTip"), SettingsValue::OfInteger(65535));
    EXPECT_TRUE(tips_.ReadTipState());
    EXPECT_EQ(tips_.TheLastTip(), 0) << "16-bit: after 65535 comes 0";
}

TEST_F(TipsTest, WindowStartsModuloTheCountAndNextWraps) {
    TTipForm form;
    form.SetTips(DefaultTips());
    form.StartAt(42);
    EXPECT_EQ(form.Current(), 0) << "LastTip 41 of 42 tips starts at tip 0";
    form.StartAt(85);
    EXPECT_EQ(form.Current(), 1);
    form.StartAt(41);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(platform::ui::FromQString(form.TipText()->text()), DefaultTips()[41]);
    EXPECT_TRUE(form.NextButton()->isEnabled());
    QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    EXPECT_EQ(form.Current(), 0);
    EXPECT_EQ(platform::ui::FromQString(form.TipText()->text()), DefaultTips()[0]);
    QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    EXPECT_EQ(form.Current(), 1);
}

TEST_F(TipsTest, WindowWithoutTipsSaysSoAndOffersNoNext) {
    TTipForm form;
    form.StartAt(9);
    EXPECT_EQ(form.Current(), 0);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.TipText()->text(), QStringLiteral("Sorry, there are no tips?"));
    EXPECT_FALSE(form.NextButton()->isEnabled());

    TTipForm single;
    single.SetTips({"Only one."});
    single.show();
    EXPECT_FALSE(single.NextButton()->isEnabled());
}

TEST_F(TipsTest, ExecuteShowsTheNextTipAndWritesTheStateBack) {
    TipKey().SetValue("ShowAtStart", SettingsValue::OfInteger(1));
    TipKey().SetValue("LastTip", SettingsValue::OfInteger(41));
    qytest::AnswerNextModal([](QWidget* w) {
        auto* form = dynamic_cast<TTipForm*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Quillory's Tip of the Day"));
        EXPECT_EQ(form->HeaderLabel()->text(), QStringLiteral("Tax Form Preparation for 2024"));
        EXPECT_TRUE(form->ShowOnStartup()->isChecked());
        EXPECT_EQ(form->Current(), 0);
        QTest::mouseClick(form->NextButton(), Qt::LeftButton);
        QTest::mouseClick(form->NextButton(), Qt::LeftButton);
        form->ShowOnStartup()->setChecked(false);
        QTest::mouseClick(form->CloseButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(tips_.Execute());
    EXPECT_EQ(*Stored("ShowAtStart"), SettingsValue::OfInteger(0));
    EXPECT_EQ(*Stored("LastTip"), SettingsValue::OfInteger(2));

    qytest::AnswerNextModal([](QWidget* w) {
        EXPECT_EQ(dynamic_cast<TTipForm*>(w)->Current(), 3);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(tips_.Execute()) << "closed without Close";
    EXPECT_EQ(*Stored("LastTip"), SettingsValue::OfInteger(3)) << "the state is written anyway";
}

} // namespace
} // namespace shell
