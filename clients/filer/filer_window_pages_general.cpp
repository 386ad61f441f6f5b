// The General page of the filer edit window: the filer's name with the
// transfer-agent box, the identification (TIN and its type, routing and
// transit number, office, the 1099-K filer roles), the indicators, and
// the address with its foreign layout.
#include "clients/filer/filer_window_pages.h"

#include "clients/filer/filer_window_pages_internal.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_lookup_combo_box.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace clients {

namespace filer_pages {

namespace {

// These are the texts offered for the TINType column. WireTinType recognises the last one by its
// text, so its spelling and that of kGeneralNoTin must stay the same.
constexpr std::array<std::string_view, 3> kGeneralTinTypes = {"SSN", "EIN", "N/A"};
constexpr std::string_view kGeneralNoTin = "N/A";

// The tax year of the run-time hints: characters 3 to 6 of the program's
// alias.
std::string GeneralHintYear() { return std::string(quillory::kYearDatabaseAlias.substr(2, 4)); }

// The parameter is a plain widget, but the cast requires a QLineEdit and nothing checks this at
// run time. Pass only line edits. Text of nothing but spaces counts as blank.
bool GeneralBlank(const QWidget& edit) {
    return platform::TrimView(platform::ui::FromQString(static_cast<const QLineEdit&>(edit).text())).empty();
}

// Sets the Boolean Client column `name` False (nothing while Client is
// neither editing nor inserting, or when it is False already).
void GeneralClearFlag(const FilerPageContext& context, std::string_view name) {
    // Leaves a browsing data set alone instead of putting it into edit, so a change of focus alone
    // never starts an edit.
    if (!ClientEditing(context)) return;
    platform::TField* field = ClientField(context, name);
    // A null is written as False too, which gives the column a definite value.
    if (field != nullptr && (field->IsNull() || field->AsBoolean())) field->SetAsBoolean(false);
}

// The colour of a foreign-address field: the window colour while it may be
// typed in, the button face while it is disabled.
void GeneralColorField(QWidget& field, bool enabled) {
    // The colour is taken from the application's palette and not from the field's own. The field's
    // Base may already have been replaced by the button colour, and reading it back would keep the
    // field grey after it is enabled.
    const QPalette standard = QApplication::palette(&field);
    // Working on a copy of the field's palette leaves its other colours as they are.
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, standard.color(enabled ? QPalette::Base : QPalette::Button));
    field.setPalette(palette);
}

// The country code list shows the code in the box and the code with the
// country's name in its open list.
class CountryListDelegate final : public QStyledItemDelegate {
public:
    // Keeps a reference to the data source, which must outlive the delegate. Until ReadNames has
    // run the map is empty and the list shows bare codes.
    CountryListDelegate(platform::TDataSource& countries, QObject* parent)
        : QStyledItemDelegate(parent), countries_(countries) {}

    // Reads the names of the countries again (when the list opens).
    void ReadNames() {
        // Emptied before the checks, so if the list cannot be read the user sees bare codes and no
        // names left from an earlier opening.
        names_.clear();
        platform::TDataSet* list = countries_.DataSet();
        // The list is walked only while it is open and browsing, so a record that is being edited
        // or inserted is not left by the loop below.
        if (list == nullptr || !list->Active() || list->State() != platform::dsBrowse) return;
        const platform::TField* code = list->FindField("Code");
        const platform::TField* name = list->FindField("Country");
        if (code == nullptr || name == nullptr) return;
        // The loop moves the data set's own cursor. Controls bound to it are switched off
        // meanwhile, so they do not follow every record.
        list->DisableControls();
        const platform::TBookmark place = list->GetBookmark();
        try {
            // Reads every record into the map. If a code occurs twice, the name from the later
            // record stays.
            for (list->First(); !list->Eof(); list->Next()) names_[code->AsString()] = name->AsString();
            // Returns to the record that was current before the walk; an empty bookmark marks no
            // place to return to.
            if (!place.empty()) list->GotoBookmark(place);
        } catch (...) {
            // DisableControls must be matched on this path as well, or the bound controls would
            // stay frozen after the error. The exception then goes on to the caller.
            list->EnableControls();
            throw;
        }
        list->EnableControls();
    }

