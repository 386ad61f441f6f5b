// The setup pages of the filer edit window: W-2 Setup (employer details,
// kind of payer, tax jurisdiction, third-party sick pay, agent and kind of
// employer), 1098 Setup (the cooperative's table and print options), the
// 1098-T instructions, the DGE page, and the pages whose controls are not
// built yet.
#include "clients/filer/filer_window_pages.h"

#include "clients/filer/filer_window_pages_internal.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_date_edit.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_memo.h"
#include "platform/widgets/db_radio_group.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/telephone_entry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace clients {

namespace filer_pages {

namespace {

// The agent group's value for "Does not apply".
constexpr std::string_view kSetupNoAgent = "?";

// Adjacent literals join with nothing between them, so each piece that continues has to end in a
// space. The text reaches MakeLabel as a caption, where "&" marks an accelerator letter, so a
// plain ampersand does not belong in it.
constexpr std::string_view k1098Explanation =
    "Cooperative housing corporations: fill in this table to apportion each tenant-stockholder's share of the "
    "mortgage interest, real estate taxes and the other amounts above (the Apportion command of the 1098 window "
    "uses it).";
constexpr std::string_view k1098TNote =
    "NOTE: Instructions print on Copy B of Form 1098-T, provided the GDI interface is used.";
constexpr std::string_view kDGEExplanation =
    "A designated government entity (DGE) files Forms 1094-C and 1095-C on behalf of another governmental unit. "
    "Fill in this page only when a DGE is filing for this employer: the DGE information is reported on the "
    "employer's Form 1094-C, and a valid EIN is required.";

// Word wrap lets a long note flow over several lines; without it the label would ask for the width
// of its whole text and push the page wide. The caller still has to put the note into a layout.
QLabel* SetupNote(QWidget& parent, std::string_view text, std::string_view objectName) {
    QLabel* note = MakeLabel(parent, text, objectName);
    note->setWordWrap(true);
    return note;
}

// Builds a radio group on a Client column. Each item pairs the caption shown with the value kept
// in the column: {"Household", "H"} shows Household and stands for H. A caption can be reworded
// freely, but a changed value no longer matches records already stored. The parent owns the group;
// the caller places it in a layout.
platform::ui::TDBRadioGroup* SetupRadioGroup(QWidget& parent, PageSupport& support, std::string_view title,
                                             std::string_view field, std::string_view objectName,
                                             std::vector<platform::ui::TRadioItem> items) {
    auto* group = platform::ui::Named(new platform::ui::TDBRadioGroup(&parent), objectName);
    group->setTitle(platform::ui::ToQString(title));
    group->SetItems(std::move(items));
    // The group gets the address of the data module's own source, so it follows the same Client
    // record as the edits and check boxes around it, and the data module must outlive the group.
    group->SetDataSource(&support.Context().DataModule.ClientDS());
    group->SetDataField(field);
    return group;
}

// Label and field on one row of `grid`.
void SetupRow(QGridLayout& grid, int row, QLabel* label, QWidget* field) {
    grid.addWidget(label, row, 0);
    // An explicit alignment stops the grid from stretching the field over its cell, so it sits at
    // its own width right beside the label.
    grid.addWidget(field, row, 1, Qt::AlignLeft);
}

// The controls are created in the order of their grid rows, 0 to 4. Qt's default tab order is the
// order of creation, so moving a Make call changes how Tab travels even when the layout stays the
// same.
QGroupBox* BuildEmployerGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    auto* group = new QGroupBox(QStringLiteral(" Additional E&mployer Information "), &page);
    group->setObjectName(QStringLiteral("gbEmployer"));
    pages.cbComputeFICA = MakeCheckBox(*group, support, "Compute FICA", "W2ComputeFICA", "cbComputeFICA");
    pages.edEstablishmentNumber = MakeEdit(*group, support, "W2EstablishmentNumber", "edEstablishmentNumber");
    SetUpperCase(*pages.edEstablishmentNumber);
    pages.edEstablishmentNumber->setFixedWidth(60);
    pages.edOtherEIN = MakeEdit(*group, support, "W3OtherEIN", "edOtherEIN");
    SetNineDigits(*pages.edOtherEIN);
    pages.edOtherEIN->setFixedWidth(90);
    pages.cbSetControl = MakeCheckBox(*group, support, "Assign employee \"Control\" numbers", "W2SetControl", "cbSetControl");
    pages.cbSuppressFullName = MakeCheckBox(*group, support, "Suppress printing employee's full name",
                                            "W2SuppressFullName", "cbSuppressFullName");
    auto* grid = new QGridLayout(group);
    // Spans both columns, so that the long check box captions do not widen the label column that
    // "Est #" and "Other EIN" use.
    grid->addWidget(pages.cbComputeFICA, 0, 0, 1, 2);
    SetupRow(*grid, 1, MakeFieldLabel(*group, support, "Est #", *pages.edEstablishmentNumber), pages.edEstablishmentNumber);
    SetupRow(*grid, 2, MakeFieldLabel(*group, support, "Other EIN", *pages.edOtherEIN), pages.edOtherEIN);
    grid->addWidget(pages.cbSetControl, 3, 0, 1, 2);
    grid->addWidget(pages.cbSuppressFullName, 4, 0, 1, 2);
    // The field column takes the spare width, which keeps the label column as narrow as its
    // captions.
    grid->setColumnStretch(1, 1);
    return group;
}

// The two boxes do not store alike: the payer box keeps the values MakeCheckBox gives it, while
// the withheld box replaces them to suit a numeric column.
QGroupBox* BuildSickPayGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    auto* group = new QGroupBox(QStringLiteral(" Third-Party &Sick Pay Information "), &page);
    group->setObjectName(QStringLiteral("gbSickPay"));
    pages.cbSickPayPayer = MakeCheckBox(*group, support, "Filer is a third-party sick pay payer",
                                        "W3ThirdPartySickPayPayer", "cbSickPayPayer");
    pages.cbSickPayWH = MakeCheckBox(*group, support, "Income tax withheld", "W3ThirdPartySickPayWH", "cbSickPayWH");
    // The column is a number: 1 for withheld.
    pages.cbSickPayWH->SetValueChecked("1");
    pages.cbSickPayWH->SetValueUnchecked("0");
    auto* column = new QVBoxLayout(group);
    column->addWidget(pages.cbSickPayPayer);
    column->addWidget(pages.cbSickPayWH);
    return group;
}

