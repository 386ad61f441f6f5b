// TfmXMLOptionsDlg: "XML Output Options ", the last question of an ACA AIR
// filing run before it writes its form-data file. It shows who files (the
// active client's name, taxpayer ID, ACA contact and telephone, tax year
// and id), the form and how many returns will be written; it keeps the
// destination folder in the settings store ("AIRTAXDIR" of
// "Efile\RA2024", the AIR folder when none is kept or the kept one is
// gone); it edits the jurat signer's PIN and title of the client row (the
// columns of the form's transmittal); and it asks whether the transmittal
// is signed and dated, unchecked at every show.
//
// Jurat changes are posted by OK (and by the Edit/Save button) and
// dropped by every other way out. Made once by the program start and kept
// until the program ends; the client table is positioned on the active
// client by the form window before the run. Qt's user-interface thread
// only; the main window, the data module and the services must outlive it.
#pragma once

#include "datamodel/transmittal_folders.h"
#include "formkit/efile/air_filing.h"
#include "platform/ui/services.h"

#include <QDialog>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace datamodel {
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace platform::ui {
class TDBEdit;
} // namespace platform::ui

namespace formkit {

class FormHost;


class TfmXMLOptionsDlg : public QDialog {
public:
    static constexpr std::string_view kObjectName = "fmXMLOptionsDlg";
    static constexpr std::string_view kCaption = "XML Output Options ";
    static constexpr std::string_view kFolderValue =
        datamodel::TransmittalFolderValue(datamodel::TransmittalFolderKind::Air);
    static constexpr std::string_view kSignCaption = "&Sign/Date this Transmittal";
    static constexpr std::string_view kFolderDialogTitle = "Browse for folder";
    static constexpr int kHelpContext = 4180;

    TfmXMLOptionsDlg(FormHost& mainWindow, datamodel::TQLDM& dataModule,
                     const platform::ui::Services& services, QWidget* parent = nullptr);
    ~TfmXMLOptionsDlg() override;

    // Drops a pending edit of the client row, shows the form and
    // "<count> Return(s)", and binds the jurat edits to `jurat`'s columns
    // (empty columns keep the binding).
    void SetupForForm(std::string_view formName, int returnCount, const AirJuratColumns& jurat);

    // The folder of the edit, trimmed.
    std::string Destination() const;
    void SetDestination(std::string_view folder);
    // The kept folder (or the AIR folder, made when missing) as the
    // destination / the destination kept for the next run.
    void LoadDestination();
    void SaveDestination();
    bool Signed() const;

    // ---- The buttons.
    // The folder dialog; a chosen folder is kept and shown, Cancel keeps
    // the previous one and keeps nothing.
    void edDestinationButtonClick();
    void edDestinationAltBtnClick();
    // Edit in browse state, Save (post) in edit state.
    void rzEditJuratClick();
    void bOkayClick();
    void bHelpClick();

    // Every way out but OK drops the jurat changes.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class JuratStateLink;

    void BuildControls();
    void RefreshClientTexts();
    void UpdateJuratButton();
    void CancelClientEdit();

    FormHost& mainWindow_;
    datamodel::TQLDM& dataModule_;
    datamodel::ProgramValues& program_;
    platform::ui::Services services_;
    std::string selectedFolder_;
    std::unique_ptr<JuratStateLink> juratLink_;

    struct ClientText {
        std::string_view Column;
        std::string_view Prefix;
        QLabel* Label;
    };
    std::vector<ClientText> clientTexts_;
    QLabel* rzTaxYear_ = nullptr;
    QLabel* rzClient_ = nullptr;
    QLabel* rzForm_ = nullptr;
    QLabel* rzTotalForms_ = nullptr;
    QLineEdit* edDestination_ = nullptr;
    QToolButton* edDestinationButton_ = nullptr;
    QToolButton* edDestinationAltBtn_ = nullptr;
    platform::ui::TDBEdit* edPIN_ = nullptr;
    platform::ui::TDBEdit* edTitle_ = nullptr;
    QPushButton* rzEditJurat_ = nullptr;
    QCheckBox* cbSign_ = nullptr;
    QPushButton* bOkay_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bHelp_ = nullptr;
};

} // namespace formkit