    // Changes only what is painted, not the value of the item. With a map entry "CA" for "Canada"
    // the row reads "CA  Canada"; a code without an entry is shown as it is.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        const QString code = QStyledItemDelegate::displayText(value, locale);
        const auto found = names_.find(platform::ui::FromQString(code));
        return found == names_.end() ? code : code + QStringLiteral("  ") + platform::ui::ToQString(found->second);
    }

private:
    platform::TDataSource& countries_;
    // Country names by code. The lookup needs an exact match, including case.
    std::map<std::string, std::string> names_;
};

// A lookup box that stores and shows the short code but helps the user choose by name. The names
// come from the delegate and are read afresh each time the list opens.
class CountryCodeBox final : public platform::ui::TDBLookupComboBox {
public:
    CountryCodeBox(platform::TDataSource& countries, QWidget* parent)
        : TDBLookupComboBox(parent), delegate_(new CountryListDelegate(countries, this)) {
        // The delegate is set on the view of the open list, so the names appear there while the
        // closed box keeps the code. The box is the delegate's parent, and Qt deletes the one with
        // the other.
        view()->setItemDelegate(delegate_);
        // The box itself is made only 64 wide on the page, too narrow for a code and a name, so
        // the open list gets a width of its own.
        view()->setMinimumWidth(260);
    }

    void showPopup() override {
        // The names must be read before the base class opens the list, or the first opening would
        // show codes alone.
        delegate_->ReadNames();
        TDBLookupComboBox::showPopup();
    }

private:
    CountryListDelegate* delegate_;
};

QGroupBox* BuildNameGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    const bool capitalize = support.Context().Program.PrefCapitalizeFirst;
    auto* group = new QGroupBox(QStringLiteral(" Filer's &Name "), &page);
    group->setObjectName(QStringLiteral("gbName"));
    pages.gbName = group;
    pages.edName1 = MakeEdit(*group, support, "Name1", "edName1");
    Hint(*pages.edName1, "Name line 1|");
    SetCapitalizeFirst(*pages.edName1, capitalize);
    pages.edName2 = MakeEdit(*group, support, "Name2", "edName2");
    Hint(*pages.edName2, "Name line 2~(or transfer agent)|");
    SetCapitalizeFirst(*pages.edName2, capitalize);
    pages.cbTransferAgent =
        MakeCheckBox(*group, support, "&Transfer Agent (line 2 above)", "TransferAgent", "cbTransferAgent");
    // The name control is typed in capitals and stays narrow; it shares its row with its caption
    // and an empty column.
    pages.edNameControl = MakeEdit(*group, support, "NameControl", "edNameControl");
    SetUpperCase(*pages.edNameControl);
    pages.edNameControl->setFixedWidth(60);
    QLabel* nameControl = MakeFieldLabel(*group, support, "Name Control:", *pages.edNameControl, "lbNameControl");

    auto* grid = new QGridLayout(group);
    // The grid has three columns. The names and the box span all of them, while the name control
    // uses the first two and column 2 takes the rest of the width.
    grid->addWidget(pages.edName1, 0, 0, 1, 3);
    grid->addWidget(pages.edName2, 1, 0, 1, 3);
    grid->addWidget(pages.cbTransferAgent, 2, 0, 1, 3);
    grid->addWidget(nameControl, 3, 0);
    grid->addWidget(pages.edNameControl, 3, 1);
    grid->setColumnStretch(2, 1);
    return group;
}

