// The Contacts page of the filer edit window: the contact of the
// information returns, the W-3 contact with its copy button, e-mail and
// fax, the payment settlement entity and the ACA contact, whose fields
// show their hints on the main window's message pane.
#include "clients/filer/filer_window_pages.h"

#include "clients/filer/filer_window_pages_internal.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/telephone_entry.h"
#include "shell/hint_text.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <string>

namespace clients {

namespace filer_pages {

namespace {

// A telephone edit bound to `field`.
platform::ui::TDBEdit* ContactsTelephone(QWidget& parent, PageSupport& support, std::string_view field,
                                         std::string_view objectName) {
    // MakeEdit builds the edit and ties it to the named column. What is added here is the
    // telephone entry and a fixed width, so all telephone edits of the page look and behave alike.
    platform::ui::TDBEdit* edit = MakeEdit(parent, support, field, objectName);
    platform::ui::SetTelephoneEntry(*edit, platform::ui::TelephoneText::AsTyped);
    // A fixed width keeps this edit from growing; the spare width of a group goes to the contact
    // beside it.
    edit->setFixedWidth(120);
    return edit;
}

QGroupBox* ContactsGroup(QWidget& page, std::string_view title, std::string_view objectName) {
    // The title is a Qt mnemonic string: one "&" marks the shortcut letter and "&&" shows a real
    // ampersand, as the mail group's title needs. The page becomes the parent and owns the group.
    auto* group = platform::ui::Named(new QGroupBox(platform::ui::ToQString(title), &page), objectName);
    return group;
}

// "Telephone:" and "Contact:" in a row: the grid of a group.
QGridLayout* ContactsRow(QGroupBox& group, PageSupport& support, platform::ui::TDBEdit& telephone,
                         platform::ui::TDBEdit& contact, std::string_view telephoneCaption = "Telephone:",
                         std::string_view contactCaption = "Contact:") {
    // Constructing the grid with the group installs it as the group's layout, and a widget holds
    // only one layout, so call this once for each group. Row 0 uses columns 0 to 3; the grid is
    // returned so that a caller can add further rows or a column 4.
    auto* grid = new QGridLayout(&group);
    grid->addWidget(MakeFieldLabel(group, support, telephoneCaption, telephone), 0, 0);
    grid->addWidget(&telephone, 0, 1);
    grid->addWidget(MakeFieldLabel(group, support, contactCaption, contact), 0, 2);
    grid->addWidget(&contact, 0, 3);
    // Only the contact's column stretches, so a wider window lengthens the contact and leaves the
    // captions and the telephone alone.
    grid->setColumnStretch(3, 1);
    return grid;
}

// Stores its widgets in `pages` as plain pointers; Qt's parent chain owns them. Qt's default tab
// order follows creation, so the telephone comes before the contact and the two boxes come last.
QGroupBox* BuildQuestionsGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    QGroupBox* group =
        ContactsGroup(page, " &Information Returns (1095, 1098, 1099, 3921, 3922, 5498, W-2G) ", "gbQuestions");
    pages.edTelephoneForQuestions = ContactsTelephone(*group, support, "TelephoneForQuestions", "edTelephoneForQuestions");
    pages.edContactForQuestions = MakeEdit(*group, support, "ContactForQuestions", "edContactForQuestions");
    pages.cbPrintContact = MakeCheckBox(*group, support, "Print contact after telephone", "PrintContact", "cbPrintContact");
    pages.cbPrintTelephone =
        MakeCheckBox(*group, support, "Always print telephone number", "PrintTelephone", "cbPrintTelephone");
    QGridLayout* grid = ContactsRow(*group, support, *pages.edTelephoneForQuestions, *pages.edContactForQuestions);
    grid->addWidget(pages.cbPrintContact, 1, 3);
    grid->addWidget(pages.cbPrintTelephone, 2, 3);

