// Tests of the web mail window: the address each request hands to the main
// window (server, scheme, script, keys in order, values percent-encoded),
// the transmittal put on the clipboard, the required-field and e-mail
// checks (order of the checks, focus, nothing remembered or sent on a
// failure), the remembered values read when the window shows and written
// after a submission, the one visible page, the Enter key, the message
// timer, a modal run, and the picture of each page. Fields are typed and
// buttons clicked as a person does; every message is scripted.
#include "shell/server_constants.h"
#include "shell/web_mail_window.h"

#include "datamodel/program_values.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_value.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {
namespace {

using platform::settings::SettingsStore;
using platform::settings::SettingsValue;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using platform::ui::ToQString;

// Both hosts are made-up names under the reserved .test domain, and differ from the program's own
// constants. An address that starts with one of them shows that the window took the host from its
// context.
constexpr std::string_view kWebMailTestPrimary = "www.requests.test";
constexpr std::string_view kWebMailTestAlternate = "alt.requests.test";

// The year texts the subjects carry.
const std::string kWebMailTestYear(quillory::kTaxYear);
// The alias is used in two places: it starts the subject of a support request, and it is the name
// of the value that holds an order number in each of the order sections.
const std::string kWebMailTestAlias(quillory::kYearDatabaseAlias);

// Selects the page to open, the fields to fill and the transmittal setter to call.
enum class WebMailTestKind { Support, EFile, BulkTin, PrintMail };
// Matters only on the e-file page. None gives all three e-file setters false; the other values
// turn on exactly one of them. The remaining pages ignore it.
enum class WebMailTestEFile { None, IrsFire, SsaW2, SsaW2c };

// Shared set-up for the window tests. It supplies the window with a real settings store in a
// temporary folder, scripted dialogs, and callbacks that record addresses, clipboard texts and
// timer calls, so a test can check what a click caused without a browser or the system clipboard.
class WebMailWindowTest : public ::testing::Test {
protected:
    // The window must go before the members below, because its callbacks capture this fixture and
    // its end raises timerStarts_. Members are destroyed only after this body has run. If the
    // window has already deleted itself, the QPointer is null and the delete does nothing.
    ~WebMailWindowTest() override {
        delete window_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Builds the window without choosing a page or showing it, for tests that need to look at the
    // state in between. Only the latest window is tracked, so the former one must be closed or
    // deleted before the next call.
    TfmWebMail& Make() {
        // The values are given by position and must follow the order of the context's members:
        // clipboard and address callbacks have the same signature, as do the two timer callbacks,
        // so a swap would still compile.
        WebMailContext context{dialogs_,
                               *store_,
                               program_,
                               [this](std::string_view url) { urls_.emplace_back(url); },
                               [this](std::string_view text) { clipboard_.emplace_back(text); },
                               [this] { ++timerStops_; },
                               [this] { ++timerStarts_; },
                               std::string(kWebMailTestPrimary),
                               std::string(kWebMailTestAlternate)};
        // With no parent, nothing else owns the window: it deletes itself after it closes, or the
        // test deletes it through window_.
        window_ = new TfmWebMail(std::move(context), nullptr);
        return *window_;
    }

    // A window on the page of `kind`, set up as the main window does it,
    // shown and on the screen.
    TfmWebMail& Open(WebMailTestKind kind, WebMailTestEFile eFile = WebMailTestEFile::IrsFire,
                     std::string_view transmittal = "C:\\QUILLORY\\EFILE\\QL000001 Batch 7.zip") {
        // The page and its transmittal are set before the window is shown, since showing it reads
        // the remembered values and puts the focus in the page's first field.
        TfmWebMail& window = Make();
        switch (kind) {
        case WebMailTestKind::Support:
            window.ShowSupportPage(true);
            break;
        case WebMailTestKind::EFile:
            window.ShowEFilePage(true);
            // All three setters are called with a plain comparison, so for SsaW2 they get false,
            // true, false. No earlier choice or default of the window can leak into the case.
            window.SetIrsFire(eFile == WebMailTestEFile::IrsFire);
            window.SetSsaW2(eFile == WebMailTestEFile::SsaW2);
            window.SetSsaW2c(eFile == WebMailTestEFile::SsaW2c);
            window.SetEFileTransmittal(transmittal);
            break;
        case WebMailTestKind::BulkTin:
            window.ShowBulkTinPage(true);
            window.SetBulkTinTransmittal(transmittal);
            break;
        case WebMailTestKind::PrintMail:
            window.ShowPrintMailPage(true);
            window.SetPrintMailTransmittal(transmittal);
            break;
        }
        window.show();
        // Waits until the window system has really put the window up, since clicks, key presses
        // and focus checks follow at once. It gives false after a timeout, which is recorded as a
        // failure while the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return window;
    }

    // Replaces the edit's text as a person does: select all, then type.
    static void Type(QLineEdit& edit, std::string_view text) {
        // Static, so that it can be handed to WebMailTestFill as a plain function; it uses nothing
        // of the fixture.
        edit.setFocus(Qt::MouseFocusReason);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        // The explicit Delete matters for an empty text: keyClicks then sends no key, and without
        // it a value remembered from an earlier request would stay in the field.
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, ToQString(text));
    }

