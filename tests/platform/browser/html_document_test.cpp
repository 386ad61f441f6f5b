// HtmlDocument over small pages: forms in document order, the first control
// of a name (by name, else id), what each kind of control answers and how
// a write lands in the tree (read back and in the HTML again), and pages
// that are hardly HTML at all.
#include "platform/browser/html_document.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace platform::browser::html_document_test {
namespace {

constexpr std::string_view kTwoForms = R"(<html><head><title>  FIRE
  Log On </title></head><body>
<form name="first" action="/next">
  <input name="txtUserid" value="OLDUSER">
  <input type="password" name="txtPassword">
  <input name="dup" value="one"><input name="dup" value="two">
  <input type="checkbox" name="good">
  <input type="CHECKBOX" name="agree" checked>
  <input type="radio" name="kind" value="a" checked><input type="radio" name="kind" id="kindB" value="b">
  <select name="state"><option value="NY">New York</option><option selected>  Ohio  </option></select>
  <select name="plain"><option value="1">one</option><option value="2">two</option></select>
  <textarea name="note">first line</textarea>
  <span name="notAControl">x</span>
</form>
<div><form action="/second"><input name="txtUserid" value="SECOND"></form></div>
</body></html>)";

TEST(HtmlDocumentTest, FormsAreCountedInDocumentOrder) {
    HtmlDocument doc(kTwoForms);
    ASSERT_EQ(doc.FormCount(), 2);
    EXPECT_EQ(doc.Form(0)->Element("txtUserid")->Value(), "OLDUSER");
    EXPECT_EQ(doc.Form(1)->Element("txtUserid")->Value(), "SECOND");
    EXPECT_EQ(doc.Form(2), nullptr);
    EXPECT_EQ(doc.Form(-1), nullptr);
    EXPECT_EQ(doc.FormAction(1), "/second");
    EXPECT_EQ(doc.Title(), "FIRE Log On");
}

TEST(HtmlDocumentTest, ControlsAnswerAsABrowserDoes) {
    struct Case {
        std::string_view name;
        std::string_view tag;
        std::string_view type;
        bool checked;
        std::string_view value;
    };
    const Case cases[] = {
        {"txtUserid", "INPUT", "text", false, "OLDUSER"},
        {"txtPassword", "INPUT", "password", false, ""},
        {"dup", "INPUT", "text", false, "one"},           // the first of the name
        {"good", "INPUT", "checkbox", false, "on"},
        {"agree", "INPUT", "CHECKBOX", true, "on"},
        {"kind", "INPUT", "radio", true, "a"},
        {"kindB", "INPUT", "radio", false, "b"},          // found by its id
        {"state", "SELECT", "", false, "Ohio"},           // option text without value, blanks trimmed
        {"plain", "SELECT", "", false, "1"},              // nothing selected: the first option
        {"note", "TEXTAREA", "", false, "first line"},
    };
    HtmlDocument doc(kTwoForms);
    WebForm& form = *doc.Form(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        WebElement* element = form.Element(c.name);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->TagName(), c.tag);
        EXPECT_EQ(element->Type(), c.type);
        EXPECT_EQ(element->Checked(), c.checked);
        EXPECT_EQ(element->Value(), c.value);
    }
    EXPECT_EQ(form.Element("notAControl"), nullptr);
    EXPECT_EQ(form.Element("missing"), nullptr);
    EXPECT_EQ(form.Element("TXTUSERID"), nullptr) << "names keep their case";
}

TEST(HtmlDocumentTest, WritesLandInTheTree) {
    HtmlDocument doc(kTwoForms);
    WebForm& form = *doc.Form(0);
    form.Element("txtUserid")->SetValue("NEW <USER> & \"co\"");
    form.Element("txtPassword")->SetValue("s3cret");
    form.Element("note")->SetValue("a < b");
    form.Element("state")->SetValue("NY");
    form.Element("plain")->SetValue("nope");
    form.Element("good")->SetChecked(true);
    form.Element("agree")->SetChecked(false);
    form.Element("kindB")->SetChecked(true);

    // The same element again, and a fresh look through the form.
    EXPECT_EQ(form.Element("txtUserid")->Value(), "NEW <USER> & \"co\"");
    EXPECT_EQ(form.Element("txtPassword")->Value(), "s3cret");
    EXPECT_EQ(form.Element("note")->Value(), "a < b");
    EXPECT_EQ(form.Element("state")->Value(), "NY");
    EXPECT_EQ(form.Element("plain")->Value(), "1") << "no option of that value: none selected, the first shown";
    EXPECT_TRUE(form.Element("good")->Checked());
    EXPECT_FALSE(form.Element("agree")->Checked());
    EXPECT_TRUE(form.Element("kindB")->Checked());
    EXPECT_FALSE(form.Element("kind")->Checked()) << "one radio button of a group is checked";
    EXPECT_EQ(doc.Form(1)->Element("txtUserid")->Value(), "SECOND") << "the other form is untouched";

    // Parsed again from its own HTML, the document keeps every value.
    HtmlDocument again(doc.Html());
    WebForm& copy = *again.Form(0);
    EXPECT_EQ(copy.Element("txtUserid")->Value(), "NEW <USER> & \"co\"");
    EXPECT_EQ(copy.Element("note")->Value(), "a < b");
    EXPECT_EQ(copy.Element("state")->Value(), "NY");
    EXPECT_TRUE(copy.Element("good")->Checked());
    EXPECT_TRUE(copy.Element("kindB")->Checked());
    EXPECT_FALSE(copy.Element("kind")->Checked());
}

TEST(HtmlDocumentTest, PagesThatAreHardlyHtml) {
    const std::string_view pages[] = {
        "",
        "plain text, no markup",
        "<form><input name=a value=1",            // cut short
        std::string_view("\x00\xff\xfe<form>", 9),   // bytes that are not text
        "<html><body><form><form><input name=a></form></form></body></html>",
    };
    for (const std::string_view page : pages) {
        SCOPED_TRACE(std::string(page));
        HtmlDocument doc(page);
        for (int32_t i = 0; i < doc.FormCount(); ++i) {
            ASSERT_NE(doc.Form(i), nullptr);
            if (WebElement* element = doc.Form(i)->Element("a")) element->SetValue("2");
        }
        EXPECT_EQ(doc.Form(doc.FormCount()), nullptr);
    }
    HtmlDocument cut("<form><input name=a value=1");
    ASSERT_EQ(cut.FormCount(), 1);
    EXPECT_EQ(cut.Form(0)->Element("a")->Value(), "1");
}

} // namespace
} // namespace platform::browser::html_document_test
