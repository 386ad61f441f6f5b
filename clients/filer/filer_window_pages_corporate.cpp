// The Corporate page of the filer edit window: the filer's TIN in display
// form, the entity's name with its transfer-agent box and its address with
// the foreign layout, and "Report to IRS".
#include "clients/filer/filer_window_pages.h"

#include "clients/filer/filer_window_pages_internal.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <string>
#include <utility>

namespace clients {

namespace filer_pages {

namespace {

constexpr std::string_view kCorporateExplanation =
    "The information on this page identifies the entity associated with the Taxpayer Identification number "
    "shown above, if different than the filer information entered on the General page.";
constexpr std::string_view kCorporateReportNote =
    "When filing electronically, Corporate information will be reported in lieu of General information if the "
    "'Report to IRS' indicator is checked.";

// Text of nothing but spaces counts as blank, so a stray space in the second name line does not
// make a transfer agent possible.
bool CorporateBlank(const QLineEdit& edit) { return platform::TrimView(platform::ui::FromQString(edit.text())).empty(); }

QLabel* CorporateNote(QWidget& parent, std::string_view text, std::string_view objectName) {
    QLabel* note = MakeLabel(parent, text, objectName);
    // Without wrapping, a sentence of this length would force the page to be as wide as the whole
    // line.
    note->setWordWrap(true);
    return note;
}

// Creates the name edits and the transfer-agent box but does not connect them. The wiring also
// needs the street and city edits, so it waits until the address group exists.
QGroupBox* BuildCorporateNameGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    const bool capitalize = support.Context().Program.PrefCapitalizeFirst;
    auto* group = new QGroupBox(QStringLiteral(" &Name "), &page);
    group->setObjectName(QStringLiteral("gbCorporateName"));
    pages.edCorporateName1 = MakeEdit(*group, support, "CorporateName1", "edCorporateName1");
    pages.edCorporateName2 = MakeEdit(*group, support, "CorporateName2", "edCorporateName2");
    SetCapitalizeFirst(*pages.edCorporateName1, capitalize);
    SetCapitalizeFirst(*pages.edCorporateName2, capitalize);
    pages.cbCorporateTransferAgent = MakeCheckBox(*group, support, "&Transfer Agent (applies to name on line 2 above)",
                                                  "CorporateTransferAgent", "cbCorporateTransferAgent");
    auto* column = new QVBoxLayout(group);
    column->addWidget(pages.edCorporateName1);
    column->addWidget(pages.edCorporateName2);
    column->addWidget(pages.cbCorporateTransferAgent);
    return group;
}

QGroupBox* BuildCorporateAddressGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    const bool capitalize = support.Context().Program.PrefCapitalizeFirst;
    auto* group = new QGroupBox(QStringLiteral(" A&ddress "), &page);
    group->setObjectName(QStringLiteral("gbCorporateAddress"));
    pages.edCorporateStreet1 = MakeEdit(*group, support, "CorporateStreet1", "edCorporateStreet1");
    pages.edCorporateStreet2 = MakeEdit(*group, support, "CorporateStreet2", "edCorporateStreet2");
    SetCapitalizeFirst(*pages.edCorporateStreet1, capitalize);
    SetCapitalizeFirst(*pages.edCorporateStreet2, capitalize);