    // Clicks the real button and lets the events it posted run. Tests that need the closed window
    // to be gone also send the DeferredDelete events themselves, or look at window_ later.
    void Submit() {
        QTest::mouseClick(&window_->BSubmit(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Scripts one error box with an OK button. It has to be called before the click or key press
    // that raises the message; the tests call Verify on the dialogs afterwards.
    void ExpectError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }

    // Reads straight from the store, not through the window. An absent section and an absent value
    // both give nullopt, so a comparison with an expected text fails cleanly and differs from a
    // value stored as "".
    std::optional<std::string> Stored(std::string_view section, std::string_view value) const {
        const auto* key = store_->OpenKey(section);
        const SettingsValue* stored = key != nullptr ? key->FindValue(value) : nullptr;
        if (stored == nullptr) return std::nullopt;
        return stored->Text;
    }

    // Plants a remembered value, creating the section if needed. Call it before the window is
    // opened, because the fields are filled from the store when it shows.
    void Store(std::string_view section, std::string_view name, std::string_view text) {
        store_->CreateKey(section).SetValue(name, SettingsValue::OfString(std::string(text)));
    }

    // Whether `section` (below the store's root) exists.
    bool SectionExists(std::string_view section) const { return store_->OpenKey(section) != nullptr; }

    platform::testing::TempDir folder_;
    // Declared after folder_ because its file lies in that folder: the folder exists before the
    // store is made, and the store is destroyed before the folder.
    std::unique_ptr<SettingsStore> store_ = std::make_unique<SettingsStore>(folder_.File("settings.qys"));
    datamodel::ProgramValues program_;
    platform::ui::ScriptedDialogs dialogs_;
    // Becomes null by itself when the window is destroyed, which is how the tests tell a window
    // that closed and deleted itself from one that stayed open.
    QPointer<TfmWebMail> window_;
    // Every address handed on is appended, so comparing the whole list also catches a request sent
    // twice.
    std::vector<std::string> urls_;
    std::vector<std::string> clipboard_;
    int timerStops_ = 0;
    int timerStarts_ = 0;
};

// Fills the fields of the window's page: empty texts are left empty.
struct WebMailTestFields {
    std::string name;
    std::string email;
    std::string telephone;
    std::string order;
    std::string fax;
};

// The typing function is a parameter because Type is a protected member of the fixture, out of
// reach for this free function. Every field of the page is typed, even with an empty text, so
// remembered values are overwritten. Fields that the page does not have are ignored.
void WebMailTestFill(TfmWebMail& window, WebMailTestKind kind, const WebMailTestFields& f,
                     const std::function<void(QLineEdit&, std::string_view)>& type) {
    switch (kind) {
    case WebMailTestKind::Support:
        type(window.EdTSName(), f.name);
        type(window.EdTSEmail(), f.email);
        type(window.EdTSTelephone(), f.telephone);
        break;
    case WebMailTestKind::EFile:
        type(window.EdEFOrderNo(), f.order);
        type(window.EdEFEmail(), f.email);
        break;
    case WebMailTestKind::BulkTin:
        type(window.EdBTOrderNo(), f.order);
        type(window.EdBTEmail(), f.email);
        break;
    case WebMailTestKind::PrintMail:
        type(window.EdPMOrderNo(), f.order);
        type(window.EdPMEmail(), f.email);
        type(window.EdPMFax(), f.fax);
        break;
    }
}

// Checks the encoder by itself, without a window or the fixture.
TEST(WebMailEncodingTest, KeepsUnreservedCharactersAndEncodesEveryOtherByte) {
    struct Case {
        std::string_view value;
        std::string_view encoded;
    };
    // A space becomes %20, not "+", and a typed "+" becomes %2B, so the two cannot be confused
    // when the query is decoded. "%" itself becomes %25 for the same reason. Encoding goes byte by
    // byte: the single byte E9 gives %E9, not the two triplets that its UTF-8 form would give.
    const std::vector<Case> cases = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"Mary Ann Smith", "Mary%20Ann%20Smith"},
        {"a+b@firm.example", "a%2Bb%40firm.example"},
        {"C:/EFILE/x.zip", "C%3A%2FEFILE%2Fx.zip"},
        {"a&b=c?d#e%", "a%26b%3Dc%3Fd%23e%25"},
        // Windows-1252 bytes: e acute, the euro sign.
        {"Ren\xE9 \x80", "Ren%E9%20%80"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value));
        EXPECT_EQ(PercentEncodeQueryValue(c.value), c.encoded);
    }
}

