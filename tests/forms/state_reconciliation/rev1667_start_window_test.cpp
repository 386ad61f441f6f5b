// Tests of the REV-1667 client picker driven as a person does: the
// Pennsylvania clients listed (and the label when there are none),
// "&Select" enabled by a selection with its hint, Select and a double
// click making the client's PA1667 row and showing the reconciliation
// window for it, Cancel. Pictures with and without PA clients.
#include "forms/state_reconciliation/rev1667_start_window.h"

#include "tests/forms/state_reconciliation/rev1667_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include "shell/hint_text.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace formkit::rev1667_start_window_test {
namespace {

using platform::ui::FromQString;

class Rev1667StartTest : public rev1667_testing::Rev1667Test {
protected:
    // The picker goes first, while the database and services it was built on are still up; the
    // base teardown follows.
    void TearDown() override {
        picker_.reset();
        Rev1667Test::TearDown();
    }

    // Builds the picker from the tables as they stand, so a test changes its rows before calling
    // this. Waiting until the window is exposed and active matters because the tests send real
    // mouse events and check focus. The waits use EXPECT because ASSERT cannot return from a
    // function with a result.
    TfmRev1667Start& Open() {
        picker_ = std::make_unique<TfmRev1667Start>(Services());
        picker_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(picker_.get()));
        picker_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(picker_.get()));
        return *picker_;
    }

    // The list as displayed, row by row. Needs Open() first and an item in every cell, blank ones
    // included, since item() gives null for a cell never set.
    std::vector<std::vector<std::string>> Rows() {
        QTableWidget& list = picker_->ListView();
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < list.rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < list.columnCount(); ++column)
                cells.push_back(FromQString(list.item(row, column)->text()));
            rows.push_back(cells);
        }
        return rows;
    }
    void ClickRow(int row) {
        QTableWidget& list = picker_->ListView();
        // visualItemRect answers in viewport coordinates, so the click must go to the viewport and
        // not to the table itself.
        const QRect cell = list.visualItemRect(list.item(row, 1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    }

    std::unique_ptr<TfmRev1667Start> picker_;
};

TEST_F(Rev1667StartTest, ListsThePennsylvaniaClients) {
    TfmRev1667Start& picker = Open();
    EXPECT_EQ(FromQString(picker.windowTitle()), "Pennsylvania REV-1667 ");
    EXPECT_EQ(FromQString(picker.Prompt().text()), "Select the client to be used from the list below:");
    QTableWidget& list = picker.ListView();
    std::vector<std::string> headers;
    for (int column = 0; column < list.columnCount(); ++column)
        headers.push_back(FromQString(list.horizontalHeaderItem(column)->text()));
    EXPECT_EQ(headers, (std::vector<std::string>{"Client ID", "Client Name", "PA State ID"}));
    // NJ1 is left out for its state, while PA2 stays although its account id is blank: the CSID
    // row for PA is what counts.
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"PA1", "Keystone Tools, Inc", "12345678"},
                                                             {"PA2", "Penn Widgets", ""}}));
    EXPECT_EQ(list.item(0, 2)->textAlignment(), Qt::AlignCenter);
    // Nothing is selected at the start, and the picture is taken in that state, before the first
    // click.
    EXPECT_FALSE(picker.SelectButton().isEnabled());
    shell::testing::ExpectWindowLooksRight(picker, "Rev1667Start");

    ClickRow(1);
    EXPECT_TRUE(picker.SelectButton().isEnabled());
    // The hint carries the id of the clicked row, here the second one.
    EXPECT_EQ(shell::Hint(picker.SelectButton()), "Select client PA2|");

    QTest::mouseClick(&picker.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(Rev1667StartTest, WithoutPennsylvaniaClientsTheLabelSaysSo) {
    // Only the CSID rows go. The Client rows of PA1 and PA2 remain with State "PA", so an empty
    // list shows that the client's address state does not qualify it.
    Exec("DELETE FROM CSID WHERE State = 'PA'");
    TfmRev1667Start& picker = Open();
    EXPECT_EQ(picker.ListView().rowCount(), 0);
    EXPECT_EQ(FromQString(picker.Prompt().text()), "There are no clients with a reporting state of PA?");
    EXPECT_FALSE(picker.SelectButton().isEnabled());
    shell::testing::ExpectWindowLooksRight(picker, "Rev1667StartNoClients");
}

// One picker serves both cases, so the second also proves that the list still works after a
// reconciliation window has closed.
TEST_F(Rev1667StartTest, SelectAndDoubleClickOpenTheReconciliationOfTheChosenClient) {
    struct Case {
        const char* what;
        int row;
        bool doubleClick;
        const char* id;
        const char* accountId;
    };
    const Case cases[] = {{"Select", 0, false, "PA1", "12345678"}, {"a double click", 1, true, "PA2", ""}};
    TfmRev1667Start& picker = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // StoredRow gives an empty map when the key is not found. Checking this first shows that
        // the row found later was made by this choice.
        ASSERT_TRUE(StoredRow(c.id, {"Id"}).empty());
        std::string shownClient;
        std::string shownAccount;
        std::string caption;
        // Armed before the click, because the click returns only once the modal window has closed.
        // The values are copied out here so that the later checks need no window.
        qytest::AnswerNextModal([&](QWidget* shown) {
            auto* window = dynamic_cast<TfmRev1667*>(shown);
            // Inside the lambda this returns from the lambda alone; the strings then stay empty
            // and the checks on caption and client fail too.
            ASSERT_NE(window, nullptr);
            caption = FromQString(window->windowTitle());
            shownClient = window->ClientId();
            shownAccount = FromQString(Child<QLabel>(*window, "lbPAAccountID").text());
            QTest::mouseClick(&window->CloseButton(), Qt::LeftButton);
        });
        if (c.doubleClick) {
            QTableWidget& list = picker.ListView();
            const QPoint at = list.visualItemRect(list.item(c.row, 0)).center();
            // A plain click selects the row first, as it would for a person, and the double click
            // then lands on the same spot.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        } else {
            ClickRow(c.row);
            QTest::mouseClick(&picker.SelectButton(), Qt::LeftButton);
        }
        // Also proves that the window was shown: for PA2 the expected account is empty, so that
        // check alone would pass without one.
        EXPECT_EQ(caption, "Pennsylvania REV-1667 (SU) 03-22");
        EXPECT_EQ(shownClient, c.id);
        EXPECT_EQ(shownAccount, c.accountId);
        // The new row is keyed by the client's id and starts with zero figures.
        EXPECT_EQ(StoredRow(c.id, {"Id", "W2E", "Q1C"}),
                  (std::map<std::string, std::string>{{"Id", c.id}, {"W2E", "0"}, {"Q1C", "0"}}));
        EXPECT_TRUE(picker.isVisible());
        // Focus is back on the list, ready for another choice.
        EXPECT_EQ(picker.focusWidget(), &picker.ListView());
    }
}

} // namespace
} // namespace formkit::rev1667_start_window_test
