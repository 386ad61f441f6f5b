// Tests of the table model over a data set: rows and cells as the data set
// holds them, positioning, the empty and closed cases, and cell edits with
// their errors.
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/qt_text.h"
#include "tests/platform/dataset/data_set_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::testing {
namespace data_set_table_model_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::TDataSetColumn;
using platform::ui::TDataSetTableModel;

// Columns: Id (Integer), Name (String 20), Flag (Boolean).
std::unique_ptr<VectorDataSet> MakeFlagged(int rows) {
    auto ds = std::make_unique<VectorDataSet>(
        std::vector<ColumnSpec>{{"Id", ftInteger}, {"Name", ftString, 20}, {"Flag", ftBoolean}});
    std::vector<std::vector<Variant>> data;
    // Ids start at 1 while model rows start at 0, so row r holds Id r + 1. Flag is true for even
    // ids: with rows = 3 the records are P1 false, P2 true, P3 false. With rows = 0 the loop adds
    // nothing and the data set is loaded empty.
    for (int i = 1; i <= rows; ++i)
        data.push_back({Variant::FromInteger(i), Variant::FromString("P" + std::to_string(i)),
                        Variant::FromBoolean(i % 2 == 0)});
    // Loading leaves the data set on its first record, and the loaded rows already count in
    // storedPosts.
    ds->Load(data);
    return ds;
}

// The order differs from the data set's fields on purpose: model column 0 is Name, 1 is Id and 2
// is Flag, so a model that went by field order would fail. The last member is true for the column
// shown as a check box.
std::vector<TDataSetColumn> FlaggedColumns() {
    return {{"Name", 20, "Person", false}, {"Id", 4, "No.", false}, {"Flag", 3, "F", true}};
}

class DataSetTableModelTest : public ::testing::Test {
protected:
    // Verify reports by throwing; the macro turns that into an ordinary test failure instead of an
    // exception leaving TearDown. It runs after the test body, when the body's model and data set
    // are gone.
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // An invalid QVariant converts to an empty string, so "" here means either blank text or no
    // value. Tests that must tell the two apart call isValid on the data itself.
    std::string Text(const TDataSetTableModel& model, int row, int column) {
        return platform::ui::FromQString(model.data(model.index(row, column)).toString());
    }
    // A missing check state converts to 0, which is Qt::Unchecked, so only a Checked result proves
    // that a value was there.
    Qt::CheckState Check(const TDataSetTableModel& model, int row, int column) {
        return static_cast<Qt::CheckState>(model.data(model.index(row, column), Qt::CheckStateRole).toInt());
    }

    // Held by the fixture so that it outlives the models, which are locals of the test bodies.
    platform::ui::ScriptedDialogs dialogs_;
};

// The parameter is the read mode: the same expectations run for both, since a caller must not see
// a difference as long as the records don't change.
class DataSetTableModelReadTest : public DataSetTableModelTest,
                                  public ::testing::WithParamInterface<TDataSetTableModel::TRead> {};

TEST_P(DataSetTableModelReadTest, ShowsTheRecordsInTheDataSetsOrderWithTheColumnsGiven) {
    auto ds = MakeFlagged(3);
    // Stepping to Id 2 puts the data set on neither end, so a model that read all rows and left it
    // on the first or last record is caught below.
    ds->Next();
    TDataSetTableModel model(*ds, FlaggedColumns(), dialogs_, nullptr, GetParam());

    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(platform::ui::FromQString(model.headerData(0, Qt::Horizontal).toString()), "Person");
    EXPECT_EQ(platform::ui::FromQString(model.headerData(2, Qt::Horizontal).toString()), "F");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::Alignment(Qt::AlignCenter));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Text(model, row, 0), "P" + std::to_string(row + 1));
        EXPECT_EQ(Text(model, row, 1), std::to_string(row + 1));
        // Odd rows hold the even ids: row 1 is Id 2, whose Flag is true.
        EXPECT_EQ(Check(model, row, 2), row % 2 == 1 ? Qt::Checked : Qt::Unchecked);
        // A check-box column has no text, a text column no check state.
        EXPECT_FALSE(model.data(model.index(row, 2)).isValid());
        EXPECT_FALSE(model.data(model.index(row, 0), Qt::CheckStateRole).isValid());
    }
    // Reading the rows never moved the data set.
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 2);
    EXPECT_EQ(model.CurrentRow(), 1);
    EXPECT_EQ(ds->State(), dsBrowse);
}
// The generated names become part of the test names, where googletest accepts no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(EitherRead, DataSetTableModelReadTest,
                         ::testing::Values(TDataSetTableModel::TRead::Everything,
                                           TDataSetTableModel::TRead::OnDemand),
                         [](const ::testing::TestParamInfo<TDataSetTableModel::TRead>& info) {
                             return std::string(info.param == TDataSetTableModel::TRead::Everything ? "Everything"
                                                                                                  : "OnDemand");
                         });