    QLineEdit* contact = pages.edContactForQuestions;
    QWidget* print = pages.cbPrintContact;
    // Printing the contact makes sense only when there is one. Text of nothing but spaces counts
    // as empty, so "  " leaves the box disabled. Only the enabled state changes here; the value of
    // PrintContact is not written. The pointers are captured by value because the lambda outlives
    // this function.
    auto follow = [contact, print] {
        print->setEnabled(!platform::TrimView(platform::ui::FromQString(contact->text())).empty());
    };
    // The check box is the receiver, so Qt drops the connection when the box is destroyed and the
    // lambda cannot run with a dead pointer to it.
    QObject::connect(contact, &QLineEdit::textChanged, print, follow);
    // The signal reports later changes only, so the first state has to be set by hand.
    follow();
    return group;
}

QGroupBox* BuildW3ContactGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    QGroupBox* group = ContactsGroup(page, " &W-3 Contact Information ", "gbW3Contact");
    pages.gbW3Contact = group;
    pages.edTelephone = ContactsTelephone(*group, support, "Telephone", "edTelephone");
    pages.edContact = MakeEdit(*group, support, "Contact", "edContact");
    pages.bCopyContact = new QPushButton(QStringLiteral("&Copy"), group);
    pages.bCopyContact->setObjectName(QStringLiteral("bCopyContact"));
    // In a dialog a push button may answer the Enter key by default; this stops Enter in an edit
    // from copying over the W-3 contact.
    pages.bCopyContact->setAutoDefault(false);
    // Starts disabled, because the focus handler below is what turns it on.
    pages.bCopyContact->setEnabled(false);
    Hint(*pages.bCopyContact, "Copy contact and telephone from above|");
    QGridLayout* grid = ContactsRow(*group, support, *pages.edTelephone, *pages.edContact);
    grid->addWidget(pages.bCopyContact, 0, 4);

    // Capturing this reference by value copies the context into each lambda, so the handlers do
    // not depend on this function's locals.
    const FilerPageContext& context = support.Context();
    QPushButton* copy = pages.bCopyContact;
    // The button serves only while the focus is inside its group.
    QObject::connect(qApp, &QApplication::focusChanged, copy, [group, copy, context](QWidget*, QWidget* now) {
        // The data set is looked up at every focus change instead of being kept, so a Client that
        // is absent or closed at that moment disables the button.
        const platform::TDataSet* client = ClientDataSet(context);
        // `now` is null when no widget of the application has the focus, which also disables the
        // button. Moving from edTelephone to edContact keeps it enabled; moving on to edFax, in
        // another group, disables it.
        const bool inside = now != nullptr && group->isAncestorOf(now);
        copy->setEnabled(inside && client != nullptr && client->Active());
    });
    platform::ui::TDBEdit* contactEdit = pages.edContact;
    QObject::connect(copy, &QPushButton::clicked, copy, [contactEdit, context] {
        platform::TDataSet* client = ClientDataSet(context);
        // Tested again because the data set may have closed since the last focus change.
        if (client == nullptr || !client->Active()) return;
        // Only a browsing data set is put into edit. One that is already editing or inserting goes
        // on with its pending changes.
        if (client->State() == platform::dsBrowse) client->Edit();
        // Both columns are overwritten whatever they held, so a blank source blanks its target.
        // Nothing is posted here: the copied values stay part of the pending edit.
        client->FieldByName("Contact").SetAsString(client->FieldByName("ContactForQuestions").AsString());
        client->FieldByName("Telephone").SetAsString(client->FieldByName("TelephoneForQuestions").AsString());
        // The focus goes back to an edit of the same group, where the user can adjust the copied
        // name.
        contactEdit->setFocus(Qt::OtherFocusReason);
    });
    return group;
}

QGroupBox* BuildMailGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    QGroupBox* group = ContactsGroup(page, " &E-Mail && Fax Information (1096, W-3) ", "gbMail");
    pages.edFax = ContactsTelephone(*group, support, "Fax", "edFax");
    pages.edEMail = MakeEdit(*group, support, "EMail", "edEMail");
    // The default captions are replaced, and the returned grid can be ignored because the group
    // already owns it.
    ContactsRow(*group, support, *pages.edFax, *pages.edEMail, "Fax:", "E-Mail:");
    return group;
}

