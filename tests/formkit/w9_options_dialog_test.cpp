// The W-9 options dialog: the items offered and struck out for each
// selected response, the rules between the items and "First B-Notice",
// the message window, the envelope question, OK's choice, and its picture.
#include "formkit/window/w9_options_dialog.h"

#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/support/widget_layout_checks.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace formkit::testing::w9_options_dialog_test {
namespace {

// Every test gets its own dialog whose two hooks write into vectors, so a test can check what the
// dialog reported or ordered, and in which sequence. Message boxes go to the scripted dialogs,
// where a test queues the answers beforehand.
class W9Options : public ::testing::Test {
protected:
    // The hooks receive string views, so the text is copied into owned strings that can still be
    // compared after the call returns.
    W9Options()
        : dialog_(dialogs_, W9OptionsHooks{[this](std::string_view text) { messages_.emplace_back(text); },
                                           [this](std::string_view search) { orders_.emplace_back(search); }}) {}
    // A throw from Verify becomes a test failure here, so the message box script is checked at the
    // end of every test without each one asking for it.
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // The dialog must stay the last member: it is constructed with a reference to dialogs_ and
    // hooks that append to the vectors, so these have to exist before it and outlive it.
    platform::ui::ScriptedDialogs dialogs_;
    std::vector<std::string> messages_;
    std::vector<std::string> orders_;
    TfmW9Options dialog_;
};

TEST_F(W9Options, TheSelectedResponseDecidesWhatIsOfferedAndStruckOut) {
    struct Case {
        const char* CodeAndTin;
        bool SelectedOffered;
        bool StruckOut;
        const char* Hint;
    };
    // The first character is the response code and the other nine are the TIN. Two rows share code
    // 5 and differ only in the digits, yet one is struck out and the other offered, so the code
    // alone does not decide.
    const std::vector<Case> cases = {
        {"0482913706", false, true, "Recipient's TIN matches IRS records"},
        {"5482913706", false, true, "Duplicate TIN matching request"},
        {"5000000000", true, false, ""},
        {"3482913706", true, false, ""},
        {"1000000000", true, false, ""},
        {"7482913706", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.CodeAndTin);
        // A fresh dialog for each row keeps the checks on the initial ticks independent of earlier
        // rows. Its hooks are left empty because no message is examined here.
        TfmW9Options dialog(dialogs_, {});
        dialog.SetSelectedResponse(c.CodeAndTin);
        EXPECT_EQ(dialog.ItemEnabled(TfmW9Options::kSelectedOnly), c.SelectedOffered);
        EXPECT_FALSE(dialog.ItemEnabled(TfmW9Options::kCode5));
        EXPECT_EQ(dialog.RecipientStruckOut(), c.StruckOut);
        EXPECT_EQ(dialog.RecipientHint(), c.Hint);
        // As created: codes 1-3 checked, the selected recipient not.
        EXPECT_TRUE(dialog.Checked(TfmW9Options::kCodes1To3));
        EXPECT_FALSE(dialog.Checked(TfmW9Options::kSelectedOnly));
    }
}

TEST_F(W9Options, TheSelectedRecipientExcludesTheCodesAndTheNoticeFollowsItsCode) {
    struct Case {
        const char* CodeAndTin;
        bool NoticeOffered;
    };
    for (const Case& c : std::vector<Case>{{"3482913706", true}, {"2482913706", false}}) {
        SCOPED_TRACE(c.CodeAndTin);
        dialog_.SetSelectedResponse(c.CodeAndTin);
        dialog_.SetChecked(TfmW9Options::kCode4, true);
        // The notice is ticked beforehand so that both outcomes show: with code 3 it stays ticked,
        // with code 2 it is cleared and disabled.
        dialog_.SetFirstBNotice(true);
        // Clearing comes after the setup calls, so that the count below covers only the messages
        // sent by ticking the selected recipient.
        messages_.clear();
        dialog_.SetChecked(TfmW9Options::kSelectedOnly, true);
        // The loop relies on the item values being consecutive, with the selected recipient placed
        // before the codes; otherwise it would meet the box that was just ticked.
        for (int k = TfmW9Options::kCodes1To3; k < TfmW9Options::kItemCount; ++k)
            EXPECT_FALSE(dialog_.Checked(static_cast<TfmW9Options::Item>(k))) << k;
        EXPECT_EQ(dialog_.FirstBNoticeEnabled(), c.NoticeOffered);
        EXPECT_EQ(dialog_.FirstBNotice(), c.NoticeOffered);
        // The message window is first emptied and then filled: for "3482913706" the texts are ""
        // and "Selected recipient's response code = 3". The count is asserted because both entries
        // are indexed next.
        ASSERT_EQ(messages_.size(), 2u);
        EXPECT_EQ(messages_[0], "");
        EXPECT_EQ(messages_[1], "Selected recipient's response code = " + std::string(1, c.CodeAndTin[0]));
        // Another item: the recipient unchecked, the notice offered again.
        dialog_.SetChecked(TfmW9Options::kCode6, true);
        EXPECT_FALSE(dialog_.Checked(TfmW9Options::kSelectedOnly));
        EXPECT_TRUE(dialog_.FirstBNoticeEnabled());
        EXPECT_EQ(messages_.back(), "");
        // The dialog is shared by both passes, so code 6 is unticked again before the next
        // response is set.
        dialog_.SetChecked(TfmW9Options::kCode6, false);
    }
}

TEST_F(W9Options, OkHandsOnTheCheckedCodes) {
    dialog_.SetSelectedResponse("3482913706");
    std::optional<W9NoticeChoice> choice = dialog_.Choice();
    ASSERT_TRUE(choice);
    // The single item for codes 1-3, ticked from the start, expands into three separate codes.
    EXPECT_EQ(choice->Codes, (std::vector<std::string>{"1", "2", "3"}));
    dialog_.SetChecked(TfmW9Options::kCode4, true);
    dialog_.SetChecked(TfmW9Options::kCode8, true);
    EXPECT_EQ(dialog_.Choice()->Codes, (std::vector<std::string>{"1", "2", "3", "4", "8"}));
    // Nothing checked: nothing to do.
    for (int k = 0; k < TfmW9Options::kItemCount; ++k)
        dialog_.SetChecked(static_cast<TfmW9Options::Item>(k), false);
    // With no item and no notice ticked, the choice is an empty optional rather than a choice
    // without codes.
    EXPECT_FALSE(dialog_.Choice());
    dialog_.SetFirstBNotice(true);
    choice = dialog_.Choice();
    ASSERT_TRUE(choice);
    // The notice alone is a valid choice, so an empty code list does not mean that there is
    // nothing to do.
    EXPECT_TRUE(choice->Codes.empty());
    EXPECT_TRUE(choice->FirstBNotice);
}

TEST_F(W9Options, EnvelopesAreOrderedOnlyOnYes) {
    auto* envelopes = dialog_.findChild<QPushButton*>(QStringLiteral("bEnvelopes"));
    ASSERT_NE(envelopes, nullptr);
    // Both answers are queued before the first click: No serves the first click and must order
    // nothing, Yes serves the second.
    for (const platform::ui::DialogResult answer : {platform::ui::DialogResult::No, platform::ui::DialogResult::Yes})
        dialogs_.ExpectMessageBox("Do you need to order W-9 envelopes?", "Order Envelopes",
                                  platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question, answer);
    envelopes->click();
    EXPECT_TRUE(orders_.empty());
    envelopes->click();
    EXPECT_EQ(orders_, (std::vector<std::string>{"VB94D"}));
}

TEST_F(W9Options, ThePictureShowsTheCaptionItsItemsAndTheNotice) {
    dialog_.SetSelectedRecipient("JOHN SMITH");
    dialog_.SetSelectedResponse("3482913706");
    // The dialog has to be shown before the checks below, since a child widget counts as visible
    // only once its parents are shown.
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    QCoreApplication::processEvents();
    EXPECT_EQ(platform::ui::FromQString(dialog_.windowTitle()), "Form W-9 Options");
    std::vector<std::string> boxes;
    for (const QCheckBox* box : dialog_.findChildren<QCheckBox*>()) {
        EXPECT_TRUE(box->isVisible());
        boxes.push_back(platform::ui::FromQString(box->text()));
    }
    const std::vector<std::string> expected = {"Selected Recipient Only", "Response Codes 1-3", "Response Code 4",
                                               "Response Code 5",         "Response Code 6",    "Response Code 7",
                                               "Response Code 8",         "First B-Notice"};
    // The comparison includes the sequence in which findChildren returns the boxes, so creating
    // them in another order or under another parent can fail it.
    EXPECT_EQ(boxes, expected);
    std::vector<std::string> groups;
    for (const QGroupBox* group : dialog_.findChildren<QGroupBox*>())
        groups.push_back(platform::ui::FromQString(group->title()));
    EXPECT_EQ(groups, (std::vector<std::string>{" Select W-9s to Print ", " Response Codes "}));
    std::vector<std::string> labels;
    for (const QLabel* label : dialog_.findChildren<QLabel*>()) labels.push_back(platform::ui::FromQString(label->text()));
    for (const char* text : {"Selected Recipient:", "JOHN SMITH", "1: Missing or invalid TIN",
                             "8: Matches IRS SSN and EIN records"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
    const auto faults = qytest::LayoutFaults(dialog_);
    EXPECT_TRUE(faults.empty()) << qytest::DescribeFaults(faults);

    std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
    const std::string path = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/w9_options_dialog.png";
    ASSERT_TRUE(dialog_.grab().save(platform::ui::PathToQString(path), "PNG"));
    const QImage picture(platform::ui::PathToQString(path));
    ASSERT_FALSE(picture.isNull());
    // The picture is measured in device pixels and the dialog in logical ones, so this holds at a
    // scale of 1; at 2, a 400 x 300 dialog would give 800 x 600.
    EXPECT_EQ(picture.size(), dialog_.size());
    // Text was drawn: the picture is not one colour.
    const QRgb first = picture.pixel(0, 0);
    bool varied = false;
    // Sampling every third pixel in both directions is enough to find drawn content, and both
    // loops stop at the first pixel that differs from the corner.
    for (int y = 0; y < picture.height() && !varied; y += 3)
        for (int x = 0; x < picture.width() && !varied; x += 3) varied = picture.pixel(x, y) != first;
    EXPECT_TRUE(varied);
    dialog_.close();
}

} // namespace
} // namespace formkit::testing::w9_options_dialog_test