// Puts the agent choice and the box with the two EIN edits on one panel, so that the page can
// place them as a single widget, and ties them together: the value in MMREFAgentIndicator decides
// whether the EIN box is usable.
QWidget* BuildAgentColumn(QWidget& page, FilerPages& pages, PageSupport& support) {
    auto* panel = new QWidget(&page);
    panel->setObjectName(QStringLiteral("pnAgent"));
    // "Does not apply" takes its value from the constant that the handler below compares with, so
    // the button and the test cannot drift apart. It is a stored value of its own, different from
    // a column that is still NULL.
    pages.rgAgentIndicator = SetupRadioGroup(*panel, support, " A&gent Information ", "MMREFAgentIndicator",
                                             "rgAgentIndicator",
                                             {{"2678 Agent", "1"}, {"Common Paymaster", "2"}, {"3504 Agent", "3"},
                                              {"Does not apply", std::string(kSetupNoAgent)}});
    auto* group = new QGroupBox(panel);
    group->setObjectName(QStringLiteral("gbAgentEIN"));
    // The box is kept in a local as well, because the handler below captures that pointer and so
    // needs no access to pages.
    pages.gbAgentEIN = group;
    pages.edAgentForEIN = MakeEdit(*group, support, "MMREFAgentForEIN", "edAgentForEIN");
    pages.edAgentEIN = MakeEdit(*group, support, "MMREFAgentEIN", "edAgentEIN");
    auto* grid = new QGridLayout(group);
    int row = 0;
    // The list copies the two edit pointers as they are now, so both edits must be made before the
    // loop. It gives row 0 to "Agent For EIN" and row 1 to "Agent's EIN".
    for (const auto& [edit, caption] : {std::pair{pages.edAgentForEIN, std::string_view("Agent For EIN")},
                                        std::pair{pages.edAgentEIN, std::string_view("Agent's EIN")}}) {
        SetNineDigits(*edit);
        edit->setFixedWidth(90);
        SetupRow(*grid, row++, MakeFieldLabel(*group, support, caption, *edit), edit);
    }
    grid->setColumnStretch(1, 1);
    auto* column = new QVBoxLayout(panel);
    // The panel is only a holder. Without its own margins the boxes inside line up with those that
    // sit directly in the page's other columns.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pages.rgAgentIndicator);
    column->addWidget(group);

    const FilerPageContext& context = support.Context();
    // Capturing the reference by value copies the whole context, so the handler does not depend on
    // support. It runs for a change of the column and also when another record is shown, which is
    // how the EIN box follows the user from record to record.
    support.OnFieldChange(context.DataModule.ClientDS(), "MMREFAgentIndicator", [group, context] {
        const platform::TField* agent = ClientField(context, "MMREFAgentIndicator");
        // The field pointer is tested first, as it is nullptr while Client is closed. With "?" the
        // result is true; with "1", "2" or "3", a NULL column or a closed data set it is false, so
        // an unanswered question does not count as "Does not apply".
        const bool none = agent != nullptr && !agent->IsNull() && agent->AsString() == kSetupNoAgent;
        // Called for false as well as true, so that a record with an agent can undo the state left
        // by a "?" record shown before it.
        platform::ui::DisableChildControls(group, none);
    });
    return panel;
}

} // namespace

