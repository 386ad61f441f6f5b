// The form windows as the main window knows them: one row per form that
// has a window (its form-type number, which the window keeps in its "Tag"
// property, its menu caption, handler and class names and the client's
// password column), in the order of the Forms menu; and FormWindowFactory,
// through which the main window makes them. The program hands the main
// window a factory when it is made, so that the shell includes no form
// library; until a form's own window exists the factory makes a stand-in.
//
// Constant data, any thread; the factory on the user-interface thread.
#pragma once

#include "efile/existing_filers_dialog.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace datamodel {
struct BulkTinResponseFile;
} // namespace datamodel

namespace shell {

struct FormWindowInfo {
    // The form-type number: the row of the form registry, and the window's
    // "Tag".
    int32_t FormIndex;
    // The caption of the Forms menu item and of the "Open a Form" pop-up
    // item (the registry's form name, except "W-2C").
    std::string_view MenuCaption;
    // The object name of both menu items.
    std::string_view Handler;
    std::string_view ClassName;
    // The column of table Client that holds the client's password for the
    // form; a second one is asked after it (the W-2c also needs the W-2
    // password), with the form index it belongs to.
    std::string_view PasswordColumn;
    std::string_view SecondPasswordColumn = {};
    int32_t SecondFormIndex = -1;
};

// The 32 form windows, in menu order.
inline constexpr std::array<FormWindowInfo, 32> kFormWindows = {{
    {32, "1095-B", "muMainForms1095BClick", "Tql1095B", "Password5BM"},
    {33, "1095-C", "muMainForms1095CClick", "Tql1095C", "Password5CM"},
    {17, "1098", "muMainForms1098Click", "TqlT98", "Password3"},
    {18, "1098-C", "muMainForms1098CClick", "TqlT98C", "PasswordX"},
    {19, "1098-E", "muMainForms1098EClick", "TqlT98E", "Password2"},
    {20, "1098-F", "muMainForms1098FClick", "TqlT98F", "PasswordFP"},
    {21, "1098-T", "muMainForms1098TClick", "TqlT98T", "Password8"},
    {7, "1099-A", "muMainForms1099AClick", "TqlA", "Password4"},
    {8, "1099-B", "muMainForms1099BClick", "TqlB", "PasswordB"},
    {9, "1099-C", "muMainForms1099CClick", "TqlC", "Password5"},
    {10, "1099-CAP", "muMainForms1099CAPClick", "TqlCAP", "PasswordP"},
    {2, "1099-DIV", "muMainForms1099DIVClick", "TqlDIVI", "Password1"},
    {11, "1099-G", "muMainForms1099GClick", "TqlG", "PasswordF"},
    {3, "1099-INT", "muMainForms1099INTClick", "TqlINT", "Password6"},
    {4, "1099-K", "muMainForms1099KClick", "TqlK", "PasswordMC"},
    {15, "1099-LTC", "muMainForms1099LTCClick", "TqlLTC", "PasswordT"},
    {0, "1099-MISC", "muMainForms1099MISCClick", "TqlMISC", "PasswordA"},
    {1, "1099-NEC", "muMainForms1099NECClick", "TqlNEC", "PasswordNE"},
    {5, "1099-OID", "muMainForms1099OIDClick", "TqlOID", "PasswordD"},
    {6, "1099-PATR", "muMainForms1099PATRClick", "TqlPATR", "Password7"},
    {12, "1099-Q", "muMainForms1099QClick", "TqlQ", "PasswordQ"},
    {13, "1099-R", "muMainForms1099RClick", "TqlR", "Password9"},
    {14, "1099-S", "muMainForms1099SClick", "TqlS", "PasswordS"},
    {16, "1099-SA", "muMainForms1099SAClick", "TqlMSA", "PasswordM"},
    {22, "3921", "muMainForms3921Click", "Tql3921", "PasswordN"},
    {23, "3922", "muMainForms3922Click", "Tql3922", "PasswordZ"},
    {24, "5498", "muMainForms5498Click", "Tql5498", "PasswordL"},
    {25, "5498-ESA", "muMainForms5498ESAClick", "Tql5498ESA", "PasswordV"},
    {26, "5498-SA", "muMainForms5498SAClick", "Tql5498MSA", "PasswordK"},
    {27, "W-2", "muMainFormsW2Click", "TqlW2", "PasswordW2"},
    {28, "W-2C", "muMainFormsW2CClick", "TqlW2C", "PasswordW2C", "PasswordW2", 27},
    {29, "W-2G", "muMainFormsW2GClick", "TqlW2G", "PasswordW"},
}};

// The row of form `formIndex`; nullptr for a form without a window (30 W3,
// 31 1096) or an unknown number.
const FormWindowInfo* FormWindowByIndex(int32_t formIndex) noexcept;

// How many form windows may be open at once.
inline constexpr int32_t kMaxOpenFormWindows = 5;

// The ACA filing mode of this build: "P" (production) or "T" (test); while
// it is "T" the two 1095 windows do not open.
inline constexpr std::string_view kAcaFilingMode = "P";
inline constexpr std::string_view kAcaTestModeMessage =
    "Quillory's 1094/1095 ACA Add-on is in TEST mode with IRS!\r\n\n"
    "This will be updated with the release of the next Service Pack.\r\n"
    "See \"About Quillory (Check for Updates)\" on the 'Help' menu";

// What the main window's Prepare Transmittal commands hand the e-file
// viewer: the printer of the printing preference, the current folder and
// the kind of file (0 IRS FIRE, 1 SSA EFW2, 2 SSA EFW2C).
struct TransmittalViewerRequest {
    std::string PrinterName;
    std::string StartFolder;
    int32_t Kind = 0;
};

// Makes the form windows. The main window puts what it makes into an MDI
// sub-window, sets its "Tag" property to the form index and shows it; the
// window lives until the user closes it.
class FormWindowFactory {
public:
    virtual ~FormWindowFactory() = default;
    // The window of `form` for the active client; may raise, and then
    // nothing is opened.
    virtual std::unique_ptr<QWidget> MakeFormWindow(const FormWindowInfo& form) = 0;
    // The window of the electronic-file writers that lists the filers of
    // an existing file, for one showing (efile::ExistingFilersDialog);
    // nullptr when the program has none.
    virtual std::unique_ptr<efile::ExistingFilersDialog> MakeExistingFilersDialog() { return nullptr; }
    // Makes the e-file viewer of request.Kind over `owner` and runs its
    // Open; answers the viewer (a top-level window that frees itself when
    // it closes), or nullptr when no file was opened or the program has no
    // viewer.
    virtual QWidget* OpenTransmittalViewer(QWidget& owner, const TransmittalViewerRequest& request) {
        (void)owner;
        (void)request;
        return nullptr;
    }
    // The client picker of the Pennsylvania REV-1667 reconciliation (a
    // dialog the main window shows modally and frees); nullptr when the
    // program has none.
    virtual std::unique_ptr<QDialog> MakeRev1667Start() { return nullptr; }

    // ---- Bulk TIN matching responses.
    // The response window over `response` (opened and checked), loaded and
    // ready to show modally; nullptr when the program has none. Loading
    // errors pass on.
    virtual std::unique_ptr<QDialog> MakeBulkTinReport(const datamodel::BulkTinResponseFile& response) {
        (void)response;
        return nullptr;
    }
    // The form name of form window `window` when its return is being
    // edited or inserted; empty otherwise.
    virtual std::string FormWindowPendingEdit(QWidget& window) {
        (void)window;
        return {};
    }
};

} // namespace shell
