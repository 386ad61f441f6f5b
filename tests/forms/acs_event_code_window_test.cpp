// The 1099-C window's event code box, driven as a person does: the list
// offers exactly a blank entry and the codes A to H, and while the box has
// the focus its caption tells that F1 lists the codes.
#include "formkit/window/tax_panel.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/tax_child_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <string>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kForm1099C = 9;

class AcsEventCodeWindowTest : public TaxChildTest {};

TEST_F(AcsEventCodeWindowTest, TheListOffersBlankAndAToHAndItsCaptionNamesF1) {
    Start();
    OpenStateLists();
    TTaxChild* form = Open(kForm1099C);
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    QApplication::processEvents();
    auto* codes = qobject_cast<QComboBox*>(form->EditorOf("ECode"));
    ASSERT_NE(codes, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < codes->count(); ++i) items.push_back(platform::ui::FromQString(codes->itemText(i)));
    EXPECT_EQ(items, (std::vector<std::string>{"", "A", "B", "C", "D", "E", "F", "G", "H"}));
    EXPECT_FALSE(codes->isEditable());

    auto* box = dynamic_cast<TTaxPanel*>(codes->parentWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Caption(), "6 Event code");
    codes->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->Caption(), "6 Event code (F1 for Codes)");
    form->EditorOf("FairMarket")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->Caption(), "6 Event code");
    QTest::mouseClick(&Button("sbCancel"), Qt::LeftButton);
}

} // namespace
} // namespace formkit::testing