// Read on demand, a row's values are read when it is first asked for, not
// by Refresh: a record changed behind the model's back before its row was
// shown shows as it is then; one shown already keeps what was read until
// the next Refresh. A row asked for while the data set edits shows blank
// and is read once the data set browses again.
TEST_F(DataSetTableModelTest, ReadOnDemandReadsARowWhenItIsFirstAskedFor) {
    auto ds = MakeFlagged(3);
    TDataSetTableModel model(*ds, FlaggedColumns(), dialogs_, nullptr, TDataSetTableModel::TRead::OnDemand);
    EXPECT_EQ(Text(model, 0, 0), "P1");
    // Id 1 is row 0, which was read above; Id 3 is row 2, which nobody has asked for yet. The pair
    // shows both sides of the rule.
    for (const int id : {1, 3}) {
        ASSERT_TRUE(ds->Locate("Id", Variant::FromInteger(id), {}));
        ds->Edit();
        ds->FieldByName("Name").SetAsString("CHANGED");
        ds->Post();
    }
    EXPECT_EQ(Text(model, 0, 0), "P1");
    EXPECT_EQ(Text(model, 2, 0), "CHANGED");

    // Reading another row means moving the data set, and a move posts a pending edit. The checks
    // on state and Id below prove that asking for row 1 did neither.
    ASSERT_TRUE(ds->Locate("Id", Variant::FromInteger(1), {}));
    ds->Edit();
    EXPECT_EQ(Text(model, 1, 0), "");
    // Id 2 has Flag true, so Unchecked is the blank row and not the stored value. After Cancel the
    // same cell gives Checked.
    EXPECT_EQ(Check(model, 1, 2), Qt::Unchecked);
    EXPECT_EQ(ds->State(), dsEdit);
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 1);
    ds->Cancel();
    EXPECT_EQ(Text(model, 1, 0), "P2");
    EXPECT_EQ(Check(model, 1, 2), Qt::Checked);
    // The row was read by visiting its record, and the data set has to be back on Id 1 afterwards.
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 1);
    model.Refresh();
    EXPECT_EQ(Text(model, 0, 0), "CHANGED");
}

TEST_F(DataSetTableModelTest, AnEmptyOrClosedDataSetHasNoRowsButItsColumns) {
    auto empty = MakeFlagged(0);
    auto closed = MakeFlagged(2);
    closed->Close();
    // The closed data set was loaded with two rows first, so its row count of 0 comes from being
    // closed and not from lacking records.
    for (VectorDataSet* ds : {empty.get(), closed.get()}) {
        TDataSetTableModel model(*ds, FlaggedColumns(), dialogs_);
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_EQ(model.columnCount(), 3);
        EXPECT_EQ(platform::ui::FromQString(model.headerData(1, Qt::Horizontal).toString()), "No.");
        EXPECT_EQ(model.CurrentRow(), -1);
        EXPECT_NO_THROW(model.PositionDataSet(0));
        EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
    }
}