QGroupBox* BuildSettlementGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    QGroupBox* group = ContactsGroup(page, " &Payment Settlement Entity Information (1099-K) ", "gbSettlement");
    pages.edPSEPhone = ContactsTelephone(*group, support, "T99KPSEPhone", "edPSEPhone");
    pages.edPSEName = MakeEdit(*group, support, "T99KPSEName", "edPSEName");
    // The preference is passed as a plain bool while the page is being built.
    SetCapitalizeFirst(*pages.edPSEName, support.Context().Program.PrefCapitalizeFirst);
    ContactsRow(*group, support, *pages.edPSEPhone, *pages.edPSEName, "Phone:", "Name:");
    return group;
}

QGroupBox* BuildAcaGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    QGroupBox* group =
        ContactsGroup(page, " &ACA Contact (First, MI, Last, Suffix)  //  Form 1094 Telephone ", "gbACAContact");
    // These five edits get no captions of their own; the group's title and their hints tell the
    // user which is which.
    pages.edACAFirstName = MakeEdit(*group, support, "ACAFirstName", "edACAFirstName");
    pages.edACAMiddleInitial = MakeEdit(*group, support, "ACAMiddleInitial", "edACAMiddleInitial");
    pages.edACALastName = MakeEdit(*group, support, "ACALastName", "edACALastName");
    pages.edACASuffix = MakeEdit(*group, support, "ACASuffix", "edACASuffix");
    pages.edACATelephone = ContactsTelephone(*group, support, "ACATelephone", "edACATelephone");
    // An initial and a suffix are short, so they keep fixed widths and leave the room to the two
    // names.
    pages.edACAMiddleInitial->setFixedWidth(32);
    pages.edACASuffix->setFixedWidth(48);
    const bool capitalize = support.Context().Program.PrefCapitalizeFirst;
    for (platform::ui::TDBEdit* name : {pages.edACAFirstName, pages.edACALastName}) SetCapitalizeFirst(*name, capitalize);

    // The order of this table is the order of the edits from left to right; each text serves both
    // as the edit's hint and as its status message.
    const std::array<std::pair<platform::ui::TDBEdit*, std::string_view>, 5> fields = {{
        {pages.edACAFirstName, "First name"},
        {pages.edACAMiddleInitial, "Middle initial"},
        {pages.edACALastName, "Last name"},
        {pages.edACASuffix, "Suffix"},
        {pages.edACATelephone, "Telephone"},
    }};
    auto* row = new QHBoxLayout(group);
    // The handlers keep a reference to the services themselves, which must therefore outlive these
    // edits.
    datamodel::MainWindowServices& mainWindow = support.Context().MainWindow;
    for (const auto& [edit, hint] : fields) {
        Hint(*edit, hint);
        // First and last name share the spare width equally with stretch 1; the other three get 0
        // and stay at their fixed widths.
        row->addWidget(edit, edit == pages.edACAFirstName || edit == pages.edACALastName ? 1 : 0);
        // The text is held in a string of its own, so each handler carries a copy that is still
        // valid when the loop has ended.
        const std::string shown = shell::ShortHint(hint);
        support.OnFocusIn(*edit, [&mainWindow, shown] {
            mainWindow.SetMessageColor(kAcaMessageColor);
            mainWindow.ShowStatusMessage(shown);
        });
        // Leaving an edit empties the message pane, so a hint does not linger once the focus is on
        // a field that shows none.
        support.OnFocusOut(*edit, [&mainWindow] { mainWindow.ClearStatusMessage(); });
    }
    return group;
}

} // namespace

// Each builder creates its group as a child of the page and fills its own members of `pages`. The
// groups are stacked in the order of the calls, which by Qt's default is also the order in which
// Tab visits them.
void BuildContactsPage(QWidget& page, FilerPages& pages, PageSupport& support) {
    auto* column = new QVBoxLayout(&page);
    column->addWidget(BuildQuestionsGroup(page, pages, support));
    column->addWidget(BuildW3ContactGroup(page, pages, support));
    column->addWidget(BuildMailGroup(page, pages, support));
    column->addWidget(BuildSettlementGroup(page, pages, support));
    column->addWidget(BuildAcaGroup(page, pages, support));
    // The stretch at the end takes the spare height, so the groups stay together at the top.
    column->addStretch(1);
}

} // namespace filer_pages

} // namespace clients