QGroupBox* BuildIdentificationGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    auto* group = new QGroupBox(QStringLiteral(" &Identification "), &page);
    group->setObjectName(QStringLiteral("gbIdentification"));
    pages.edTIN = MakeEdit(*group, support, "TIN", "edTIN");
    // The TIN is entered as bare digits, which is why the hint asks for it without dashes.
    SetNineDigits(*pages.edTIN);
    Hint(*pages.edTIN, "Enter as 9 digits~(no dashes)|");
    pages.edTIN->setFixedWidth(90);
    pages.lbTIN = MakeFieldLabel(*group, support, "Taxpayer ID", *pages.edTIN, "lbTIN");
    // The type is a list and not an edit, so it is bound by hand with its items, data source and
    // column instead of through MakeEdit.
    pages.cbTINType = new platform::ui::TDBComboBox(group);
    pages.cbTINType->setObjectName(QStringLiteral("cbTINType"));
    pages.cbTINType->SetItems(kGeneralTinTypes);
    pages.cbTINType->SetDataSource(&support.Context().DataModule.ClientDS());
    pages.cbTINType->SetDataField("TINType");
    QLabel* tinType = MakeFieldLabel(*group, support, "TIN Type", *pages.cbTINType, "lbTINType");
    pages.edRTN = MakeEdit(*group, support, "RTN", "edRTN");
    SetUpperCase(*pages.edRTN);
    Hint(*pages.edRTN, "Optional Routing and Transit Number~to be printed only on Form 1099-INT|");
    QLabel* rtn = MakeFieldLabel(*group, support, "Routing && Transit", *pages.edRTN, "lbRTN");
    pages.edOfficeCode = MakeEdit(*group, support, "OfficeCode", "edOfficeCode");
    SetUpperCase(*pages.edOfficeCode);
    pages.edOfficeCode->setFixedWidth(60);
    QLabel* office = MakeFieldLabel(*group, support, "Office", *pages.edOfficeCode, "lbOfficeCode");
    // The three roles are separate Boolean columns and ordinary check boxes here. That one
    // excludes the others is the work of WireFilerRoles.
    pages.cbPSE = MakeCheckBox(*group, support, "PSE", "T99KPSE", "cbPSE");
    pages.cbEPF = MakeCheckBox(*group, support, "EPF", "T99KEPF", "cbEPF");
    pages.cbTPP = MakeCheckBox(*group, support, "TPP", "T99KTPP", "cbTPP");

    auto* grid = new QGridLayout(group);
    grid->addWidget(pages.lbTIN, 0, 0);
    grid->addWidget(pages.edTIN, 0, 1);
    grid->addWidget(tinType, 0, 2, Qt::AlignRight);
    grid->addWidget(pages.cbTINType, 0, 3);
    grid->addWidget(rtn, 1, 0);
    // Spans the three columns that the TIN, the type's caption and the type take up in the row
    // above.
    grid->addWidget(pages.edRTN, 1, 1, 1, 3);
    grid->addWidget(office, 2, 0);
    grid->addWidget(pages.edOfficeCode, 2, 1);
    // The roles sit in a row layout of their own, so their widths do not follow the grid's
    // columns; the stretch keeps them on the left.
    auto* roles = new QHBoxLayout;
    roles->addWidget(pages.cbPSE);
    roles->addWidget(pages.cbEPF);
    roles->addWidget(pages.cbTPP);
    roles->addStretch(1);
    grid->addLayout(roles, 3, 0, 1, 4);
    return group;
}

QGroupBox* BuildIndicatorsGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    auto* group = new QGroupBox(QStringLiteral(" Indi&cators "), &page);
    group->setObjectName(QStringLiteral("gbIndicators"));
    pages.cbCFSP = MakeCheckBox(*group, support, "Combined Fed/State Filer", "CFSP", "cbCFSP");
    pages.cbFinalReturn = MakeCheckBox(*group, support, "Final Return", "FinalReturn", "cbFinalReturn");
    pages.cbCorrectedReturns =
        MakeCheckBox(*group, support, "Corrected Returns Only", "CorrectedReturns", "cbCorrectedReturns");
    Hint(*pages.cbCorrectedReturns, "Indicates a Correction Client|");
    pages.cbTermBusiness = MakeCheckBox(*group, support, "Terminating Business", "MMREFTermBusiness", "cbTermBusiness");
    Hint(*pages.cbTermBusiness, "Indicates if this filer has terminated business in " + GeneralHintYear() + "|");
    // This box drives the whole address layout through its column, and ApplyForeignLayout reads
    // the box itself when there is no field to ask.
    pages.cbForeign = MakeCheckBox(*group, support, "Foreign Address", "Foreign", "cbForeign");
    pages.cbInActive = MakeCheckBox(*group, support, "Filer Is Not Active", "InActive", "cbInActive");
    Hint(*pages.cbInActive, "Indicates if this filer is inactive for reporting year " + GeneralHintYear() + "|");

    auto* column = new QVBoxLayout(group);
    // Listed from top to bottom as they appear on the page; the order of this list alone decides
    // the layout.
    for (QWidget* box : {static_cast<QWidget*>(pages.cbCFSP), static_cast<QWidget*>(pages.cbFinalReturn),
                         static_cast<QWidget*>(pages.cbCorrectedReturns), static_cast<QWidget*>(pages.cbTermBusiness),
                         static_cast<QWidget*>(pages.cbForeign), static_cast<QWidget*>(pages.cbInActive)})
        column->addWidget(box);
    column->addStretch(1);
    return group;
}

