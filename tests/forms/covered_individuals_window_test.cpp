// The covered individuals of the catalog's 1095-C in its window, driven as
// a person does: the window chosen from the Forms menu shows the grid of
// covered individuals under the employee's boxes with their months; an
// employee typed and posted gets a key of its own, and a covered
// individual typed into the dialog of the grid's Manage button is stored
// under that key.
#include "tests/formkit/tax_child_fixture.h"

#include "formkit/window/detail_grid.h"
#include "platform/dataset/field.h"
#include "platform/widgets/qt_text.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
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
    // The name as one text and the SSN with its dashes, then the birth
    // date and the months.
    QAbstractItemModel* model = grid->Grid().model();
    std::vector<std::string> titles;
    for (int column = 0; column < model->columnCount(); ++column)
        titles.push_back(platform::ui::FromQString(model->headerData(column, Qt::Horizontal).toString()));
    EXPECT_EQ(titles, (std::vector<std::string>{"Covered Individual", "SSN", "DOB", "All", "Jan", "Feb", "Mar", "Apr",
                                                 "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}));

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

    // The grid shows the rows; they are typed in the dialog its Manage
    // button opens, and typing into the empty dialog starts the first.
    auto* manage = grid->Panel().findChild<QPushButton*>(QStringLiteral("bDetailManage"));
    ASSERT_NE(manage, nullptr);
    ASSERT_TRUE(manage->isEnabled());
    EXPECT_EQ(grid->Grid().editTriggers(), QAbstractItemView::NoEditTriggers);
    bool typed = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        for (const auto& [box, text] : std::vector<std::pair<const char*, const char*>>{
                 {"edFirstName", "JOHN"}, {"edMiddleInitial", "Q"}, {"edLastName", "DOE"}, {"edTIN", "222334444"}}) {
            auto* edit = modal->findChild<QLineEdit*>(QString::fromLatin1(box));
            if (edit == nullptr) {
                ADD_FAILURE() << box;
                continue;
            }
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(text));
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        // Covered all 12 months: the "All 12 Months" box ticked with the
        // space bar, then the dialog closed, which posts the row.
        if (auto* all = modal->findChild<QAbstractButton*>(QStringLiteral("chJTD"))) {
            all->setFocus();
            QTest::keyClick(all, Qt::Key_Space);
        }
        typed = true;
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("btClose")), Qt::LeftButton);
    });
    QTest::mouseClick(manage, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(typed);
    shell::testing::ExpectWindowLooksRight(*window_, "covered_individuals_1095C");
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("JOHN Q DOE"));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("222-33-4444"));
    // While the window truncates taxpayer ids (the print-and-mail run),
    // the SSN column shows only the last four digits, and all again after.
    for (const auto& [truncate, shown] : {std::pair{true, "XXX-XX-4444"}, std::pair{false, "222-33-4444"}}) {
        form->Fields().TruncateTINs = truncate;
        grid->Reload();
        ASSERT_EQ(model->rowCount(), 1);
        EXPECT_EQ(model->data(model->index(0, 1)).toString(), QString::fromLatin1(shown)) << truncate;
    }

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
