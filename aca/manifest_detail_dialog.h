// TfmManifestDetail ("Manifest Options "): turns the current row of the
// ACA transmission log into an upload-ready pair of files. The user keeps
// the ACA transmitter's data (table ACATransmitter, one row, edited in
// place) and chooses the type of records; Create Manifest checks the
// transmitter's fields in their order, gives the form-data file its AIR
// request name, writes the manifest beside it, updates the row and says
// which two files are ready for which IRS channel. A replacement may only
// replace a rejected production original of the row's own client and tax
// year. The dialog never talks to the IRS. Qt's user-interface thread.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace datamodel {
class TQLDM;
} // namespace datamodel
namespace platform {
class Clock;
class TDataSource;
} // namespace platform
namespace platform::ui {
class Dialogs;
class TDBCheckBox;
class TDBEdit;
class TDBLookupComboBox;
} // namespace platform::ui

namespace aca {

struct ManifestDetailServices {
    datamodel::TQLDM& DataModule;
    platform::ui::Dialogs& Dialogs;
    platform::Clock& Clock;
    // The build's AIR filing mode ("P" or "T").
    std::string AcaFilingMode;
    // Puts a text on the clipboard.
    std::function<void(std::string_view text)> CopyToClipboard;
    // The main window's "ACA Program Overview (AIR)" command.
    std::function<void()> OpenAirProgramOverview;
};

class TfmManifestDetail : public QDialog {
public:
    explicit TfmManifestDetail(ManifestDetailServices services, QWidget* parent = nullptr);
    ~TfmManifestDetail() override;

    // The file of the row to be shown holds corrected returns.
    void SetCorrections(bool value) { corrections_ = value; }
    // The Counter of the row the dialog was shown for (0 = none).
    int32_t TransmissionCounter() const { return transmissionCounter_; }
    // The original receipt IDs offered for a replacement.
    std::vector<std::string> OriginalReceiptIds() const;
    // Create Manifest: every check, the files and the row. Errors reach the
    // user as boxes; the dialog closes after success.
    void CreateManifest();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrepareForRow();
    void ShowSoftwareId(std::string_view formLetter);
    void ForeignSwitch();
    void TypeOfRecordsChanged();
    void RequireEdit(platform::ui::TDBEdit& edit);
    void RunCreateManifest();
    bool TransmitterEditing() const;
    void UpdateAcceptButton();

    ManifestDetailServices services_;
    bool corrections_ = false;
    int32_t transmissionCounter_ = 0;
    std::string clientTaxYear_;

    platform::ui::TDBEdit* edName1_ = nullptr;
    platform::ui::TDBEdit* edName2_ = nullptr;
    platform::ui::TDBEdit* edEIN_ = nullptr;
    platform::ui::TDBEdit* edTCC_ = nullptr;
    platform::ui::TDBEdit* edACAFirstName_ = nullptr;
    platform::ui::TDBEdit* edACAMiddleInitial_ = nullptr;
    platform::ui::TDBEdit* edACALastName_ = nullptr;
    platform::ui::TDBEdit* edACASuffix_ = nullptr;
    platform::ui::TDBEdit* edACATelephone_ = nullptr;
    platform::ui::TDBEdit* edStreet1_ = nullptr;
    platform::ui::TDBEdit* edStreet2_ = nullptr;
    platform::ui::TDBCheckBox* chForeignEntity_ = nullptr;
    QGroupBox* usGroup_ = nullptr;
    QGroupBox* foreignGroup_ = nullptr;
    platform::ui::TDBEdit* edCity_ = nullptr;
    platform::ui::TDBEdit* edState_ = nullptr;
    platform::ui::TDBEdit* edZip_ = nullptr;
    platform::ui::TDBEdit* edZipExt_ = nullptr;
    platform::ui::TDBEdit* edFCity_ = nullptr;
    platform::ui::TDBEdit* edFState_ = nullptr;
    platform::ui::TDBEdit* edPostal_ = nullptr;
    platform::ui::TDBLookupComboBox* coCountry_ = nullptr;
    // The Country table as the country box's list.
    std::unique_ptr<platform::TDataSource> countrySource_;
    QGroupBox* transmittalGroup_ = nullptr;
    QRadioButton* rbOriginals_ = nullptr;
    QRadioButton* rbCorrections_ = nullptr;
    QRadioButton* rbReplacement_ = nullptr;
    QLabel* lbOReceiptID_ = nullptr;
    QComboBox* cbOriginalID_ = nullptr;
    QLabel* pnSoftwareID_ = nullptr;
    QLabel* statusPane_ = nullptr;
    QPushButton* btSave_ = nullptr;
    QPushButton* btCreateManifest_ = nullptr;
    QPushButton* btCancel_ = nullptr;
};

} // namespace aca
