// The browser control's forms: named fields of several forms read and
// written in a real page (text, password, check box, radio button, select,
// text area), the page's own scripts kept apart from ours, and values that
// would break a script built by pasting text.
#include "web_engine_test_fixture.h"

namespace web_engine_test {
namespace {

using platform::browser::WebDocument;
using platform::browser::WebElement;
using platform::browser::WebForm;

// Three forms; two share a field name. The page's script spoils the globals
// a script of ours might lean on, which must not matter.
constexpr const char* kFormsPage = R"(<!DOCTYPE html>
<html><head><title>Forms</title>
<script>window.Element = undefined; window.String = function () { return 'spoilt'; };</script>
</head><body>
<form id="first">
  <input name="txtUserid" value="alice">
  <input name="txtPassword" type="password" value="secret">
  <input name="plain">
  <input name="good" type="checkbox">
  <input name="Accept" type="CHECKBOX" checked>
  <input name="choice" type="radio" value="a" checked><input name="choice" type="radio" value="b">
  <select name="txtState"><option value="NY">New York</option><option value="PA" selected>Pennsylvania</option></select>
  <textarea name="notes">line one</textarea>
  <button name="go" value="submitted">Go</button>
</form>
<form id="second">
  <input name="txtUserid" value="bob">
  <input name="txtZip" value="12345">
</form>
<form id="third"></form>
<input name="outside" value="not in a form">
</body></html>)";

class WebEngineFormsTest : public WebEngineTest {
protected:
    void SetUp() override {
        WebEngineTest::SetUp();
        ASSERT_TRUE(Load(Page("forms.html", kFormsPage)));
        document_ = view_->Document();
        ASSERT_NE(document_, nullptr);
    }

    WebElement* Field(int32_t form, const char* name) {
        WebForm* found = document_->Form(form);
        return found == nullptr ? nullptr : found->Element(name);
    }

    WebDocument* document_ = nullptr;
};

TEST_F(WebEngineFormsTest, FormsAreCountedAndOnlyExistingOnesAreHandedOut) {
    EXPECT_EQ(document_->FormCount(), 3);
    EXPECT_NE(document_->Form(0), nullptr);
    EXPECT_NE(document_->Form(2), nullptr);
    EXPECT_EQ(document_->Form(3), nullptr);
    EXPECT_EQ(document_->Form(-1), nullptr);
}

TEST_F(WebEngineFormsTest, NamedFieldsReadAsThePageHoldsThem) {
    struct Case {
        int32_t form;
        const char* name;
        const char* tag;
        const char* type;
        const char* value;
        bool checked;
    };
    const Case cases[] = {
        {0, "txtUserid", "INPUT", "text", "alice", false},
        {0, "txtPassword", "INPUT", "password", "secret", false},
        {0, "plain", "INPUT", "text", "", false},
        {0, "good", "INPUT", "checkbox", "on", false},
        {0, "Accept", "INPUT", "CHECKBOX", "on", true},
        // The first element of a name: radio button "a".
        {0, "choice", "INPUT", "radio", "a", true},
        {0, "txtState", "SELECT", "", "PA", false},
        {0, "notes", "TEXTAREA", "", "line one", false},
        {0, "go", "BUTTON", "", "submitted", false},
        // The same name in another form is another field.
        {1, "txtUserid", "INPUT", "text", "bob", false},
        {1, "txtZip", "INPUT", "text", "12345", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.form) + " " + c.name);
        WebElement* element = Field(c.form, c.name);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->TagName(), c.tag);
        EXPECT_EQ(element->Type(), c.type);
        EXPECT_EQ(element->Value(), c.value);
        EXPECT_EQ(element->Checked(), c.checked);
    }
}

TEST_F(WebEngineFormsTest, NamesThatAreNotInTheFormHaveNoElement) {
    struct Case {
        int32_t form;
        const char* name;
    };
    const Case cases[] = {
        {0, "txtZip"},     // in the second form only
        {1, "txtuserid"},  // names keep their case
        {0, "outside"},    // outside every form
        {2, "txtUserid"},  // an empty form
        {0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.form) + " '" + c.name + "'");
        EXPECT_EQ(Field(c.form, c.name), nullptr);
    }
}

TEST_F(WebEngineFormsTest, WrittenValuesReadBackFromThePage) {
    struct Case {
        int32_t form;
        const char* name;
        std::string written;
        std::string read;
    };
    const Case cases[] = {
        {0, "txtUserid", "carol", "carol"},
        {0, "txtPassword", "n3w-Pa$$", "n3w-Pa$$"},
        {0, "txtState", "NY", "NY"},
        // A value the list does not offer selects nothing.
        {0, "txtState", "ZZ", ""},
        {0, "notes", "two\nlines", "two\nlines"},
        // Windows-1252 text: e acute and the euro sign.
        {0, "txtUserid", "Caf\xe9 \x80", "Caf\xe9 \x80"},
        // Text that would end a pasted script string and run the rest.
        {0, "txtUserid", "x'); document.title = 'hacked'; ('", "x'); document.title = 'hacked'; ('"},
        {0, "txtUserid", "\"\\\"</script><b>", "\"\\\"</script><b>"},
        {1, "txtZip", "98765-4321", "98765-4321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.form) + " " + c.name + " <- " + c.written);
        WebElement* element = Field(c.form, c.name);
        ASSERT_NE(element, nullptr);
        element->SetValue(c.written);
        EXPECT_EQ(element->Value(), c.read);
    }
    // Nothing written ran as a script, and the other form's field of the
    // same name kept its value.
    EXPECT_EQ(Field(1, "txtUserid")->Value(), "bob");
    EXPECT_EQ(events_.back(), "complete forms.html");
    QWebEngineView* engineView = qobject_cast<QWebEngineView*>(view_->Widget());
    ASSERT_NE(engineView, nullptr);
    EXPECT_EQ(engineView->title().toStdString(), "Forms");
}

TEST_F(WebEngineFormsTest, CheckBoxesAndRadioButtonsAreCheckedAndUnchecked) {
    WebElement* good = Field(0, "good");
    WebElement* accept = Field(0, "Accept");
    WebElement* choice = Field(0, "choice");
    ASSERT_TRUE(good != nullptr && accept != nullptr && choice != nullptr);
    good->SetChecked(true);
    accept->SetChecked(false);
    choice->SetChecked(false);
    EXPECT_TRUE(good->Checked());
    EXPECT_FALSE(accept->Checked());
    EXPECT_FALSE(choice->Checked());
    choice->SetChecked(true);
    EXPECT_TRUE(choice->Checked());
    // Only check boxes and radio buttons have a checked state.
    WebElement* user = Field(0, "txtUserid");
    ASSERT_NE(user, nullptr);
    user->SetChecked(true);
    EXPECT_FALSE(user->Checked());
    EXPECT_EQ(user->Value(), "alice");
}

} // namespace
} // namespace web_engine_test