TEST_F(DataSetTableModelTest, PositionsTheDataSetOnARowAndRefreshKeepsItsRecord) {
    auto ds = MakeFlagged(4);
    TDataSetTableModel model(*ds, FlaggedColumns(), dialogs_);
    model.PositionDataSet(2);
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 3);
    EXPECT_EQ(model.CurrentRow(), 2);
    model.PositionDataSet(7); // out of range: stays
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 3);

    // A record deleted behind the model's back: Refresh drops its row and
    // leaves the data set where it was.
    ds->First();
    ds->Delete();
    // The model still has its four old rows here, so row 3 means Id 4 although that is now the
    // third record. After Refresh the rows are Ids 2, 3 and 4, and the same record is row 2.
    model.PositionDataSet(3);
    ASSERT_EQ(ds->FieldByName("Id").AsInteger(), 4);
    model.Refresh();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(Text(model, 0, 0), "P2");
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 4);
    EXPECT_EQ(model.CurrentRow(), 2);
}

TEST_F(DataSetTableModelTest, WithoutEditingCellsAreNeitherEditableNorWritten) {
    auto ds = MakeFlagged(2);
    TDataSetTableModel model(*ds, FlaggedColumns(), dialogs_);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsUserCheckable);
    // Flags only guide a view; setData can be called directly, so it has to refuse by itself and
    // leave the data set browsing.
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("X")));
    EXPECT_FALSE(model.setData(model.index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->storedPosts, 2); // the two loaded rows only
    EXPECT_EQ(Text(model, 0, 0), "P1");
}

