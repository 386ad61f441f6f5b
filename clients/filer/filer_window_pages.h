// The controls of the filer edit window (TqlClient): its top panel, its
// column of buttons and its ten pages, built in one place and bound to the
// data module's Client, Csid, ALEGroup, States and Country data sources.
// FilerPages holds every control the window's logic reaches; the window
// owns the widgets through Qt's parent chain.
//
// The page builder also wires the page-local behaviour that needs nothing
// but the controls and the Client data set: the foreign-address layouts,
// the transfer-agent boxes, the TIN type, the 1099-K roles, the agent
// group, the W-3 contact copy, "Print contact after telephone", label
// clicks and the auto-advance of full state and ZIP edits.
//
// Qt's user-interface thread only.
#pragma once

#include <cstdint>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
class TQLDM;
} // namespace datamodel

namespace platform {
class TDataSource;
} // namespace platform

namespace platform::ui {
class TDBCheckBox;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TDBLookupComboBox;
class TDBMemo;
class TDBRadioGroup;
} // namespace platform::ui

namespace clients {

// The pages in their order on the page control; the number is the page's
// index there.
enum class FilerPage : int32_t {
    General = 0,
    Corporate,
    Contacts,
    StateID,
    W2Setup,
    Setup1098,
    Instructions1098T,
    Customize,
    ALEGroup,
    DGE,
};
inline constexpr int32_t kFilerPageCount = 10;

// The help context of each page, in FilerPage order.
inline constexpr int32_t kFilerPageHelp[kFilerPageCount] = {1400, 1410, 1420, 1430, 1440,
                                                            1450, 1960, 2320, 4010, 4100};

struct FilerPages {
    // ---- Top panel.
    platform::ui::TDBEdit* edId = nullptr;      // Id: upper case, letters and digits
    platform::ui::TDBEdit* edTaxYear = nullptr; // TaxYear: 1900..2024
    QLabel* lbName1Display = nullptr;                // Name1, hidden on the General page

    // ---- Right-hand column.
    QPushButton* bOK = nullptr;
    QPushButton* bCancel = nullptr; // "Cancel", or "Close" while Client browses
    QPushButton* bApply = nullptr;
    QPushButton* bHelp = nullptr;
    QPushButton* bNotes = nullptr;    // "Client notes...|"
    QPushButton* bPassword = nullptr; // the master password
    QPushButton* bPriorPage = nullptr;
    QPushButton* bNextPage = nullptr;
    QLabel* imgMode = nullptr;                      // the mode icon
    platform::ui::TDBEdit* edSourceId = nullptr; // SourceId, read-only, grey

    // ---- The page control and its pages (in FilerPage order).
    QTabWidget* pcClient = nullptr;
    QWidget* pages[kFilerPageCount] = {};

    // ---- General.
    QGroupBox* gbName = nullptr;
    platform::ui::TDBEdit* edName1 = nullptr;
    platform::ui::TDBEdit* edName2 = nullptr;
    platform::ui::TDBCheckBox* cbTransferAgent = nullptr;
    platform::ui::TDBEdit* edNameControl = nullptr;
    QLabel* lbTIN = nullptr; // "Taxpayer ID", follows the TIN edit's enabled state
    platform::ui::TDBEdit* edTIN = nullptr;
    platform::ui::TDBComboBox* cbTINType = nullptr; // "SSN", "EIN", "N/A"
    platform::ui::TDBEdit* edRTN = nullptr;
    platform::ui::TDBEdit* edOfficeCode = nullptr;
    platform::ui::TDBCheckBox* cbPSE = nullptr;
    platform::ui::TDBCheckBox* cbEPF = nullptr;
    platform::ui::TDBCheckBox* cbTPP = nullptr;
    platform::ui::TDBCheckBox* cbCFSP = nullptr;
    platform::ui::TDBCheckBox* cbFinalReturn = nullptr;
    platform::ui::TDBCheckBox* cbCorrectedReturns = nullptr;
    platform::ui::TDBCheckBox* cbTermBusiness = nullptr; // MMREFTermBusiness
    platform::ui::TDBCheckBox* cbForeign = nullptr;
    platform::ui::TDBCheckBox* cbInActive = nullptr;
    platform::ui::TDBEdit* edStreet1 = nullptr;
    platform::ui::TDBEdit* edStreet2 = nullptr;
    platform::ui::TDBEdit* edCity = nullptr; // City, or Street3 with a foreign address
    QLabel* lbCity = nullptr;
    QLabel* lbState = nullptr;
    platform::ui::TDBEdit* edState = nullptr;
    QLabel* lbZip = nullptr;
    platform::ui::TDBEdit* edZip = nullptr;
    QLabel* lbZipExt = nullptr;
    platform::ui::TDBEdit* edZipExt = nullptr;
    QLabel* lbForeignState = nullptr;
    platform::ui::TDBEdit* edForeignState = nullptr; // MMREFForeignState
    QLabel* lbPostalCode = nullptr;
    platform::ui::TDBEdit* edPostalCode = nullptr; // MMREFPostalCode
    QLabel* lbCountryCode = nullptr;
    platform::ui::TDBLookupComboBox* lcCountryCode = nullptr; // MMREFCountryCode over Country