// Runs the whole path of a successful request for each service: open the page, type, choose the
// server, submit, then compare the complete address and the clipboard.
TEST_F(WebMailWindowTest, EachRequestHandsOnItsAddressAndCopiesItsTransmittal) {
    struct Case {
        const char* name;
        WebMailTestKind kind;
        WebMailTestEFile eFile;
        bool alternate;
        WebMailTestFields fields;
        std::string transmittal;
        std::string url;
        std::string clipboard; // "" when nothing goes to the clipboard
    };
    // In the address a transmittal has its backslashes turned into slashes before encoding:
    // C:\W2\W2REPORT becomes C:/W2/W2REPORT and then C%3A%2FW2%2FW2REPORT. The clipboard keeps the
    // backslashes. The year and the alias are joined in as they are, so these expectations hold
    // only while both consist of characters the encoder leaves alone.
    const std::vector<Case> cases = {
        {"support on the primary server",
         WebMailTestKind::Support,
         WebMailTestEFile::None,
         false,
         {"Mary Ann Smith", "mary.smith@firm.example", "+1 (555) 010-2000", "", ""},
         "",
         "https://www.requests.test/technicalsupport.php?Name=Mary%20Ann%20Smith&Email=mary.smith%40firm.example"
         "&Telephone=%2B1%20%28555%29%20010-2000&Subject=" +
             kWebMailTestAlias + "%20Technical%20Support",
         ""},
        {"IRS e-file on the alternate server",
         WebMailTestKind::EFile,
         WebMailTestEFile::IrsFire,
         true,
         {"", "ap@firm.example", "", "A-1001", ""},
         "C:\\QUILLORY\\EFILE\\My Batch.zip",
         "https://alt.requests.test/efileservice.php?OrderNo=A-1001&Email=ap%40firm.example"
         "&Transmittal=C%3A%2FQUILLORY%2FEFILE%2FMy%20Batch.zip&Subject=" +
             kWebMailTestYear + "%20IRS%20EFILE%20Service",
         "C:\\QUILLORY\\EFILE\\My Batch.zip"},
        {"SSA W-2 e-file on the primary server",
         WebMailTestKind::EFile,
         WebMailTestEFile::SsaW2,
         false,
         {"", "payroll@firm.example", "", "77", ""},
         "C:\\W2\\W2REPORT",
         "https://www.requests.test/efileservice.php?OrderNo=77&Email=payroll%40firm.example"
         "&Transmittal=C%3A%2FW2%2FW2REPORT&Subject=" +
             kWebMailTestYear + "%20SSA%20%28W2%29%20EFILE%20Service",
         "C:\\W2\\W2REPORT"},
        {"SSA W-2c e-file",
         WebMailTestKind::EFile,
         WebMailTestEFile::SsaW2c,
         false,
         {"", "payroll@firm.example", "", "78", ""},
         "C:\\W2C\\W2CREPORT",
         "https://www.requests.test/efileservice.php?OrderNo=78&Email=payroll%40firm.example"
         "&Transmittal=C%3A%2FW2C%2FW2CREPORT&Subject=" +
             kWebMailTestYear + "%20SSA%20%28W2C%29%20EFILE%20Service",
         "C:\\W2C\\W2CREPORT"},
        {"bulk TIN matching on the primary server",
         WebMailTestKind::BulkTin,
         WebMailTestEFile::None,
         false,
         {"", "tin@firm.example", "", "T 55", ""},
         "C:\\QUILLORY\\TIN\\bulk.zip",
         "https://www.requests.test/bulktinservice.php?OrderNo=T%2055&Email=tin%40firm.example"
         "&Transmittal=C%3A%2FQUILLORY%2FTIN%2Fbulk.zip&Subject=" +
             kWebMailTestYear + "%20TIN%20MATCHING%20Service",
         "C:\\QUILLORY\\TIN\\bulk.zip"},
        {"print and mail on the alternate server",
         WebMailTestKind::PrintMail,
         WebMailTestEFile::None,
         true,
         {"", "mail@firm.example", "", "P&9", "+1 555 010 3000"},
         "C:\\QUILLORY\\PMAIL\\QL000001_1.zip",
         "https://alt.requests.test/printmailservice.php?OrderNo=P%269&Email=mail%40firm.example"
         "&Fax=%2B1%20555%20010%203000&Transmittal=C%3A%2FQUILLORY%2FPMAIL%2FQL000001_1.zip&Subject=" +
             kWebMailTestYear + "%20PMAIL%20Service",
         "C:\\QUILLORY\\PMAIL\\QL000001_1.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the records of the previous case must go. The settings
        // store is not reset: later cases may open with remembered values, which the typing
        // replaces.
        urls_.clear();
        clipboard_.clear();
        TfmWebMail& window = Open(c.kind, c.eFile, c.transmittal);
        WebMailTestFill(window, c.kind, c.fields, Type);
        // The primary server needs no click, as it is chosen from the start. The host is read
        // before the submission, while the window still exists.
        if (c.alternate) QTest::mouseClick(&window.RbAlternate(), Qt::LeftButton);
        EXPECT_EQ(window.GetServerHost(), c.alternate ? kWebMailTestAlternate : kWebMailTestPrimary);
        Submit();
        EXPECT_EQ(urls_, std::vector<std::string>{c.url});
        // The lists are compared whole: one copy for a request with a transmittal and none for
        // support, where an empty entry would also be a failure.
        EXPECT_EQ(clipboard_, c.clipboard.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.clipboard});
        // The submission closed the window, which deletes itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window_.isNull());
        dialogs_.Verify();
    }
}

