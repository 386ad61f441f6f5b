// Tests of the data-set navigator: which buttons a person can press in each
// position and state of the data set, what each click does to the data set
// (moves, insert, edit also without AutoEdit, post, cancel, delete with
// and without the question), and a refused post shown as an error.
#include "platform/dataset/data_link.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/qt_text.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::testing {
namespace db_navigator_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::TDBNavigator;
using platform::ui::TNavigateBtn;
using Btn = TNavigateBtn;

constexpr Btn kAllButtons[] = {Btn::nbFirst,  Btn::nbPrior, Btn::nbNext, Btn::nbLast,  Btn::nbInsert,
                               Btn::nbDelete, Btn::nbEdit,  Btn::nbPost, Btn::nbCancel};

// Names: "P1".."Pn".
std::unique_ptr<VectorDataSet> MakePeople(int rows) {
    auto ds = std::make_unique<VectorDataSet>(std::vector<ColumnSpec>{{"Name", ftString, 10}});
    std::vector<std::vector<Variant>> data;
    for (int i = 1; i <= rows; ++i) data.push_back({Variant::FromString("P" + std::to_string(i))});
    ds->Load(data);
    if (rows == 0 && !ds->Active()) ds->Open();
    return ds;
}

class DBNavigatorTest : public ::testing::Test {
protected:
    void Make(int rows) {
        ds_ = MakePeople(rows);
        source_ = std::make_unique<TDataSource>();
        source_->SetDataSet(ds_.get());
        navigator_ = std::make_unique<TDBNavigator>(dialogs_);
        navigator_->SetDataSource(source_.get());
        navigator_->show();
    }
    void TearDown() override {
        navigator_.reset();
        source_.reset();
        ds_.reset();
        EXPECT_NO_THROW(dialogs_.Verify());
    }
    std::set<Btn> Enabled() const {
        std::set<Btn> enabled;
        for (const Btn button : kAllButtons)
            if (navigator_->Button(button).isEnabled()) enabled.insert(button);
        return enabled;
    }
    void Click(Btn button) {
        QToolButton& tool = navigator_->Button(button);
        ASSERT_TRUE(tool.isEnabled()) << platform::ui::FromQString(tool.objectName());
        QTest::mouseClick(&tool, Qt::LeftButton);
    }
    std::string Name() { return ds_->FieldByName("Name").AsString(); }
    void ExpectDeleteQuestion(DialogResult answer) {
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(DialogType::Confirmation, "Delete record?", DialogButtons::OkCancel), answer);
    }

    platform::ui::ScriptedDialogs dialogs_;
    std::unique_ptr<VectorDataSet> ds_;
    std::unique_ptr<TDataSource> source_;
    std::unique_ptr<TDBNavigator> navigator_;
};

TEST_F(DBNavigatorTest, TheButtonsFollowThePositionAndStateOfTheDataSet) {
    struct Case {
        const char* name;
        int rows;
        std::function<void(VectorDataSet&)> arrange;
        std::set<Btn> enabled;
    };
    const Case cases[] = {
        {"closed", 3, [](VectorDataSet& ds) { ds.Close(); }, {}},
        {"empty", 0, [](VectorDataSet&) {}, {Btn::nbInsert, Btn::nbEdit}},
        {"first of three", 3, [](VectorDataSet& ds) { ds.First(); },
         {Btn::nbNext, Btn::nbLast, Btn::nbInsert, Btn::nbDelete, Btn::nbEdit}},
        {"last of three", 3, [](VectorDataSet& ds) { ds.Last(); },
         {Btn::nbFirst, Btn::nbPrior, Btn::nbInsert, Btn::nbDelete, Btn::nbEdit}},
        {"editing", 3, [](VectorDataSet& ds) { ds.Edit(); },
         {Btn::nbNext, Btn::nbLast, Btn::nbInsert, Btn::nbDelete, Btn::nbPost, Btn::nbCancel}},
        {"read-only", 3,
         [](VectorDataSet& ds) {
             ds.readOnly = true;
             ds.Next();
         },
         {Btn::nbFirst, Btn::nbPrior, Btn::nbNext, Btn::nbLast}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.rows);
        c.arrange(*ds_);
        EXPECT_EQ(Enabled(), c.enabled);
        TearDown();
    }
}