// Builds the domestic and the foreign fields side by side in one group. Which of them are visible
// or enabled is settled later by ApplyForeignLayout, so nothing here depends on the current
// record.
QGroupBox* BuildAddressGroup(QWidget& page, FilerPages& pages, PageSupport& support) {
    const bool capitalize = support.Context().Program.PrefCapitalizeFirst;
    auto* group = new QGroupBox(QStringLiteral(" Filer's A&ddress "), &page);
    group->setObjectName(QStringLiteral("gbAddress"));
    pages.edStreet1 = MakeEdit(*group, support, "Street1", "edStreet1");
    Hint(*pages.edStreet1, "Filer's delivery address~(Street or P.O. Box)|");
    SetCapitalizeFirst(*pages.edStreet1, capitalize);
    pages.edStreet2 = MakeEdit(*group, support, "Street2", "edStreet2");
    Hint(*pages.edStreet2, "Filer's location address~(Suite, room number, etc.)|");
    SetCapitalizeFirst(*pages.edStreet2, capitalize);

    // The city row: a grid whose first column the foreign layout widens.
    auto* cityRow = new QWidget(group);
    // The city edit must stay a direct child of this widget: ApplyForeignLayout reaches the grid
    // through the edit's parent.
    cityRow->setObjectName(QStringLiteral("pnCityRow"));
    pages.edCity = MakeEdit(*cityRow, support, "City", "edCity");
    SetCapitalizeFirst(*pages.edCity, capitalize);
    pages.edCity->setFixedWidth(kCityEditWidth);
    pages.lbCity = MakeFieldLabel(*cityRow, support, "City", *pages.edCity, "lbCity");
    pages.lbCity->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pages.edState = MakeEdit(*cityRow, support, "State", "edState");
    pages.lbState = MakeFieldLabel(*cityRow, support, "ST", *pages.edState, "lbState");
    pages.edZip = MakeEdit(*cityRow, support, "Zip", "edZip");
    pages.lbZip = MakeFieldLabel(*cityRow, support, "Zip", *pages.edZip, "lbZip");
    pages.edZipExt = MakeEdit(*cityRow, support, "ZipExt", "edZipExt");
    pages.lbZipExt = MakeFieldLabel(*cityRow, support, "Ext.", *pages.edZipExt, "lbZipExt");
    // These three hold short codes, so they take capitals and pass the focus on by themselves.
    for (platform::ui::TDBEdit* edit : {pages.edState, pages.edZip, pages.edZipExt}) {
        SetUpperCase(*edit);
        SetAutoAdvance(*edit);
    }
    pages.edState->setFixedWidth(36);
    pages.edZip->setFixedWidth(56);
    pages.edZipExt->setFixedWidth(48);
    auto* city = new QGridLayout(cityRow);
    city->setContentsMargins(0, 0, 0, 0);
    city->setVerticalSpacing(1);
    // Pairs of edit and caption in column order, so that the loop can place both with one index.
    const std::array<std::pair<QWidget*, QLabel*>, 4> cells = {{{pages.edCity, pages.lbCity},
                                                                {pages.edState, pages.lbState},
                                                                {pages.edZip, pages.lbZip},
                                                                {pages.edZipExt, pages.lbZipExt}}};
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
        // The caption goes beneath its edit, centred, and so stays with it when a column changes
        // its width.
        city->addWidget(cells[static_cast<size_t>(column)].first, 0, column);
        city->addWidget(cells[static_cast<size_t>(column)].second, 1, column, Qt::AlignHCenter | Qt::AlignTop);
    }
    // The empty fifth column takes the spare width of a domestic address and keeps the four edits
    // on the left.
    city->setColumnStretch(4, 1);

    // The foreign state, postal code and country code.
    auto* foreignRow = new QWidget(group);
    // This row stays visible for domestic addresses too. Its fields are then disabled and greyed,
    // unlike the state and ZIP, which are hidden.
    foreignRow->setObjectName(QStringLiteral("pnForeignRow"));
    pages.edForeignState = MakeEdit(*foreignRow, support, "MMREFForeignState", "edForeignState");
    pages.lbForeignState =
        MakeFieldLabel(*foreignRow, support, "Foreign State or Province", *pages.edForeignState, "lbForeignState");
    pages.edPostalCode = MakeEdit(*foreignRow, support, "MMREFPostalCode", "edPostalCode");
    SetUpperCase(*pages.edPostalCode);
    pages.edPostalCode->setFixedWidth(110);
    pages.lbPostalCode = MakeFieldLabel(*foreignRow, support, "Postal Code", *pages.edPostalCode, "lbPostalCode");
    // The country source is passed to the box for its delegate, which reads the names, and again
    // below as the list source, which supplies the codes.
    auto* country = new CountryCodeBox(support.CountrySource(), foreignRow);
    country->setObjectName(QStringLiteral("lcCountryCode"));
    country->SetListSource(&support.CountrySource());
    // The key and the shown field are both the code, so the text in the box is the same value that
    // goes into MMREFCountryCode.
    country->SetKeyField("Code");
    country->SetListField("Code");
    country->SetDataSource(&support.Context().DataModule.ClientDS());
    country->SetDataField("MMREFCountryCode");
    country->setFixedWidth(64);
    // Kept in `pages` through the base class pointer, which is all that the later code needs.
    pages.lcCountryCode = country;
    pages.lbCountryCode = MakeFieldLabel(*foreignRow, support, "CC", *pages.lcCountryCode, "lbCountryCode");
    auto* foreign = new QGridLayout(foreignRow);
    foreign->setContentsMargins(0, 0, 0, 0);
    foreign->setVerticalSpacing(1);
    foreign->addWidget(pages.edForeignState, 0, 0);
    foreign->addWidget(pages.lbForeignState, 1, 0, Qt::AlignHCenter | Qt::AlignTop);
    foreign->addWidget(pages.edPostalCode, 0, 1);
    foreign->addWidget(pages.lbPostalCode, 1, 1, Qt::AlignHCenter | Qt::AlignTop);
    foreign->addWidget(pages.lcCountryCode, 0, 2);
    foreign->addWidget(pages.lbCountryCode, 1, 2, Qt::AlignHCenter | Qt::AlignTop);
    // The state or province takes the spare width; the postal code and the country code have fixed
    // widths.
    foreign->setColumnStretch(0, 1);

    auto* column = new QVBoxLayout(group);
    column->addWidget(pages.edStreet1);
    column->addWidget(pages.edStreet2);
    column->addWidget(cityRow);
    column->addWidget(foreignRow);
    column->addStretch(1);
    return group;
}