// The blanks lie on both sides of each value, so trimming only one end would fail.
TEST_F(WebMailWindowTest, TypedValuesAreTrimmedBeforeTheyAreSentAndRemembered) {
    TfmWebMail& window = Open(WebMailTestKind::EFile);
    Type(window.EdEFOrderNo(), "  12 ");
    Type(window.EdEFEmail(), " ap@firm.example  ");
    Submit();
    ASSERT_EQ(urls_.size(), 1U);
    // The "&" after each value is part of the search: it proves that nothing, not even an encoded
    // blank, follows "12" or the address.
    EXPECT_NE(urls_[0].find("?OrderNo=12&Email=ap%40firm.example&"), std::string::npos) << urls_[0];
    // An order number is kept per service, in a section of its own under the alias, while the
    // e-mail address is kept once for all services in the section above.
    EXPECT_EQ(Stored("QUILLORY\\WebMailDefault\\EfileOrder", kWebMailTestAlias), "12");
    EXPECT_EQ(Stored("QUILLORY\\WebMailDefault", "EMail"), "ap@firm.example");
}

TEST_F(WebMailWindowTest, TheServerHostsOfTheProgramAreSeparateHostNames) {
    // The window puts the scheme before the host and "/" after it.
    for (const std::string_view host : {kWebMailHost, kWebMailAlternateHost}) {
        EXPECT_EQ(host.find('/'), std::string_view::npos) << host;
        EXPECT_EQ(host.find(':'), std::string_view::npos) << host;
    }
    EXPECT_NE(kWebMailHost, kWebMailAlternateHost);
}

TEST_F(WebMailWindowTest, TheRadioButtonsNameTheServers) {
    TfmWebMail& window = Open(WebMailTestKind::Support);
    // RbZelmInc is the choice of the primary server, as its caption shows. That caption also names
    // the host from the context, while the alternate one does not. The "&" marks the keyboard
    // shortcut of each button.
    EXPECT_TRUE(window.RbZelmInc().isChecked());
    EXPECT_FALSE(window.RbAlternate().isChecked());
    EXPECT_EQ(FromQString(window.RbZelmInc().text()), "Use &Primary Server (www.requests.test)");
    EXPECT_EQ(FromQString(window.RbAlternate().text()), "Use &Alternate Server");
    // The suffix follows "http" in the address, so "s" gives the https that the expected addresses
    // start with.
    EXPECT_EQ(window.GetSchemeSuffix(), "s");
}