    // The city row is a widget of its own because ApplyCorporateForeignLayout finds the grid
    // through the city edit's parent. Keep the edit a direct child of this widget and keep the
    // widget's layout a QGridLayout, or the column stretches will no longer switch.
    auto* cityRow = new QWidget(group);
    cityRow->setObjectName(QStringLiteral("pnCorporateCityRow"));
    pages.edCorporateCity = MakeEdit(*cityRow, support, "CorporateCity", "edCorporateCity");
    SetCapitalizeFirst(*pages.edCorporateCity, capitalize);
    // This is the width for a domestic address; the foreign layout releases it and later sets it
    // again.
    pages.edCorporateCity->setFixedWidth(kCityEditWidth);
    pages.lbCorporateCity = MakeFieldLabel(*cityRow, support, "City", *pages.edCorporateCity, "lbCorporateCity");
    pages.edCorporateState = MakeEdit(*cityRow, support, "CorporateState", "edCorporateState");
    pages.lbCorporateState = MakeFieldLabel(*cityRow, support, "ST", *pages.edCorporateState, "lbCorporateState");
    pages.edCorporateZip = MakeEdit(*cityRow, support, "CorporateZip", "edCorporateZip");
    pages.lbCorporateZip = MakeFieldLabel(*cityRow, support, "Zip", *pages.edCorporateZip, "lbCorporateZip");
    pages.edCorporateZipExt = MakeEdit(*cityRow, support, "CorporateZipExt", "edCorporateZipExt");
    pages.lbCorporateZipExt = MakeFieldLabel(*cityRow, support, "Ext.", *pages.edCorporateZipExt, "lbCorporateZipExt");
    // State, ZIP and extension take capitals and pass the focus on by themselves. The city is free
    // text of varying length and gets neither.
    for (platform::ui::TDBEdit* edit : {pages.edCorporateState, pages.edCorporateZip, pages.edCorporateZipExt}) {
        SetUpperCase(*edit);
        SetAutoAdvance(*edit);
    }
    pages.edCorporateState->setFixedWidth(36);
    pages.edCorporateZip->setFixedWidth(56);
    pages.edCorporateZipExt->setFixedWidth(48);
    auto* city = new QGridLayout(cityRow);
    city->setContentsMargins(0, 0, 0, 0);
    city->setVerticalSpacing(1);
    // Each pair is an edit and its caption, listed by grid column: city 0, state 1, ZIP 2,
    // extension 3.
    const std::array<std::pair<QWidget*, QLabel*>, 4> cells = {{{pages.edCorporateCity, pages.lbCorporateCity},
                                                                {pages.edCorporateState, pages.lbCorporateState},
                                                                {pages.edCorporateZip, pages.lbCorporateZip},
                                                                {pages.edCorporateZipExt, pages.lbCorporateZipExt}}};
    // The edit goes into row 0 and its caption into row 1 beneath it. The counter is an int
    // because Qt's grid takes ints, hence the casts for the array index.
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
        city->addWidget(cells[static_cast<size_t>(column)].first, 0, column);
        city->addWidget(cells[static_cast<size_t>(column)].second, 1, column, Qt::AlignHCenter | Qt::AlignTop);
    }
    // Column 4 holds no widget. It takes the spare width and so keeps the four domestic edits
    // together on the left; the foreign layout moves this stretch to column 0.
    city->setColumnStretch(4, 1);

    auto* column = new QVBoxLayout(group);
    column->addWidget(pages.edCorporateStreet1);
    column->addWidget(pages.edCorporateStreet2);
    column->addWidget(cityRow);
    return group;
}

// The corporate transfer-agent box follows CorporateName2 as the general
// one follows Name2.
void WireCorporateTransferAgent(FilerPages& pages, PageSupport& support) {
    // Reads edits of both the name and the address group, so both must have been built before this
    // is called.
    QLineEdit* name2 = pages.edCorporateName2;
    QWidget* agent = pages.cbCorporateTransferAgent;
    const FilerPageContext& context = support.Context();
    // Typing only enables or disables the box; the stored flag is left alone. A user who empties
    // the second name line in order to retype it therefore does not lose the flag halfway.
    auto follow = [name2, agent] { agent->setEnabled(!CorporateBlank(*name2)); };
    // All four edits run the same check, though only CorporateName2 decides the result. A True
    // flag beside a blank second name is thus also corrected when the user leaves a street or the
    // city.
    for (platform::ui::TDBEdit* edit :
         {pages.edCorporateName2, pages.edCorporateStreet1, pages.edCorporateStreet2, pages.edCorporateCity}) {
        QObject::connect(edit, &QLineEdit::textChanged, agent, follow);
        support.OnFocusOut(*edit, [name2, context] {
            // A second name that is present keeps the flag, and a Client that is not being edited
            // is left untouched, so merely moving the focus while browsing changes no record.
            if (!CorporateBlank(*name2) || !ClientEditing(context)) return;
            platform::TField* flag = ClientField(context, "CorporateTransferAgent");
            // Null and True are both written as False, while a flag that is already False is not
            // written again.
            if (flag != nullptr && (flag->IsNull() || flag->AsBoolean())) flag->SetAsBoolean(false);
        });
    }
    // Sets the first state, since textChanged has not yet been emitted to this handler.
    follow();
}

} // namespace