// The transfer-agent box follows Name2; leaving an edit of the name or
// address with Name2 blank clears the flag.
void WireTransferAgent(FilerPages& pages, PageSupport& support) {
    // Held as a plain widget, yet it must be a line edit, since GeneralBlank casts it to one.
    QWidget* name2 = pages.edName2;
    QWidget* agent = pages.cbTransferAgent;
    const FilerPageContext& context = support.Context();
    // Only the box's enabled state follows the typing. The stored flag waits until the focus
    // leaves an edit, so the name can be emptied and retyped without losing it.
    auto follow = [name2, agent] { agent->setEnabled(!GeneralBlank(*name2)); };
    // Name2 alone decides, but leaving a street or the city runs the check as well. With Name2
    // blank and the flag still True, leaving Street1 during an edit sets it False.
    for (platform::ui::TDBEdit* edit : {pages.edName2, pages.edStreet1, pages.edStreet2, pages.edCity}) {
        QObject::connect(edit, &QLineEdit::textChanged, agent, follow);
        support.OnFocusOut(*edit, [name2, context] {
            if (GeneralBlank(*name2)) GeneralClearFlag(context, "TransferAgent");
        });
    }
    // Sets the state for the text already in the edit, as the signal reports later changes only.
    follow();
}

// "N/A" takes the TIN away; any other type gives the edit back.
void WireTinType(FilerPages& pages, PageSupport& support) {
    const FilerPageContext& context = support.Context();
    platform::ui::TDBComboBox* type = pages.cbTINType;
    platform::ui::TDBEdit* tin = pages.edTIN;
    QLabel* label = pages.lbTIN;
    // Going from "EIN" to "N/A" during an edit clears the TIN and disables the edit and its
    // caption. Going on to "SSN" enables them again, but the cleared number does not come back.
    auto follow = [type, tin, label, context] {
        // Enabled first in all cases, so that only the "N/A" branch has to turn it off again.
        tin->setEnabled(true);
        if (type->Text() == kGeneralNoTin) {
            // While Client is only browsing, as when another record is shown, the edit is disabled
            // but the stored number is not touched.
            if (ClientEditing(context)) {
                platform::TField* field = ClientField(context, "TIN");
                // A TIN that is null or empty already is not cleared again, which spares the
                // record a needless change.
                if (field != nullptr && !field->IsNull() && !field->AsString().empty()) field->Clear();
            }
            tin->setEnabled(false);
        }
        // The caption takes its state from the edit, so the two look alike after either branch.
        label->setEnabled(tin->isEnabled());
    };
    QObject::connect(type, &QComboBox::currentIndexChanged, type, follow);
    // The list may already show "N/A", and no signal is sent for that, so the rule is applied once
    // at the start.
    follow();
}