// Each case leaves out one or more fields and expects a message only for the first one in checking
// order. One message per submission is scripted, so the checks must stop there.
TEST_F(WebMailWindowTest, AMissingFieldStopsAtTheFirstInPageOrderWithItsName) {
    struct Case {
        const char* name;
        WebMailTestKind kind;
        WebMailTestFields fields;
        std::string message;
        // A function rather than a reference, because each case opens its own window long after
        // this table is built.
        std::function<QLineEdit&(TfmWebMail&)> focused;
    };
    // "   " counts as no name, since values are trimmed before the check. For print and mail the
    // order is order number, fax, e-mail: with only "5" typed both others are empty and the fax is
    // reported; with "5" and "555" it is the e-mail.
    const std::vector<Case> cases = {
        {"support: nothing", WebMailTestKind::Support, {}, "\"Your Name\" is a required field.",
         [](TfmWebMail& w) -> QLineEdit& { return w.EdTSName(); }},
        {"support: blanks only", WebMailTestKind::Support, {"   ", "a@firm.example", "1", "", ""},
         "\"Your Name\" is a required field.", [](TfmWebMail& w) -> QLineEdit& { return w.EdTSName(); }},
        {"support: no e-mail", WebMailTestKind::Support, {"Ann", "", "1", "", ""}, "\"Email\" is a required field.",
         [](TfmWebMail& w) -> QLineEdit& { return w.EdTSEmail(); }},
        {"support: no telephone", WebMailTestKind::Support, {"Ann", "a@firm.example", "", "", ""},
         "\"Telephone\" is a required field.", [](TfmWebMail& w) -> QLineEdit& { return w.EdTSTelephone(); }},
        {"e-file: nothing", WebMailTestKind::EFile, {}, "\"Order Number\" is a required field.",
         [](TfmWebMail& w) -> QLineEdit& { return w.EdEFOrderNo(); }},
        {"e-file: no e-mail", WebMailTestKind::EFile, {"", "", "", "5", ""}, "\"Email\" is a required field.",
         [](TfmWebMail& w) -> QLineEdit& { return w.EdEFEmail(); }},
        {"bulk TIN: nothing", WebMailTestKind::BulkTin, {}, "\"Order Number\" is a required field.",
         [](TfmWebMail& w) -> QLineEdit& { return w.EdBTOrderNo(); }},
        {"bulk TIN: no e-mail", WebMailTestKind::BulkTin, {"", "", "", "5", ""}, "\"Email\" is a required field.",
         [](TfmWebMail& w) -> QLineEdit& { return w.EdBTEmail(); }},
        {"print and mail: nothing", WebMailTestKind::PrintMail, {}, "\"Order Number\" is a required field.",
         [](TfmWebMail& w) -> QLineEdit& { return w.EdPMOrderNo(); }},
        // The fax is checked before the e-mail, although it comes later on
        // the page.
        {"print and mail: no fax, no e-mail", WebMailTestKind::PrintMail, {"", "", "", "5", ""},
         "\"Fax Number\" is a required field.", [](TfmWebMail& w) -> QLineEdit& { return w.EdPMFax(); }},
        {"print and mail: no fax", WebMailTestKind::PrintMail, {"", "m@firm.example", "", "5", ""},
         "\"Fax Number\" is a required field.", [](TfmWebMail& w) -> QLineEdit& { return w.EdPMFax(); }},
        {"print and mail: no e-mail", WebMailTestKind::PrintMail, {"", "", "", "5", "555"},
         "\"Email\" is a required field.", [](TfmWebMail& w) -> QLineEdit& { return w.EdPMEmail(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfmWebMail& window = Open(c.kind);
        WebMailTestFill(window, c.kind, c.fields, Type);
        // Scripted before the click, as the box is asked for while the click is handled.
        ExpectError(c.message);
        Submit();
        dialogs_.Verify();
        // The window stays open with the focus in the field; nothing was
        // sent, copied or remembered.
        ASSERT_FALSE(window_.isNull());
        EXPECT_TRUE(window.isVisible());
        // focusWidget gives the field that has the focus within this window, or would get it once
        // the window is active, so the check does not depend on the test window being the active
        // one.
        EXPECT_EQ(window.focusWidget(), &c.focused(window));
        EXPECT_TRUE(urls_.empty());
        EXPECT_TRUE(clipboard_.empty());
        // The whole section is absent, so the order sections below it are absent too. That also
        // means the next case opens with empty fields.
        EXPECT_FALSE(SectionExists("QUILLORY\\WebMailDefault"));
        // A failed submission leaves the window open, so it is deleted here before the next Open
        // puts a new one into window_.
        delete window_.data();
    }
}

TEST_F(WebMailWindowTest, AnInvalidEmailAddressStopsWithItsText) {
    struct Case {
        WebMailTestKind kind;
        std::string email;
        std::function<QLineEdit&(TfmWebMail&)> field;
    };
    const std::vector<Case> cases = {
        {WebMailTestKind::Support, "no-at-sign.example", [](TfmWebMail& w) -> QLineEdit& { return w.EdTSEmail(); }},
        // "+" is not among the characters an address may hold here.
        {WebMailTestKind::EFile, "a+b@firm.example", [](TfmWebMail& w) -> QLineEdit& { return w.EdEFEmail(); }},
        {WebMailTestKind::BulkTin, "a@b.c", [](TfmWebMail& w) -> QLineEdit& { return w.EdBTEmail(); }},
        {WebMailTestKind::PrintMail, "a@@firm.example", [](TfmWebMail& w) -> QLineEdit& { return w.EdPMEmail(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        TfmWebMail& window = Open(c.kind);
        // One set of values serves every page: name, telephone, order number and fax are all
        // filled, so the required-field checks pass and the e-mail address is the only thing left
        // to stop at.
        WebMailTestFill(window, c.kind, {"Ann", c.email, "1", "5", "555"}, Type);
        ExpectError("\"" + c.email + "\" in not a valid email address.");
        Submit();
        dialogs_.Verify();
        ASSERT_FALSE(window_.isNull());
        // The focus goes to the e-mail field, although on some pages it is not the last field that
        // was typed.
        EXPECT_EQ(window.focusWidget(), &c.field(window));
        EXPECT_TRUE(urls_.empty());
        EXPECT_TRUE(clipboard_.empty());
        EXPECT_FALSE(SectionExists("QUILLORY\\WebMailDefault"));
        delete window_.data();
    }
}

// After the error only the telephone is typed. The name and e-mail must still be in their fields
// for the second submission to pass and be remembered.
TEST_F(WebMailWindowTest, AFailedSubmitCanBeCorrectedAndSentAgain) {
    TfmWebMail& window = Open(WebMailTestKind::Support);
    Type(window.EdTSName(), "Ann Lee");
    Type(window.EdTSEmail(), "ann@firm.example");
    ExpectError("\"Telephone\" is a required field.");
    Submit();
    dialogs_.Verify();
    Type(window.EdTSTelephone(), "555-0100");
    Submit();
    // Two clicks but one address: the failed attempt sent nothing.
    ASSERT_EQ(urls_.size(), 1U);
    EXPECT_EQ(Stored("QUILLORY\\WebMailDefault", "Name"), "Ann Lee");
    EXPECT_EQ(Stored("QUILLORY\\WebMailDefault", "Phone"), "555-0100");
    EXPECT_EQ(Stored("QUILLORY\\WebMailDefault", "EMail"), "ann@firm.example");
}

// Follows the remembered values over three windows on one store: an e-file request, the same
// service again, then another service.
TEST_F(WebMailWindowTest, RememberedValuesComeBackOnTheNextRequests) {
    {
        // The block ends the reference's scope where the window dies: after the submission and the
        // deferred delete, it would refer to a destroyed object.
        TfmWebMail& window = Open(WebMailTestKind::EFile);
        EXPECT_TRUE(window.EdEFOrderNo().text().isEmpty());
        Type(window.EdEFOrderNo(), "E-42");
        Type(window.EdEFEmail(), "ap@firm.example");
        Submit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Written to the store's file, below the program's key.
    SettingsStore reopened(folder_.File("settings.qys"));
    const auto* orders = reopened.OpenKey("QUILLORY\\WebMailDefault\\EfileOrder");
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(orders->FindValue(kWebMailTestAlias), nullptr);
    EXPECT_EQ(orders->FindValue(kWebMailTestAlias)->Text, "E-42");
    EXPECT_EQ(Stored("QUILLORY\\WebMailDefault", "EMail"), "ap@firm.example");

    {
        // The next e-file request shows both, the focus in the order number.
        TfmWebMail& window = Open(WebMailTestKind::EFile);
        EXPECT_EQ(FromQString(window.EdEFOrderNo().text()), "E-42");
        EXPECT_EQ(FromQString(window.EdEFEmail().text()), "ap@firm.example");
        EXPECT_EQ(window.focusWidget(), &window.EdEFOrderNo());
        // Closed without a submission, so the store still holds what the first request wrote.
        delete window_.data();
    }
    {
        // A print-and-mail request shows the e-mail, but no order number of
        // its own yet.
        TfmWebMail& window = Open(WebMailTestKind::PrintMail);
        // The order number is kept per service, so the e-file number E-42 must not appear here,
        // while the e-mail address is shared between the services and does.
        EXPECT_TRUE(window.EdPMOrderNo().text().isEmpty());
        EXPECT_EQ(FromQString(window.EdPMEmail().text()), "ap@firm.example");
        EXPECT_TRUE(window.EdPMFax().text().isEmpty());
        Type(window.EdPMOrderNo(), "P-7");
        Type(window.EdPMFax(), "555-0199");
        Submit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(Stored("QUILLORY\\WebMailDefault\\PMailOrder", kWebMailTestAlias), "P-7");
    EXPECT_EQ(Stored("QUILLORY\\WebMailDefault", "Fax"), "555-0199");
    // The e-file order number is kept when another request is sent.
    EXPECT_EQ(Stored("QUILLORY\\WebMailDefault\\EfileOrder", kWebMailTestAlias), "E-42");
}

TEST_F(WebMailWindowTest, EachPageShowsItsRememberedValues) {
    Store("QUILLORY\\WebMailDefault", "EMail", "kept@firm.example");
    Store("QUILLORY\\WebMailDefault", "Name", "Kept Name");
    Store("QUILLORY\\WebMailDefault", "Phone", "555-0101");
    Store("QUILLORY\\WebMailDefault", "Fax", "555-0102");
    // Each service gets a different order number, so a page that reads another service's section
    // shows the wrong text and fails.
    Store("QUILLORY\\WebMailDefault\\EfileOrder", kWebMailTestAlias, "E1");
    Store("QUILLORY\\WebMailDefault\\BulkTinOrder", kWebMailTestAlias, "B2");
    Store("QUILLORY\\WebMailDefault\\PMailOrder", kWebMailTestAlias, "P3");
    // A value stored with another type reads as nothing.
    store_->CreateKey("QUILLORY\\WebMailDefault").SetValue("Other", SettingsValue::OfInteger(1));

    struct Case {
        WebMailTestKind kind;
        // Pairs of a field and its expected text. The first pair must be the page's first field,
        // because the loop also uses it for the focus check.
        std::vector<std::pair<std::function<QLineEdit&(TfmWebMail&)>, std::string>> fields;
    };
    const std::vector<Case> cases = {
        {WebMailTestKind::Support,
         {{[](TfmWebMail& w) -> QLineEdit& { return w.EdTSName(); }, "Kept Name"},
          {[](TfmWebMail& w) -> QLineEdit& { return w.EdTSEmail(); }, "kept@firm.example"},
          {[](TfmWebMail& w) -> QLineEdit& { return w.EdTSTelephone(); }, "555-0101"}}},
        {WebMailTestKind::EFile,
         {{[](TfmWebMail& w) -> QLineEdit& { return w.EdEFOrderNo(); }, "E1"},
          {[](TfmWebMail& w) -> QLineEdit& { return w.EdEFEmail(); }, "kept@firm.example"}}},
        {WebMailTestKind::BulkTin,
         {{[](TfmWebMail& w) -> QLineEdit& { return w.EdBTOrderNo(); }, "B2"},
          {[](TfmWebMail& w) -> QLineEdit& { return w.EdBTEmail(); }, "kept@firm.example"}}},
        {WebMailTestKind::PrintMail,
         {{[](TfmWebMail& w) -> QLineEdit& { return w.EdPMOrderNo(); }, "P3"},
          {[](TfmWebMail& w) -> QLineEdit& { return w.EdPMEmail(); }, "kept@firm.example"},
          {[](TfmWebMail& w) -> QLineEdit& { return w.EdPMFax(); }, "555-0102"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        TfmWebMail& window = Open(c.kind);
        for (const auto& [field, text] : c.fields) EXPECT_EQ(FromQString(field(window).text()), text);
        // The focus starts in the page's first field.
        EXPECT_EQ(window.focusWidget(), &c.fields.front().first(window));
        // Nothing was submitted, so the planted values are unchanged for the next page.
        delete window_.data();
    }
}

// The window always holds every page; choosing a service decides which tab can be seen.
TEST_F(WebMailWindowTest, OnlyTheChosenPageHasAVisibleTab) {
    struct Case {
        WebMailTestKind kind;
        std::function<QWidget&(TfmWebMail&)> page;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {WebMailTestKind::Support, [](TfmWebMail& w) -> QWidget& { return w.TabSupport(); },
         "Technical Support Request"},
        {WebMailTestKind::EFile, [](TfmWebMail& w) -> QWidget& { return w.TabEFile(); }, "EFILE Service"},
        {WebMailTestKind::BulkTin, [](TfmWebMail& w) -> QWidget& { return w.TabBulkTin(); },
         "Bulk TIN Matching Service"},
        {WebMailTestKind::PrintMail, [](TfmWebMail& w) -> QWidget& { return w.TabPMail(); },
         "Print and Mail Service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TfmWebMail& window = Open(c.kind);
        QTabWidget& pages = window.Pages();
        EXPECT_EQ(pages.currentWidget(), &c.page(window));
        for (int index = 0; index < pages.count(); ++index) {
            // Compares two truth values for each tab, so the test fails both when the chosen tab
            // is hidden and when any other one is visible.
            EXPECT_EQ(pages.isTabVisible(index), pages.widget(index) == &c.page(window)) << index;
        }
        EXPECT_EQ(FromQString(pages.tabText(pages.indexOf(&c.page(window)))), c.caption);
        EXPECT_EQ(FromQString(window.windowTitle()), "Web Mail Interface");
        delete window_.data();
    }
}

TEST_F(WebMailWindowTest, TheEFileKindAndTransmittalShowOnThePage) {
    struct Case {
        WebMailTestEFile eFile;
        std::string pane;
    };
    // The pane text follows the three flags that Open sets, one kind per window.
    for (const Case& c : std::vector<Case>{{WebMailTestEFile::IrsFire, "IRS FIRE SYSTEM"},
                                           {WebMailTestEFile::SsaW2, "SSA BSO (W-2)"},
                                           {WebMailTestEFile::SsaW2c, "SSA BSO (W-2C)"}}) {
        SCOPED_TRACE(c.pane);
        TfmWebMail& window = Open(WebMailTestKind::EFile, c.eFile, "C:\\EFILE\\A&B.zip");
        EXPECT_EQ(FromQString(window.RspEFILEType().text()), c.pane);
        // The path holds an "&", which Qt can treat as a shortcut mark in texts. The label must
        // carry it unchanged, not dropped or doubled, and the tool tip and status tip repeat the
        // full path.
        EXPECT_EQ(FromQString(window.LbEFTransmittalFile().text()), "C:\\EFILE\\A&B.zip");
        EXPECT_EQ(FromQString(window.LbEFTransmittalFile().toolTip()), "C:\\EFILE\\A&B.zip");
        EXPECT_EQ(FromQString(window.LbEFTransmittalFile().statusTip()), "C:\\EFILE\\A&B.zip");
        delete window_.data();
    }
    // This last window is left open; the fixture's destructor deletes it.
    TfmWebMail& window = Open(WebMailTestKind::BulkTin);
    EXPECT_EQ(FromQString(window.RspBTINType().text()), "IRS e-Services");
}

TEST_F(WebMailWindowTest, EnterMovesOnOrSubmitsByThePreference) {
    // Enter is Tab: the focus moves to the next field; nothing is sent.
    program_.PrefEnterIsTab = true;
    TfmWebMail& window = Open(WebMailTestKind::EFile);
    Type(window.EdEFOrderNo(), "9");
    QTest::keyClick(&window.EdEFOrderNo(), Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), &window.EdEFEmail());
    EXPECT_TRUE(urls_.empty());
    // Closed without sending, so the e-mail address is not remembered and the second window finds
    // its e-mail field empty.
    delete window_.data();

    // Otherwise Enter presses the default button, Submit.
    program_.PrefEnterIsTab = false;
    TfmWebMail& second = Open(WebMailTestKind::EFile);
    Type(second.EdEFOrderNo(), "9");
    // The message itself is the proof that Enter submitted: the order number "9" passes its check
    // and the empty e-mail stops the submission.
    ExpectError("\"Email\" is a required field.");
    QTest::keyClick(&second.EdEFOrderNo(), Qt::Key_Return);
    QCoreApplication::processEvents();
    dialogs_.Verify();
}

// Uses Make instead of Open to see the counts right after construction: the timer is already
// stopped before any page is chosen or shown.
TEST_F(WebMailWindowTest, TheMessageTimerStopsWhileTheWindowLives) {
    TfmWebMail& window = Make();
    EXPECT_EQ(timerStops_, 1);
    EXPECT_EQ(timerStarts_, 0);
    window.ShowSupportPage(true);
    window.show();
    QTest::mouseClick(&window.BCancel(), Qt::LeftButton);
    // The click closes the window but does not yet destroy it. The timer starts again only with
    // the destruction, which the DeferredDelete events on the next line bring about.
    EXPECT_EQ(timerStarts_, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    EXPECT_EQ(timerStarts_, 1);
    EXPECT_EQ(timerStops_, 1);
    // Cancel sends and remembers nothing.
    EXPECT_TRUE(urls_.empty());
    EXPECT_FALSE(SectionExists("QUILLORY\\WebMailDefault"));
}

// The modal counterpart of the submission tests: the caller gets a result back, and the window is
// gone by the time ShowModal returns.
TEST_F(WebMailWindowTest, AModalRunEndsWithTheSubmissionAndFreesTheWindow) {
    TfmWebMail& window = Make();
    window.ShowBulkTinPage(true);
    window.SetBulkTinTransmittal("C:\\TIN\\t.zip");
    // Arranged before ShowModal, because that call does not return until the window closes; the
    // answer runs inside its event loop. It reaches the window through window_ and uses the
    // fixture's own typing.
    qytest::AnswerNextModal([this](QWidget* modal) {
        ASSERT_EQ(modal, window_.data());
        Type(window_->EdBTOrderNo(), "B-1");
        Type(window_->EdBTEmail(), "tin@firm.example");
        QTest::mouseClick(&window_->BSubmit(), Qt::LeftButton);
    });
    EXPECT_EQ(window.ShowModal(), QDialog::Accepted);
    // No deferred delete is sent here, unlike after a non-modal submission. From this point on the
    // reference named window must not be used.
    EXPECT_TRUE(window_.isNull());
    EXPECT_EQ(timerStarts_, 1);
    ASSERT_EQ(urls_.size(), 1U);
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix. The
    // rest of the address is covered by the table of requests above.
    EXPECT_EQ(urls_[0].rfind("https://www.requests.test/bulktinservice.php?OrderNo=B-1&", 0), 0U) << urls_[0];
    EXPECT_EQ(clipboard_, std::vector<std::string>{"C:\\TIN\\t.zip"});
}

TEST_F(WebMailWindowTest, ScreenshotOfEachPage) {
    // Fixed values fill the fields on every page, so the pictures do not depend on what other
    // tests typed.
    Store("QUILLORY\\WebMailDefault", "EMail", "accounts@firm.example");
    Store("QUILLORY\\WebMailDefault", "Name", "Mary Ann Smith");
    Store("QUILLORY\\WebMailDefault", "Phone", "555-0100");
    Store("QUILLORY\\WebMailDefault", "Fax", "555-0199");
    struct Case {
        const char* picture;
        WebMailTestKind kind;
        WebMailTestEFile eFile;
        const char* pane; // the service pane; "" on the pages without one
    };
    const std::vector<Case> cases = {
        {"web_mail_support", WebMailTestKind::Support, WebMailTestEFile::None, ""},
        {"web_mail_efile", WebMailTestKind::EFile, WebMailTestEFile::SsaW2c, "SSA BSO (W-2C)"},
        {"web_mail_bulk_tin", WebMailTestKind::BulkTin, WebMailTestEFile::None, "IRS e-Services"},
        {"web_mail_print_mail", WebMailTestKind::PrintMail, WebMailTestEFile::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The same transmittal goes to all pages; the support page has none and Open leaves it out
        // there.
        TfmWebMail& window = Open(c.kind, c.eFile, "C:\\QUILLORY\\EFILE\\QL000001_20250115.zip");
        EXPECT_EQ(FromQString(window.windowTitle()), "Web Mail Interface");
        EXPECT_EQ(FromQString(window.BSubmit().text()), "&Submit");
        EXPECT_EQ(FromQString(window.BCancel().text()), "&Cancel");
        // Only the e-file and bulk TIN rows name a pane, so the choice below needs to tell just
        // those two apart.
        if (*c.pane != '\0') {
            QLabel& pane = c.kind == WebMailTestKind::EFile ? window.RspEFILEType() : window.RspBTINType();
            EXPECT_EQ(FromQString(pane.text()), c.pane);
        }
        // The captions and the pane are checked by text first, so a wrong word is reported as such
        // and not only as a picture that differs.
        testing::ExpectWindowLooksRight(window, c.picture);
        delete window_.data();
    }
}

} // namespace
} // namespace shell
