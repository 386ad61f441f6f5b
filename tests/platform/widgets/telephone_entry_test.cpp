// Tests of the telephone boxes: what each kind takes as it is typed and
// what it keeps of the separators.
#include "platform/widgets/telephone_entry.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <string>

namespace platform::ui {
namespace telephone_entry_test {
namespace {

struct Case {
    const char* typed;
    TelephoneText kept;
    const char* shown;
    bool acceptable;
};

TEST(TelephoneEntryTest, TypedNumbersAreTakenWithOrWithoutSeparators) {
    const Case cases[] = {
        {"217-555-0100", TelephoneText::AsTyped, "217-555-0100", true},
        {"2175550100", TelephoneText::AsTyped, "2175550100", true},
        {"(217) 555-0100", TelephoneText::AsTyped, "(217) 555-0100", true},
        {"555.0100", TelephoneText::AsTyped, "555.0100", true},
        {"217-555-0100", TelephoneText::DigitsOnly, "2175550100", true},
        {"(217) 555-0100", TelephoneText::DigitsOnly, "2175550100", true},
        {"2175550100", TelephoneText::DigitsOnly, "2175550100", true},
        // Letters are refused as they come; the digits after them go on.
        {"555x0100", TelephoneText::AsTyped, "5550100", true},
        {"555x0100", TelephoneText::DigitsOnly, "5550100", true},
        // Fifteen digits at most: ten and an extension of five.
        {"2175550100123456", TelephoneText::DigitsOnly, "217555010012345", true},
        {"2175550100123456", TelephoneText::AsTyped, "217555010012345", true},
        // Eight or nine digits are not a number yet.
        {"21755501", TelephoneText::AsTyped, "21755501", false},
        {"217-555", TelephoneText::DigitsOnly, "217555", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.kept == TelephoneText::AsTyped ? " as typed" : " digits only"));
        QLineEdit edit;
        SetTelephoneEntry(edit, c.kept);
        edit.show();
        edit.setFocus();
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text().toStdString(), c.shown);
        EXPECT_EQ(edit.hasAcceptableInput(), c.acceptable);
    }
}

} // namespace
} // namespace telephone_entry_test
} // namespace platform::ui