// At most one 1099-K filer role: checking one clears the other two.
void WireFilerRoles(FilerPages& pages, PageSupport& support) {
    const FilerPageContext& context = support.Context();
    // Ties each box to the column it shows. The names are views of string literals, which last for
    // the whole program, so the handlers may keep copies.
    struct Role {
        platform::ui::TDBCheckBox* Box;
        std::string_view Field;
    };
    const std::array<Role, 3> roles = {{{pages.cbPSE, "T99KPSE"}, {pages.cbEPF, "T99KEPF"}, {pages.cbTPP, "T99KTPP"}}};
    for (const Role& role : roles) {
        const std::string_view checkedField = role.Field;
        // `clicked` comes from the user's action and not from setChecked, so the boxes that turn
        // off when their columns are cleared do not start this handler again.
        QObject::connect(role.Box, &QCheckBox::clicked, role.Box, [checkedField, roles, context](bool checked) {
            // Unchecking a box changes no other role, so all three may be off at once.
            if (!checked || !ClientEditing(context)) return;
            // With PSE set, checking EPF writes False to T99KPSE and leaves T99KTPP alone if it is
            // False already. The clicked role's own column is skipped, because the bound check box
            // looks after it.
            for (const Role& other : roles)
                if (other.Field != checkedField) GeneralClearFlag(context, other.Field);
        });
    }
}

} // namespace

// The four groups are built first and connected afterwards, since the wiring uses the pointers the
// builders store in `pages`. The data then moves through the bound widgets, and the handlers add
// the rules that join one field to another.
void BuildGeneralPage(QWidget& page, FilerPages& pages, PageSupport& support) {
    QGroupBox* name = BuildNameGroup(page, pages, support);
    QGroupBox* identification = BuildIdentificationGroup(page, pages, support);
    QGroupBox* indicators = BuildIndicatorsGroup(page, pages, support);
    QGroupBox* address = BuildAddressGroup(page, pages, support);

    // Two by two: name and identification above, address and indicators below.
    auto* grid = new QGridLayout(&page);
    grid->addWidget(name, 0, 0);
    grid->addWidget(identification, 0, 1);
    grid->addWidget(address, 1, 0);
    grid->addWidget(indicators, 1, 1);
    // The left column gets three parts of the spare width and the right column two, because the
    // name and address edits gain most from room.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    // Row 2 is empty and takes the spare height, so the groups do not spread out in a tall window.
    grid->setRowStretch(2, 1);

    WireTransferAgent(pages, support);
    WireTinType(pages, support);
    WireFilerRoles(pages, support);
    // The handler keeps the pointer, so `pages` must outlive the data set's notifications to it.
    FilerPages* all = &pages;
    const FilerPageContext& context = support.Context();
    support.OnFieldChange(context.DataModule.ClientDS(), "Foreign", [all, context] { ApplyForeignLayout(*all, context); });
}

} // namespace filer_pages