void BuildCorporatePage(QWidget& page, FilerPages& pages, PageSupport& support) {
    // Created empty; ShowCorporateTIN is called for it when the TIN or its type changes.
    pages.lbCorporateTIN = MakeLabel(page, "", "lbCorporateTIN");
    // The label's font is copied, changed and set again, so the bold type keeps the family and
    // size the label already had.
    QFont bold = pages.lbCorporateTIN->font();
    bold.setBold(true);
    pages.lbCorporateTIN->setFont(bold);
    // Reserves room for the number while the label is still empty.
    pages.lbCorporateTIN->setMinimumWidth(120);
    QLabel* explanation = CorporateNote(page, kCorporateExplanation, "lbCorporateExplanation");
    QLabel* reportNote = CorporateNote(page, kCorporateReportNote, "lbCorporateReportNote");
    QGroupBox* name = BuildCorporateNameGroup(page, pages, support);
    QGroupBox* address = BuildCorporateAddressGroup(page, pages, support);
    pages.cbCorporateForeign = MakeCheckBox(page, support, "Foreign address", "CorporateForeign", "cbCorporateForeign");
    pages.cbCorporateApplies = MakeCheckBox(page, support, "Report to IRS", "CorporateApplies", "cbCorporateApplies");
    Hint(*pages.cbCorporateApplies, "Reports Corporate information to the IRS, when checked.|");

    auto* column = new QVBoxLayout(&page);
    column->addWidget(pages.lbCorporateTIN);
    column->addWidget(explanation);
    column->addWidget(reportNote);
    column->addWidget(name);
    column->addWidget(address);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(pages.cbCorporateForeign);
    boxes->addSpacing(24);
    boxes->addWidget(pages.cbCorporateApplies);
    boxes->addStretch(1);
    column->addLayout(boxes);
    column->addStretch(1);

    // This has to follow the two group builders, because it uses the edits and the check box they
    // stored in `pages`.
    WireCorporateTransferAgent(pages, support);
    // The handlers below keep this pointer, so the FilerPages object must live as long as they can
    // be called.
    FilerPages* all = &pages;
    const FilerPageContext& context = support.Context();
    // The layout follows the CorporateForeign column, not the clicks on its box, so a change made
    // to the column by other code switches the layout too.
    support.OnFieldChange(context.DataModule.ClientDS(), "CorporateForeign",
                          [all, context] { ApplyCorporateForeignLayout(*all, context); });
    // The type and the number each lead to the same call, so a change of either one refreshes the
    // label.
    support.OnFieldChange(context.DataModule.ClientDS(), "TINType", [all, context] { ShowCorporateTIN(*all, context); });
    support.OnFieldChange(context.DataModule.ClientDS(), "TIN", [all, context] { ShowCorporateTIN(*all, context); });
}

} // namespace filer_pages

// Switches one set of widgets between two layouts. Each branch sets again what the other one
// changed, so calls may come in any order and may be repeated.
void ApplyCorporateForeignLayout(FilerPages& pages, const FilerPageContext& context) {
    using namespace filer_pages;
    const platform::TField* flag = ClientField(context, "CorporateForeign");
    // The column decides when it is available, and a null counts as domestic. Only without a field
    // does the state of the check box decide.
    const bool foreign =
        flag != nullptr ? !flag->IsNull() && flag->AsBoolean() : pages.cbCorporateForeign->isChecked();
    // State, ZIP and extension vanish together with their captions for a foreign address. They are
    // only hidden; their columns keep whatever they hold.
    for (QWidget* widget :
         {static_cast<QWidget*>(pages.edCorporateState), static_cast<QWidget*>(pages.lbCorporateState),
          static_cast<QWidget*>(pages.edCorporateZip), static_cast<QWidget*>(pages.lbCorporateZip),
          static_cast<QWidget*>(pages.edCorporateZipExt), static_cast<QWidget*>(pages.lbCorporateZipExt)})
        widget->setVisible(!foreign);
    // The cast gives null if the row has some other layout; the width and the binding of the city
    // edit are then still switched, without the stretches.
    auto* grid = qobject_cast<QGridLayout*>(pages.edCorporateCity->parentWidget()->layout());
    if (foreign) {
        // setFixedWidth sets both the minimum and the maximum, so both must be released before the
        // edit can grow.
        pages.edCorporateCity->setMinimumWidth(0);
        pages.edCorporateCity->setMaximumWidth(QWIDGETSIZE_MAX);
        if (grid != nullptr) {
            // The city's column now takes the whole row, and the empty column 4 gives up its
            // share.
            grid->setColumnStretch(0, 1);
            grid->setColumnStretch(4, 0);
        }
        // One edit serves two columns: CorporateStreet3 for a foreign address and CorporateCity
        // for a domestic one. Nothing here copies text between them. The test avoids binding the
        // edit again when the layout is applied twice.
        if (pages.edCorporateCity->DataField() != "CorporateStreet3") pages.edCorporateCity->SetDataField("CorporateStreet3");
        Hint(*pages.edCorporateCity, datamodel::LoadStr(datamodel::kStrCorporateForeignCityHint));
        pages.lbCorporateCity->setText(platform::ui::ToQString(datamodel::LoadStr(datamodel::kStrCorporateForeignCityLabel)));
    } else {
        // Fixes the width again, which undoes both limits set for the foreign layout.
        pages.edCorporateCity->setFixedWidth(kCityEditWidth);
        if (grid != nullptr) {
            grid->setColumnStretch(0, 0);
            grid->setColumnStretch(4, 1);
        }
        if (pages.edCorporateCity->DataField() != "CorporateCity") pages.edCorporateCity->SetDataField("CorporateCity");
        // Removes the hint of the foreign layout, which would be wrong for a plain city.
        Hint(*pages.edCorporateCity, "");
        pages.lbCorporateCity->setText(QStringLiteral("City"));
    }
    pages.lbCorporateCity->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace clients