TEST_F(DataSetTableModelTest, AnEditIsPostedAtOnceOrWhenTheDataSetMoves) {
    auto ds = MakeFlagged(3);
    TDataSetTableModel model(*ds, FlaggedColumns(), dialogs_);
    model.SetEditingAllowed(true);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsUserCheckable);
    // Baseline for the counts below, as loading has already counted posts.
    const int loaded = ds->storedPosts;

    // The data set stands on the first record, so setData has to move it to row 1 before writing.
    // It stays there, which is why Name can be read straight from the data set below.
    ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("Renamed")));
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->storedPosts, loaded + 1);
    EXPECT_EQ(ds->FieldByName("Name").AsString(), "Renamed");
    EXPECT_EQ(Text(model, 1, 0), "Renamed");

    model.SetPostMode(TDataSetTableModel::TPostMode::OnRowChange);
    ASSERT_TRUE(model.setData(model.index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(ds->State(), dsEdit);
    EXPECT_EQ(ds->storedPosts, loaded + 1);
    EXPECT_EQ(Check(model, 0, 2), Qt::Checked); // shown while pending
    // Moving from row 0 to row 2 is what posts the pending Flag change, giving the second post
    // after the baseline.
    model.PositionDataSet(2);
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->storedPosts, loaded + 2);
    ds->First();
    EXPECT_TRUE(ds->FieldByName("Flag").AsBoolean());

    // The view's check-box click sends the state as an enum value.
    model.SetPostMode(TDataSetTableModel::TPostMode::Immediately);
    // Id 2 was loaded with Flag true, so unchecking it is a real change.
    ASSERT_TRUE(model.setData(model.index(1, 2), QVariant::fromValue(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_EQ(Check(model, 1, 2), Qt::Unchecked);
    model.PositionDataSet(1);
    EXPECT_FALSE(ds->FieldByName("Flag").AsBoolean());
}

TEST_F(DataSetTableModelTest, ARecordBeingInsertedIsALastRowTypedIntoBeforeItIsStored) {
    auto ds = MakeFlagged(2);
    TDataSetTableModel model(*ds, FlaggedColumns(), dialogs_);
    model.SetEditingAllowed(true);
    model.SetPostMode(TDataSetTableModel::TPostMode::OnRowChange);
    EXPECT_EQ(model.ShowNewRecord(), -1) << "nothing is being inserted";
    EXPECT_EQ(model.rowCount(), 2);
    const int loaded = ds->storedPosts;

    ds->Append();
    ASSERT_EQ(model.ShowNewRecord(), 2);
    EXPECT_EQ(model.ShowNewRecord(), 2) << "shown once";
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.CurrentRow(), 2);
    // The data set is already on this row. A real move would post the unfinished record, so
    // positioning here must do nothing.
    model.PositionDataSet(2);
    EXPECT_EQ(ds->State(), dsInsert) << "the new row is where the data set stands";
    ASSERT_TRUE(model.setData(model.index(2, 0), QStringLiteral("Typed")));
    EXPECT_EQ(ds->State(), dsInsert);
    EXPECT_EQ(ds->storedPosts, loaded);
    EXPECT_EQ(Text(model, 2, 0), "Typed");
    EXPECT_EQ(Text(model, 0, 0), "P1") << "the stored rows are untouched";

    ds->Post();
    model.Refresh();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(ds->storedPosts, loaded + 1);
    EXPECT_EQ(Text(model, model.CurrentRow(), 0), "Typed");

    // A new row whose insert was dropped writes into no other record.
    ds->Append();
    // This is row 3, after the three stored ones. Cancel alone doesn't take it out of the model,
    // so the row can still be addressed until Refresh, and setData must refuse it.
    const int dropped = model.ShowNewRecord();
    ds->Cancel();
    EXPECT_FALSE(model.setData(model.index(dropped, 0), QStringLiteral("Lost")));
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->storedPosts, loaded + 1);
    model.Refresh();
    EXPECT_EQ(model.rowCount(), 3);
}

struct EditErrorCase {
    const char* name;
    bool failEdit;            // else the post fails
    // daFail lets the error reach the user, daAbort ends the edit silently; setData returns false
    // for both.
    TDataAction answer;       // the data set's error handler's answer
    bool errorShown;
};

// googletest finds this overload by its name and prints the case name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const EditErrorCase& c, std::ostream* os) { *os << c.name; }

class DataSetTableModelErrorTest : public DataSetTableModelTest,
                                   public ::testing::WithParamInterface<EditErrorCase> {};

TEST_P(DataSetTableModelErrorTest, ErrorsGoThroughTheHandlersAndOnlyRealOnesAreShown) {
    const EditErrorCase& c = GetParam();
    auto ds = MakeFlagged(2);
    TDataSetTableModel model(*ds, FlaggedColumns(), dialogs_);
    model.SetEditingAllowed(true);
    int handlerCalls = 0;
    const TDataSetErrorEvent handler = [&](TDataSet&, EDatabaseError&, TDataAction& action) {
        ++handlerCalls;
        action = c.answer;
    };
    // The failure is armed only after MakeFlagged, so it meets the model's own edit or post and
    // not the loading of the rows.
    if (c.failEdit) {
        ds->failEdits = 1;
        ds->OnEditError = handler;
    } else {
        ds->failPosts = 1;
        ds->OnPostError = handler;
    }
    const std::string message = c.failEdit ? "Record locked by another user" : "Key violation";
    // Scripted before setData, because the box is shown during that call. The abort cases script
    // none.
    if (c.errorShown) dialogs_.ExpectMessageBox(message, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);

    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("Changed")));
    EXPECT_EQ(handlerCalls, 1);
    // A failed post must not leave the data set in dsEdit: the change is dropped, so the First
    // call below has nothing pending to post and reads the stored name.
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(Text(model, 0, 0), "P1");
    ds->First();
    EXPECT_EQ(ds->FieldByName("Name").AsString(), "P1");
}

INSTANTIATE_TEST_SUITE_P(Cases, DataSetTableModelErrorTest,
                         ::testing::Values(EditErrorCase{"EditFails", true, daFail, true},
                                           EditErrorCase{"EditAborted", true, daAbort, false},
                                           EditErrorCase{"PostFails", false, daFail, true},
                                           EditErrorCase{"PostAborted", false, daAbort, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace data_set_table_model_test
} // namespace platform::testing