    // ---- Corporate.
    QLabel* lbCorporateTIN = nullptr; // the filer's TIN in display form
    platform::ui::TDBEdit* edCorporateName1 = nullptr;
    platform::ui::TDBEdit* edCorporateName2 = nullptr;
    platform::ui::TDBCheckBox* cbCorporateTransferAgent = nullptr;
    platform::ui::TDBEdit* edCorporateStreet1 = nullptr;
    platform::ui::TDBEdit* edCorporateStreet2 = nullptr;
    platform::ui::TDBEdit* edCorporateCity = nullptr; // CorporateCity, or CorporateStreet3
    QLabel* lbCorporateCity = nullptr;
    QLabel* lbCorporateState = nullptr;
    platform::ui::TDBEdit* edCorporateState = nullptr;
    QLabel* lbCorporateZip = nullptr;
    platform::ui::TDBEdit* edCorporateZip = nullptr;
    QLabel* lbCorporateZipExt = nullptr;
    platform::ui::TDBEdit* edCorporateZipExt = nullptr;
    platform::ui::TDBCheckBox* cbCorporateForeign = nullptr;
    platform::ui::TDBCheckBox* cbCorporateApplies = nullptr; // "Report to IRS"

    // ---- Contacts.
    platform::ui::TDBEdit* edTelephoneForQuestions = nullptr;
    platform::ui::TDBEdit* edContactForQuestions = nullptr;
    platform::ui::TDBCheckBox* cbPrintContact = nullptr;
    platform::ui::TDBCheckBox* cbPrintTelephone = nullptr;
    QGroupBox* gbW3Contact = nullptr;
    platform::ui::TDBEdit* edTelephone = nullptr;
    platform::ui::TDBEdit* edContact = nullptr;
    QPushButton* bCopyContact = nullptr; // "&Copy"
    platform::ui::TDBEdit* edFax = nullptr;
    platform::ui::TDBEdit* edEMail = nullptr;
    platform::ui::TDBEdit* edPSEPhone = nullptr; // T99KPSEPhone
    platform::ui::TDBEdit* edPSEName = nullptr;  // T99KPSEName
    platform::ui::TDBEdit* edACAFirstName = nullptr;
    platform::ui::TDBEdit* edACAMiddleInitial = nullptr;
    platform::ui::TDBEdit* edACALastName = nullptr;
    platform::ui::TDBEdit* edACASuffix = nullptr;
    platform::ui::TDBEdit* edACATelephone = nullptr;

    // ---- State ID, Customize and ALE Group: placeholders whose controls
    // come with their own work; the pages exist and keep their captions.

