// The covered individuals of the catalog's 1095-C in its window, driven as
// a person does: the window chosen from the Forms menu shows the grid of
// covered individuals under the employee's boxes with their months; an
// employee typed and posted gets a key of its own, and a covered
// individual added with the grid's Insert and typed into is stored under
// that key.
#include "tests/formkit/tax_child_fixture.h"

#include "formkit/detail_grid.h"
#include "platform/dataset/field.h"
#include "tests/shell/window_screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <string>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kForm1095C = 33;

class CoveredIndividualsWindowTest : public TaxChildTest {};

TEST_F(CoveredIndividualsWindowTest, TheGridShowsAndATypedRowJoinsTheEmployee) {
    Start();
    OpenStateLists();
    TTaxChild* form = Open(kForm1095C);
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    TDetailGrid* grid = form->DetailGrid();
    ASSERT_NE(grid, nullptr) << "no covered individuals grid";
    EXPECT_TRUE(grid->Grid().isVisible());
    EXPECT_EQ(grid->Grid().model()->columnCount(), 19);

    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    for (const auto& [column, text] : std::vector<std::pair<std::string, std::string>>{
             {"TIN", "111223333"}, {"FirstName", "JANE"}, {"LastName", "DOE"}, {"Street", "1 MAIN ST"},
             {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}}) {
        QWidget* editor = form->EditorOf(column);
        ASSERT_NE(editor, nullptr) << column;
        editor->setFocus();
        QTest::keyClicks(editor, platform::ui::ToQString(text));
    }
    // The employee's offer for all 12 months: the list walked down to 1A.
    auto* offer = qobject_cast<QComboBox*>(form->EditorOf("JTDC"));
    ASSERT_NE(offer, nullptr);
    offer->setFocus();
    const int code = offer->findText(QStringLiteral("1A"));
    while (offer->currentIndex() < code) QTest::keyClick(offer, Qt::Key_Down);
    QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(form->GetDataSet().State(), platform::dsBrowse);
    const std::string key = form->GetDataSet().FieldByName("RGuid").AsString();
    ASSERT_EQ(key.size(), 32u) << key;

    auto* insert = grid->Panel().findChild<QPushButton*>(QStringLiteral("bDetailInsert"));
    ASSERT_NE(insert, nullptr);
    ASSERT_TRUE(insert->isEnabled());
    QTest::mouseClick(insert, Qt::LeftButton);
    QApplication::processEvents();
    for (const char* text : {"JOHN", "Q", "DOE", "", "222334444"}) {
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(grid->Grid().isAncestorOf(editor)) << "the cell editor has the focus";
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(text));
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Covered all 12 months: the "All" cell ticked with the space bar.
    QTableView& view = grid->Grid();
    view.setCurrentIndex(view.model()->index(view.model()->rowCount() - 1, 6));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Space);
    QApplication::processEvents();
    shell::testing::ExpectWindowLooksRight(*window_, "covered_individuals_1095C");
    grid->PostPending();

    zod::TZODTable stored;
    stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    stored.SetTableName("T5CD" + std::string(kClient));
    stored.Open();
    ASSERT_EQ(stored.RecordCount(), 1);
    stored.First();
    EXPECT_EQ(stored.FieldByName("RGuid").AsString(), key);
    EXPECT_EQ(stored.FieldByName("FirstName").AsString(), "JOHN");
    EXPECT_EQ(stored.FieldByName("MiddleInitial").AsString(), "Q");
    EXPECT_EQ(stored.FieldByName("LastName").AsString(), "DOE");
    EXPECT_EQ(stored.FieldByName("TIN").AsString(), "222334444");
    EXPECT_TRUE(stored.FieldByName("JTD").AsBoolean());
    stored.Close();
}

} // namespace
} // namespace formkit::testing