void ApplyForeignLayout(FilerPages& pages, const FilerPageContext& context) {
    using namespace filer_pages;
    // The column itself when Client is open: the check box may not have
    // shown a change yet while the data set tells its listeners.
    const platform::TField* flag = ClientField(context, "Foreign");
    // A null column counts as a domestic address. The check box is asked only when no field is
    // found.
    const bool foreign = flag != nullptr ? !flag->IsNull() && flag->AsBoolean() : pages.cbForeign->isChecked();
    // The list mixes edits and labels, so each is cast to their common base to give the loop one
    // type. Hiding them does not clear the state or ZIP columns.
    for (QWidget* widget : {static_cast<QWidget*>(pages.edState), static_cast<QWidget*>(pages.lbState),
                            static_cast<QWidget*>(pages.edZip), static_cast<QWidget*>(pages.lbZip),
                            static_cast<QWidget*>(pages.edZipExt), static_cast<QWidget*>(pages.lbZipExt)})
        widget->setVisible(!foreign);
    // Null if the row's layout is not a grid; the stretches are then skipped and everything else
    // is still applied.
    auto* grid = qobject_cast<QGridLayout*>(pages.edCity->parentWidget()->layout());
    if (foreign) {
        // As wide as the Street1 edit: the whole row, once the state and ZIP
        // columns are gone.
        pages.edCity->setMinimumWidth(0);
        // Both limits have to be lifted, because setFixedWidth had set the minimum as well as the
        // maximum.
        pages.edCity->setMaximumWidth(QWIDGETSIZE_MAX);
        if (grid != nullptr) {
            // Moves the stretch from the empty column to the city's, so the edit fills the row.
            grid->setColumnStretch(0, 1);
            grid->setColumnStretch(4, 0);
        }
        // The same edit shows Street3 for a foreign address and City for a domestic one. The two
        // columns are separate: text typed into one is not carried over to the other. The test
        // skips a binding that is already right.
        if (pages.edCity->DataField() != "Street3") pages.edCity->SetDataField("Street3");
        Hint(*pages.edCity, "");
        SetCapitalizeFirst(*pages.edCity, context.Program.PrefCapitalizeFirst);
        pages.lbCity->setText(QStringLiteral("(Enter a municipality or city above)"));
    } else {
        // Sets the minimum and the maximum together, which undoes both foreign limits in one call.
        pages.edCity->setFixedWidth(kCityEditWidth);
        if (grid != nullptr) {
            grid->setColumnStretch(0, 0);
            grid->setColumnStretch(4, 1);
        }
        // Back to the domestic column; whatever was entered as Street3 stays in its own column.
        if (pages.edCity->DataField() != "City") pages.edCity->SetDataField("City");
        pages.lbCity->setText(QStringLiteral("City"));
    }
    pages.lbCity->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The foreign fields work the opposite way to the state and ZIP. With Foreign null or False
    // they are disabled and take the button colour; with True they are enabled and take the colour
    // of an ordinary edit.
    for (QWidget* field : {static_cast<QWidget*>(pages.edForeignState), static_cast<QWidget*>(pages.edPostalCode),
                           static_cast<QWidget*>(pages.lcCountryCode)}) {
        field->setEnabled(foreign);
        // Called on every pass and not only for disabling, since the replaced colour stays in the
        // field's palette until it is set back.
        GeneralColorField(*field, foreign);
    }
    // The captions are disabled along with their fields but keep their own palettes.
    for (QLabel* label : {pages.lbForeignState, pages.lbPostalCode, pages.lbCountryCode}) label->setEnabled(foreign);
}

} // namespace clients