    // ---- W-2 Setup.
    platform::ui::TDBCheckBox* cbComputeFICA = nullptr;
    platform::ui::TDBEdit* edEstablishmentNumber = nullptr;
    platform::ui::TDBEdit* edOtherEIN = nullptr; // W3OtherEIN
    platform::ui::TDBCheckBox* cbSetControl = nullptr;
    platform::ui::TDBCheckBox* cbSuppressFullName = nullptr;
    platform::ui::TDBRadioGroup* rgTypeOfEmployer = nullptr; // W2TypeOfEmployer
    platform::ui::TDBRadioGroup* rgTaxCode = nullptr;        // MMREFTaxCode
    platform::ui::TDBCheckBox* cbSickPayPayer = nullptr;
    platform::ui::TDBCheckBox* cbSickPayWH = nullptr;
    platform::ui::TDBRadioGroup* rgAgentIndicator = nullptr; // MMREFAgentIndicator
    QGroupBox* gbAgentEIN = nullptr; // "Agent For EIN" and "Agent's EIN"
    platform::ui::TDBEdit* edAgentForEIN = nullptr;
    platform::ui::TDBEdit* edAgentEIN = nullptr;
    platform::ui::TDBRadioGroup* rgKindOfEmployer = nullptr; // W2KindOfEmployer

    // ---- 1098 Setup.
    platform::ui::TDBEdit* edT98TotalShares = nullptr;
    platform::ui::TDBEdit* edT98MortgageInterest = nullptr;
    platform::ui::TDBEdit* edT98RealEstateTaxes = nullptr;
    platform::ui::TDBEdit* edT98Amortization = nullptr;
    platform::ui::TDBEdit* edT98CapitalReserve = nullptr;
    platform::ui::TDBEdit* edT98Principal = nullptr;
    platform::ui::TDBDateEdit* dtT98OrigDate = nullptr;
    platform::ui::TDBDateEdit* dtT98AcqDate = nullptr;
    platform::ui::TDBCheckBox* cbT98SuppressApartment = nullptr;
    platform::ui::TDBCheckBox* cbT98PrintOwnership = nullptr;
    platform::ui::TDBCheckBox* cbT98PropertyIndicator = nullptr;

    // ---- 1098-T Instructions.
    platform::ui::TDBMemo* mm1098TInstructions = nullptr;

    // ---- DGE.
    platform::ui::TDBEdit* edDNameControl = nullptr;
    platform::ui::TDBEdit* edDName1 = nullptr;
    platform::ui::TDBEdit* edDName2 = nullptr;
    platform::ui::TDBEdit* edDTelephone = nullptr;
    platform::ui::TDBEdit* edDEIN = nullptr;
    platform::ui::TDBEdit* edDStreet1 = nullptr;
    platform::ui::TDBEdit* edDStreet2 = nullptr;
    platform::ui::TDBEdit* edDCity = nullptr;
    platform::ui::TDBEdit* edDState = nullptr;
    platform::ui::TDBEdit* edDZip = nullptr;
    platform::ui::TDBEdit* edDZipExt = nullptr;
    platform::ui::TDBEdit* edDFirstName = nullptr;
    platform::ui::TDBEdit* edDMiddleInitial = nullptr;
    platform::ui::TDBEdit* edDLastName = nullptr;
    platform::ui::TDBEdit* edDSuffix = nullptr;
};

// What the page builder needs besides the window.
struct FilerPageContext {
    // The Client, Country and States data sources and the Client table.
    datamodel::TQLDM& DataModule;
    // PrefCapitalizeFirst, PrefAutoMaticReturn, PrefSuppressDashes and the
    // program's alias (the tax year of the run-time hints).
    datamodel::ProgramValues& Program;
    // The main window's message pane, for the ACA contact fields' hints:
    // shown with the navy fill on entry, cleared on exit.
    datamodel::MainWindowServices& MainWindow;
};

// Builds every control into `window` (a top panel, the page control with
// its ten pages, hidden pages hidden, and the button column) and fills
// `pages`. Buttons are made but not connected: the window connects them.
void BuildFilerPages(QWidget& window, FilerPages& pages, const FilerPageContext& context);

// The "Foreign Address" layout of the General address, and the corporate
// one, as the boxes' states say; run also after a record was loaded.
void ApplyForeignLayout(FilerPages& pages, const FilerPageContext& context);
void ApplyCorporateForeignLayout(FilerPages& pages, const FilerPageContext& context);

// The filer's TIN in display form on the Corporate page.
void ShowCorporateTIN(FilerPages& pages, const FilerPageContext& context);

} // namespace clients