TEST_F(DBNavigatorTest, TheMoveButtonsMoveTheDataSet) {
    Make(4);
    Click(Btn::nbLast);
    EXPECT_EQ(Name(), "P4");
    Click(Btn::nbPrior);
    EXPECT_EQ(Name(), "P3");
    Click(Btn::nbFirst);
    EXPECT_EQ(Name(), "P1");
    Click(Btn::nbNext);
    EXPECT_EQ(Name(), "P2");
}

TEST_F(DBNavigatorTest, InsertTypePostStoresTheRecordAndCancelDropsIt) {
    Make(2);
    auto* edit = new platform::ui::TDBEdit(navigator_.get());
    edit->SetDataSource(source_.get());
    edit->SetDataField("Name");
    // With AutoEdit off the edit takes no key until the edit button.
    source_->SetAutoEdit(false);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("X"));
    EXPECT_EQ(ds_->State(), dsBrowse);
    EXPECT_EQ(Name(), "P1");

    Click(Btn::nbEdit);
    EXPECT_EQ(ds_->State(), dsEdit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Changed"));
    Click(Btn::nbPost);
    EXPECT_EQ(ds_->State(), dsBrowse);
    EXPECT_EQ(Name(), "Changed");

    Click(Btn::nbInsert);
    EXPECT_EQ(ds_->State(), dsInsert);
    QTest::keyClicks(edit, QStringLiteral("Dropped"));
    Click(Btn::nbCancel);
    EXPECT_EQ(ds_->State(), dsBrowse);
    EXPECT_EQ(ds_->StoredRecordCount(), 2);

    Click(Btn::nbInsert);
    QTest::keyClicks(edit, QStringLiteral("Kept"));
    Click(Btn::nbPost);
    EXPECT_EQ(ds_->StoredRecordCount(), 3);
    EXPECT_EQ(Name(), "Kept");
}

TEST_F(DBNavigatorTest, DeleteAsksFirstUnlessTold) {
    struct Case {
        bool confirm;
        DialogResult answer;
        int left;
    };
    for (const Case& c : {Case{true, DialogResult::Cancel, 3}, Case{true, DialogResult::Ok, 2},
                          Case{false, DialogResult::None, 2}}) {
        SCOPED_TRACE(std::to_string(c.confirm) + " " + std::to_string(static_cast<int>(c.answer)));
        Make(3);
        navigator_->SetConfirmDelete(c.confirm);
        ds_->Next();
        if (c.confirm) ExpectDeleteQuestion(c.answer);
        Click(Btn::nbDelete);
        EXPECT_EQ(ds_->StoredRecordCount(), c.left);
        EXPECT_EQ(Name(), c.left == 3 ? "P2" : "P3");
        TearDown();
    }
}

TEST_F(DBNavigatorTest, ARefusedPostIsShownAndTheRecordStaysInEdit) {
    Make(1);
    Click(Btn::nbEdit);
    ds_->FieldByName("Name").SetAsString("New");
    ds_->failPosts = 1;
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(DialogType::Error, "Key violation", DialogButtons::Ok), DialogResult::Ok);
    Click(Btn::nbPost);
    EXPECT_EQ(ds_->State(), dsEdit);
    EXPECT_TRUE(navigator_->Button(Btn::nbPost).isEnabled());
    // Called directly, the error passes on.
    ds_->failPosts = 1;
    EXPECT_ANY_THROW(navigator_->BtnClick(Btn::nbPost));
}

TEST_F(DBNavigatorTest, EachButtonSaysWhatItDoes) {
    Make(1);
    const struct {
        Btn button;
        const char* name;
        const char* hint;
    } expected[] = {{Btn::nbFirst, "nbFirst", "First record"},   {Btn::nbPrior, "nbPrior", "Prior record"},
                    {Btn::nbNext, "nbNext", "Next record"},      {Btn::nbLast, "nbLast", "Last record"},
                    {Btn::nbInsert, "nbInsert", "Insert record"}, {Btn::nbDelete, "nbDelete", "Delete record"},
                    {Btn::nbEdit, "nbEdit", "Edit record"},      {Btn::nbPost, "nbPost", "Post edit"},
                    {Btn::nbCancel, "nbCancel", "Cancel edit"}};
    for (const auto& e : expected) {
        QToolButton& button = navigator_->Button(e.button);
        EXPECT_EQ(platform::ui::FromQString(button.objectName()), e.name);
        EXPECT_EQ(platform::ui::FromQString(button.toolTip()), e.hint);
        EXPECT_FALSE(button.icon().isNull()) << e.name;
    }
}

} // namespace
} // namespace db_navigator_test
} // namespace platform::testing