// The groups are created in the order employer, payer, jurisdiction, sick pay, agent, kind of
// employer, which sets the default tab order; the columns below arrange them differently. Their
// titles use the accelerators M, P, J, S, G and E, so a new group needs another letter.
void BuildW2SetupPage(QWidget& page, FilerPages& pages, PageSupport& support) {
    QGroupBox* employer = BuildEmployerGroup(page, pages, support);
    pages.rgTypeOfEmployer = SetupRadioGroup(page, support, " Kind of &Payer ", "W2TypeOfEmployer", "rgTypeOfEmployer",
                                             {{"Agriculture (943)", "A"},
                                              {"Household", "H"},
                                              {"Military", "M"},
                                              {"MQGE", "Q"},
                                              {"Railroad (CT-1)", "X"},
                                              {"Regular (941)", "R"},
                                              {"Regular (944)", "F"}});
    // "Other" is also stored as "?", but in a column of its own, unrelated to the agent group's
    // value. The codes hold per column: S is American Samoa here and State/Local in
    // W2KindOfEmployer.
    pages.rgTaxCode = SetupRadioGroup(page, support, " Tax &Jurisdiction ", "MMREFTaxCode", "rgTaxCode",
                                      {{"Virgin Islands", "V"},
                                       {"Guam", "G"},
                                       {"American Samoa", "S"},
                                       {"N. Mariana Islands", "N"},
                                       {"Puerto Rico", "P"},
                                       {"Other", "?"}});
    QGroupBox* sickPay = BuildSickPayGroup(page, pages, support);
    QWidget* agent = BuildAgentColumn(page, pages, support);
    pages.rgKindOfEmployer = SetupRadioGroup(page, support, " Kind of &Employer ", "W2KindOfEmployer", "rgKindOfEmployer",
                                             {{"Federal govt.", "F"},
                                              {"State/Local", "S"},
                                              {"State/Local (501c)", "Y"},
                                              {"501c non-govt.", "T"},
                                              {"None apply", "N"}});

    auto* grid = new QGridLayout(&page);
    // Created without a parent; addLayout hands it to the page's grid, which then owns it. The
    // same goes for the middle and right columns.
    auto* left = new QVBoxLayout;
    left->addWidget(employer);
    left->addWidget(sickPay);
    // The stretch at the foot of each column keeps its boxes at the top when the columns differ in
    // height.
    left->addStretch(1);
    grid->addLayout(left, 0, 0);
    auto* middle = new QVBoxLayout;
    middle->addWidget(pages.rgTypeOfEmployer);
    middle->addWidget(pages.rgTaxCode);
    middle->addStretch(1);
    grid->addLayout(middle, 0, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(agent);
    right->addWidget(pages.rgKindOfEmployer);
    right->addStretch(1);
    grid->addLayout(right, 0, 2);
    // Row 1 holds nothing. It takes the page's spare height, so row 0 stays as tall as its tallest
    // column.
    grid->setRowStretch(1, 1);
}

// Two tables drive the cooperative box: one row of the table makes one control, its label and its
// grid row. The print options and the property indicator are made by hand after it.
void Build1098SetupPage(QWidget& page, FilerPages& pages, PageSupport& support) {
    auto* cooperative = new QGroupBox(QStringLiteral(" 1098 &Cooperative Information  "), &page);
    cooperative->setObjectName(QStringLiteral("gbCooperative"));
    // Each entry holds the address of a FilerPages member, because the edit does not exist yet;
    // the loop makes it and stores it there. The array size must match the entries: with a larger
    // size the extra tuples would hold null pointers, and the loop would write through them.
    const std::array<std::tuple<platform::ui::TDBEdit**, std::string_view, std::string_view, std::string_view>, 6>
        amounts = {{
            {&pages.edT98TotalShares, "Total shares:", "T98TotalShares", "edT98TotalShares"},
            {&pages.edT98MortgageInterest, "Mortgage interest:", "T98MortgageInterest", "edT98MortgageInterest"},
            {&pages.edT98RealEstateTaxes, "Real estate taxes:", "T98RealEstateTaxes", "edT98RealEstateTaxes"},
            {&pages.edT98Amortization, "Amortization:", "T98Amortization", "edT98Amortization"},
            {&pages.edT98CapitalReserve, "Capital reserve:", "T98CapitalReserve", "edT98CapitalReserve"},
            {&pages.edT98Principal, "Mortgage principal:", "T98Principal", "edT98Principal"},
        }};
    auto* grid = new QGridLayout(cooperative);
    // The counter runs on through both loops: the six amounts take rows 0 to 5 and the two dates
    // rows 6 and 7. An amount added to the table moves the dates down by itself.
    int row = 0;
    for (const auto& [member, caption, field, name] : amounts) {
        platform::ui::TDBEdit* edit = MakeEdit(*cooperative, support, field, name);
        // Right alignment puts the last digits of the amounts under each other, which the equal
        // widths make possible.
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(120);
        *member = edit;
        SetupRow(*grid, row++, MakeFieldLabel(*cooperative, support, caption, *edit), edit);
    }
    const std::array<std::tuple<platform::ui::TDBDateEdit**, std::string_view, std::string_view, std::string_view>, 2>
        dates = {{
            {&pages.dtT98OrigDate, "Origination Date:", "T98OrigDate", "dtT98OrigDate"},
            {&pages.dtT98AcqDate, "Acquisition Date:", "T98AcqDate", "dtT98AcqDate"},
        }};
    for (const auto& [member, caption, field, name] : dates) {
        // MakeEdit makes plain edits only, so the date edits are named and bound to Client here.
        auto* edit = platform::ui::Named(new platform::ui::TDBDateEdit(cooperative), name);
        edit->SetDataSource(&support.Context().DataModule.ClientDS());
        edit->SetDataField(field);
        edit->setFixedWidth(120);
        *member = edit;
        SetupRow(*grid, row++, MakeFieldLabel(*cooperative, support, caption, *edit), edit);
    }
    // Column 2 is empty and takes the spare width, leaving labels and fields packed together at
    // the left.
    grid->setColumnStretch(2, 1);

    auto* printing = new QGroupBox(QStringLiteral(" 1098 &Print Options "), &page);
    printing->setObjectName(QStringLiteral("gbPrintOptions"));
    pages.cbT98SuppressApartment = MakeCheckBox(*printing, support, "Suppress printing apartment number",
                                                "T98SuppressApartment", "cbT98SuppressApartment");
    pages.cbT98PrintOwnership = MakeCheckBox(*printing, support, "Print apartment ownership information",
                                             "T98PrintOwnership", "cbT98PrintOwnership");
    auto* options = new QVBoxLayout(printing);
    options->addWidget(pages.cbT98SuppressApartment);
    options->addWidget(pages.cbT98PrintOwnership);
    // Parented to the page, not to the print options box, because it is laid out below that box as
    // a separate item.
    pages.cbT98PropertyIndicator = MakeCheckBox(page, support, "Property securing mortgage indicator",
                                                "T98PropertyIndicator", "cbT98PropertyIndicator");

    auto* layout = new QGridLayout(&page);
    // The table spans rows 0 to 2, beside the note, the print options and the property indicator,
    // one in each row. Another item on the right needs a larger span and a later stretch row than
    // 3.
    layout->addWidget(cooperative, 0, 0, 3, 1);
    layout->addWidget(SetupNote(page, k1098Explanation, "lb1098Explanation"), 0, 1);
    layout->addWidget(printing, 1, 1);
    layout->addWidget(pages.cbT98PropertyIndicator, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);
}

void Build1098TInstructionsPage(QWidget& page, FilerPages& pages, PageSupport& support) {
    pages.mm1098TInstructions = new platform::ui::TDBMemo(&page);
    pages.mm1098TInstructions->setObjectName(QStringLiteral("mm1098TInstructions"));
    pages.mm1098TInstructions->SetDataSource(&support.Context().DataModule.ClientDS());
    pages.mm1098TInstructions->SetDataField("1098TInstructions");
    auto* column = new QVBoxLayout(&page);
    column->addWidget(SetupNote(page, k1098TNote, "lb1098TNote"));
    // The stretch factor gives the memo all the spare height, while the note above keeps the
    // height of its text.
    column->addWidget(pages.mm1098TInstructions, 1);
}

// Builds the name control row, three group boxes and the closing note from top to bottom. The
// group titles use the accelerators N, S and C.
void BuildDGEPage(QWidget& page, FilerPages& pages, PageSupport& support) {
    // Read once, while the page is built, and handed to each name edit; a later change of the
    // preference does not reach these edits through this code.
    const bool capitalize = support.Context().Program.PrefCapitalizeFirst;
    pages.edDNameControl = MakeEdit(page, support, "DNameControl", "edDNameControl");
    SetUpperCase(*pages.edDNameControl);
    pages.edDNameControl->setFixedWidth(60);
    QLabel* nameControl = MakeFieldLabel(page, support, "DGE Name Control:", *pages.edDNameControl, "lbDNameControl");

    auto* name = new QGroupBox(QStringLiteral(" DGE &Name, EIN and Telephone "), &page);
    name->setObjectName(QStringLiteral("gbDName"));
    pages.edDName1 = MakeEdit(*name, support, "DName1", "edDName1");
    pages.edDName2 = MakeEdit(*name, support, "DName2", "edDName2");
    pages.edDTelephone = MakeEdit(*name, support, "DTelephone", "edDTelephone");
    platform::ui::SetTelephoneEntry(*pages.edDTelephone, platform::ui::TelephoneText::AsTyped);
    pages.edDTelephone->setFixedWidth(120);
    pages.edDEIN = MakeEdit(*name, support, "DEIN", "edDEIN");
    SetNineDigits(*pages.edDEIN);
    pages.edDEIN->setFixedWidth(90);
    // Only the name lines get the setting; the telephone and EIN edits have entry rules of their
    // own.
    for (platform::ui::TDBEdit* edit : {pages.edDName1, pages.edDName2}) SetCapitalizeFirst(*edit, capitalize);
    auto* nameGrid = new QGridLayout(name);
    // The name lines span columns 0 to 4, that is the four cells of the telephone and EIN row plus
    // the empty stretch column, so they fill the box while the short fields stay at the left.
    nameGrid->addWidget(pages.edDName1, 0, 0, 1, 5);
    nameGrid->addWidget(pages.edDName2, 1, 0, 1, 5);
    nameGrid->addWidget(MakeFieldLabel(*name, support, "Telephone:", *pages.edDTelephone), 2, 0);
    nameGrid->addWidget(pages.edDTelephone, 2, 1);
    nameGrid->addWidget(MakeFieldLabel(*name, support, "EIN:", *pages.edDEIN), 2, 2);
    nameGrid->addWidget(pages.edDEIN, 2, 3);
    nameGrid->setColumnStretch(4, 1);

    auto* address = new QGroupBox(QStringLiteral(" &Street, City, State and ZIP Code "), &page);
    address->setObjectName(QStringLiteral("gbDAddress"));
    pages.edDStreet1 = MakeEdit(*address, support, "DStreet1", "edDStreet1");
    pages.edDStreet2 = MakeEdit(*address, support, "DStreet2", "edDStreet2");
    pages.edDCity = MakeEdit(*address, support, "DCity", "edDCity");
    pages.edDState = MakeEdit(*address, support, "DState", "edDState");
    pages.edDZip = MakeEdit(*address, support, "DZip", "edDZip");
    pages.edDZipExt = MakeEdit(*address, support, "DZipExt", "edDZipExt");
    for (platform::ui::TDBEdit* edit : {pages.edDStreet1, pages.edDStreet2, pages.edDCity})
        SetCapitalizeFirst(*edit, capitalize);
    // These three take codes, so they get capitals throughout instead of a capital per word. They
    // are created in the order state, ZIP, extension, which is also Qt's default focus order.
    for (platform::ui::TDBEdit* edit : {pages.edDState, pages.edDZip, pages.edDZipExt}) {
        SetUpperCase(*edit);
        SetAutoAdvance(*edit);
    }
    pages.edDCity->setFixedWidth(kCityEditWidth);
    // Fixed widths are in pixels and limit only what is visible, not how much can be typed. The
    // automatic move to the next field depends on the edit being full, not on this width.
    pages.edDState->setFixedWidth(36);
    pages.edDZip->setFixedWidth(56);
    pages.edDZipExt->setFixedWidth(48);
    auto* addressGrid = new QGridLayout(address);
    addressGrid->addWidget(pages.edDStreet1, 0, 0, 1, 5);
    addressGrid->addWidget(pages.edDStreet2, 1, 0, 1, 5);
    addressGrid->addWidget(pages.edDCity, 2, 0);
    addressGrid->addWidget(pages.edDState, 2, 1);
    addressGrid->addWidget(pages.edDZip, 2, 2);
    addressGrid->addWidget(pages.edDZipExt, 2, 3);
    addressGrid->setColumnStretch(4, 1);

    auto* person = new QGroupBox(QStringLiteral(" Person to &Contact (First, Middle, Last, Suffix)  "), &page);
    person->setObjectName(QStringLiteral("gbDContact"));
    pages.edDFirstName = MakeEdit(*person, support, "DFirstName", "edDFirstName");
    pages.edDMiddleInitial = MakeEdit(*person, support, "DMiddleInitial", "edDMiddleInitial");
    pages.edDLastName = MakeEdit(*person, support, "DLastName", "edDLastName");
    pages.edDSuffix = MakeEdit(*person, support, "DSuffix", "edDSuffix");
    pages.edDMiddleInitial->setFixedWidth(32);
    pages.edDSuffix->setFixedWidth(48);
    // The middle initial and the suffix are left out, so the preference does not touch them.
    for (platform::ui::TDBEdit* edit : {pages.edDFirstName, pages.edDLastName}) SetCapitalizeFirst(*edit, capitalize);
    auto* personRow = new QHBoxLayout(person);
    // The equal stretch factors split the width left over by the initial (32) and the suffix (48)
    // between the first and last name.
    personRow->addWidget(pages.edDFirstName, 1);
    personRow->addWidget(pages.edDMiddleInitial);
    personRow->addWidget(pages.edDLastName, 1);
    personRow->addWidget(pages.edDSuffix);

    auto* column = new QVBoxLayout(&page);
    auto* top = new QHBoxLayout;
    // The name control label and edit stand outside the group boxes. The stretch after them keeps
    // the pair at the left, as a row layout would otherwise spread them out.
    top->addWidget(nameControl);
    top->addWidget(pages.edDNameControl);
    top->addStretch(1);
    column->addLayout(top);
    column->addWidget(name);
    column->addWidget(address);
    column->addWidget(person);
    column->addWidget(SetupNote(page, kDGEExplanation, "lbDGEExplanation"));
    // Takes the height left over, so the boxes and the note keep their natural size at the top of
    // a tall page.
    column->addStretch(1);
}

} // namespace filer_pages

} // namespace clients
