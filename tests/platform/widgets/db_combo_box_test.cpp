// Tests of the field-bound list of fixed texts: it shows the item of the
// field's value whatever its case and none for another value or Null,
// follows record moves, writes a pick made with the keys or the open list
// into the field (entering edit mode first), and refuses a pick when the
// data set cannot be edited, handing an error of the edit to its owner.
#include "platform/base/exception.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/qt_text.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {
namespace db_combo_box_test {
namespace {

using platform::ui::FromQString;
using platform::ui::TDBComboBox;

constexpr std::array<std::string_view, 3> kTinTypes = {"SSN", "EIN", "N/A"};

// Filers and their TIN types: one of each kind, one in small letters, one
// unknown and one Null.
std::unique_ptr<VectorDataSet> MakeFilers() {
    auto ds = std::make_unique<VectorDataSet>(std::vector<ColumnSpec>{{"Name", ftString, 10}, {"TINType", ftString, 3}});
    ds->Load({{Variant::FromString("Alice"), Variant::FromString("SSN")},
              {Variant::FromString("Bob"), Variant::FromString("ein")},
              {Variant::FromString("Carol"), Variant::FromString("N/A")},
              {Variant::FromString("Dave"), Variant::FromString("XYZ")},
              {Variant::FromString("Erin"), Variant::Null()}});
    return ds;
}

class DbComboBoxTest : public ::testing::Test {
public:
    DbComboBoxTest() : filers_(MakeFilers()) {
        source_.SetDataSet(filers_.get());
        box_.SetItems(kTinTypes);
        box_.SetDataSource(&source_);
        box_.SetDataField("TINType");
        box_.resize(120, 30);
    }

    std::string Shown() const { return FromQString(box_.currentText()); }
    std::string Stored() { return filers_->FieldByName("TINType").AsString(); }

    std::unique_ptr<VectorDataSet> filers_;
    TDataSource source_;
    TDBComboBox box_;
};

TEST_F(DbComboBoxTest, ShowsTheItemOfEachRecordAndNoneForAnotherValue) {
    EXPECT_EQ(box_.count(), 3);
    const struct {
        const char* name;
        std::string shown;
        int index;
    } records[] = {{"Alice", "SSN", 0}, {"Bob", "EIN", 1}, {"Carol", "N/A", 2}, {"Dave", "", -1}, {"Erin", "", -1}};
    for (const auto& record : records) {
        SCOPED_TRACE(record.name);
        EXPECT_EQ(filers_->FieldByName("Name").AsString(), record.name);
        EXPECT_EQ(box_.currentIndex(), record.index);
        EXPECT_EQ(box_.Text(), record.shown);
        filers_->Next();
    }
    // Back on a known value after an unknown one.
    filers_->First();
    EXPECT_EQ(Shown(), "SSN");
}

TEST_F(DbComboBoxTest, APickWritesTheItemsTextAndCancelRestores) {
    QTest::keyClick(&box_, Qt::Key_Down);
    EXPECT_EQ(filers_->State(), dsEdit);
    EXPECT_EQ(Stored(), "EIN");
    EXPECT_EQ(Shown(), "EIN");
    filers_->Cancel();
    EXPECT_EQ(Shown(), "SSN");
    EXPECT_EQ(Stored(), "SSN");

    // The open list: a click on the last item; posted, it stays.
    box_.showPopup();
    QAbstractItemView& list = *box_.view();
    const QModelIndex last = list.model()->index(2, 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(last).center());
    filers_->Post();
    filers_->Next();
    filers_->First();
    EXPECT_EQ(Stored(), "N/A");
    EXPECT_EQ(Shown(), "N/A");

    // A record whose value is not an item takes the one picked.
    filers_->Next();
    filers_->Next();
    filers_->Next();
    QTest::keyClick(&box_, Qt::Key_Home);
    EXPECT_EQ(Stored(), "SSN");
}

TEST_F(DbComboBoxTest, APickIsRefusedWhenTheDataSetCannotBeEdited) {
    const struct {
        const char* name;
        std::function<void(DbComboBoxTest&)> prepare;
    } cases[] = {
        {"ReadOnlyDataSet", [](DbComboBoxTest& t) { t.filers_->readOnly = true; }},
        {"ReadOnlyBox", [](DbComboBoxTest& t) { t.box_.SetReadOnly(true); }},
        {"NoAutoEdit", [](DbComboBoxTest& t) { t.source_.SetAutoEdit(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        filers_ = MakeFilers();
        source_.SetDataSet(filers_.get());
        source_.SetAutoEdit(true);
        box_.SetReadOnly(false);
        c.prepare(*this);
        QTest::keyClick(&box_, Qt::Key_Down);
        EXPECT_EQ(filers_->State(), dsBrowse);
        EXPECT_EQ(Shown(), "SSN");
        EXPECT_EQ(Stored(), "SSN");
    }
}

TEST_F(DbComboBoxTest, AFailedEditGoesToTheOwnersHandler) {
    filers_->failEdits = 1;
    std::string reported;
    box_.OnError = [&reported] {
        try {
            throw;
        } catch (const platform::Exception& error) {
            reported = error.Message();
        }
    };
    QTest::keyClick(&box_, Qt::Key_Down);
    EXPECT_FALSE(reported.empty());
    EXPECT_EQ(filers_->State(), dsBrowse);
    EXPECT_EQ(Shown(), "SSN");

    // The next pick goes through.
    QTest::keyClick(&box_, Qt::Key_Down);
    EXPECT_EQ(filers_->State(), dsEdit);
    EXPECT_EQ(Stored(), "EIN");
}

} // namespace
} // namespace db_combo_box_test
} // namespace platform::testing
