// TqlPreferences: the modal "Preferences" dialog, in which the user edits the
// desktop, hint, focus-colour, printer, preprinted-offset and postal (USPS)
// preferences. It works on what it is handed when it is made
// (PreferencesContext): the run's preference variables, the main window's
// balloon-hint and focus-colour settings, the focus-colour component, and
// the one Indicia row of the data module. Apply writes every preference
// with the main window's SaveSettings("*").
//
// Some changes take effect at once, before Apply: the hint switch, shape,
// corner and delays (their variables, and the application's hint pauses),
// the hint font and colour (ShellSettings::BalloonHint), the focus colours
// and their switch (the component and ShellSettings::FocusColor, kept
// alike), printer choices (the variable of the chosen configuration) and
// print offsets (when their edit is left). The caller loads the
// preferences again after the dialog has closed, for any reason, which
// undoes whatever was not applied.
//
// Life: made by the main window's ShowPreferences for one modal run
// (SelectPage, exec) and freed afterwards. The message timer stops while
// the dialog exists. Files: preferences_dialog.cpp (frame, buttons, Apply,
// keys, help) and one preferences_dialog_<page>.cpp per page.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel

namespace platform::ui {
class FormKeyPreview;
} // namespace platform::ui

namespace shell {

class ControlHints;
class TColorCombo;
class TColorGrid;
class TFocusColor;
struct ShellSettings;

// What the dialog works with. Every reference (and the data module, when
// given) must outlive the dialog.
struct PreferencesContext {
    platform::ui::Services Services;
    // The preference variables (Pref..., PrintMethod) and the folders.
    datamodel::ProgramValues& Program;
    // The balloon-hint look and the focus colours that the main window
    // saves; the dialog changes them at once.
    ShellSettings& Settings;
    // The main window's focus-colour component.
    TFocusColor& FocusColor;
    // SaveSettings("*") for Apply; the message timer is stopped while the
    // dialog exists.
    datamodel::MainWindowServices& MainWindow;
    // The Indicia row of the USPS page; nullptr disables that page.
    datamodel::TQLDM* DataModule = nullptr;
    // Form-type number of the active form window; -1 when none is open.
    int32_t ActiveFormType = -1;
    // Installs the hint pauses: show delay and hide delay in seconds.
    // Empty: nothing is installed.
    std::function<void(int32_t showSeconds, int32_t hideSeconds)> ApplyHintPauses;
    // Shows or hides the main window's background picture. Empty: nothing.
    std::function<void(bool show)> ShowBackground;
    // Puts a program text on the clipboard. Empty: Qt's clipboard.
    std::function<void(std::string_view text)> CopyToClipboard;
    // The help file and the installation glyph's hint, for the help
    // buttons and the installation advice.
    std::string HelpFile;
    std::string InstallationHint;
    // The folder (a path of this system) where the clipping-rectangle test
    // page is written, as kClippingRectangleFile; the main window hands
    // ProgramValues::PdfFolder.
    std::string PrintFolder;
};

// The pages, in order.
enum class PreferencesPage : int32_t { Desktop = 0, FocusColors = 1, Printers = 2, Offsets = 3, Usps = 4 };

// Help topics of the pages (in page order) and of "Configuration Help?".
inline constexpr int32_t kPreferencesHelpTopics[] = {1000, 1010, 1020, 1030, 2790};
inline constexpr int32_t kPrinterConfigurationHelpTopic = 895;

// The file name of the clipping-rectangle test page below PrintFolder; a
// print replaces it.
inline constexpr std::string_view kClippingRectangleFile = "ClippingRectangle.pdf";
// The web pages of the Printers and USPS pages (opened through the
// launcher with a secure scheme).
inline constexpr std::string_view kFormsShopPage = "forms.quillory.example/FormsListItems.php";
inline constexpr std::string_view kPostalProPage = "postalpro.usps.com";
// The search term the USPS page copies to the clipboard before it opens
// PostalPro.
inline constexpr std::string_view kPostalProSearchTerm = "Intelligent Mail Barcode";

// The edit pictures of the three barcode ids (checked by PictureMatches,
// preferences_dialog_picture.h).
inline constexpr std::string_view kMailerIdPicture = "{0,1,2,3,4,5,6,7,8}{#####},9{########}";
inline constexpr std::string_view kServiceTypeIdPicture = "###";
inline constexpr std::string_view kBarcodeIdPicture = "##";

class TqlPreferences : public QDialog {
public:
    // Builds every page and fills it from the context (the dialog is
    // "loading" until it is first shown: changes then do not enable
    // Apply). Stops the main window's message timer.
    explicit TqlPreferences(PreferencesContext context, QWidget* parent = nullptr);
    // Starts the message timer again.
    ~TqlPreferences() override;
    TqlPreferences(const TqlPreferences&) = delete;
    TqlPreferences& operator=(const TqlPreferences&) = delete;

    // Shows page `page` (0 Desktop ... 4 USPS); another number changes
    // nothing.
    void SelectPage(int page);
    int CurrentPage() const;

    // True from creation until the dialog was first shown.
    bool Loading() const noexcept { return loading_; }
    // Set once Apply's checks passed (or OK found nothing to apply).
    bool ApplyOk() const noexcept { return applyOk_; }

    // Enables Apply unless the dialog is loading.
    void NoteChange();

protected:
    void showEvent(QShowEvent* event) override;
    // Every close (OK, Cancel, Escape, the close box) cancels a pending
    // edit of the Indicia row first.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // preferences_dialog.cpp
    void BuildButtons(QWidget* frame);
    void FocusPageControl();
    void bOkayClick();
    void bCancelClick();
    // Runs the checks and writes everything; raises platform::EAbort after
    // the message of a failed check.
    void bApplyClick();
    void bHelpClick();
    void ShowHelpTopic(int32_t topic);
    void CancelIndiciaEdit();
    // Connects a button's click to `handler` through the error guard.
    void OnClick(QAbstractButton* button, std::function<void()> handler);
    // A label whose click moves the focus to `control`.
    void FocusOnLabelClick(QLabel* label, QWidget* control);
    // A label painted red while `control` has the focus.
    void RedLabelWhileFocused(QLabel* label, QWidget* control);

    // preferences_dialog_desktop.cpp
    QWidget* BuildDesktopPage();
    void FillDesktopPage();
    void TakeDesktopCheckBoxes();
    void DeskTopCheckBoxClick();
    void chAutoSelectClick();
    void chHintsDisabledClick();
    void SetHintCorner(int corner);
    void coHintShapeChange();
    void trackbarShowTimeChange();
    void trackbarHideTimeChange();
    void bHintFontClick();
    void HintColorComboChange();
    void lbTestHintsMouseEnter();
    void UpdateHintControls();
    void ApplyHintPauses();

    // preferences_dialog_focus.cpp
    QWidget* BuildFocusColorsPage();
    void FillFocusColorsPage();
    void ColorGridChange();
    void chFocusDisabledClick();
    void UpdateFocusControls();
    bool FocusColorsClash() const;

    // preferences_dialog_printers.cpp
    QWidget* BuildPrintersPage();
    void FillPrintersPage();
    void TakePrintersPage();
    void rgConfigureForClick();
    void ApplyConfigurationRules();
    void SelectConfigurationPrinters();
    void coReportPrinterChange();
    void coFormPrinterChange();
    void chNewJobPerPageClick();
    void bPrintClipRectangleClick();
    void bZELMFormsClick();
    // The configuration chosen: 0 PCL, 1 Dot Matrix, 2 GDI.
    int Configuration() const;

    // preferences_dialog_offsets.cpp
    QWidget* BuildOffsetsPage();
    void FillOffsetsPage();
    void listSupportedFormsClick();
    void ShowFormOffsets();
    // Leaving an offset edit: true when its text was stored.
    bool OffsetEditExit(QLineEdit* edit);

    // preferences_dialog_usps.cpp
    QWidget* BuildUspsPage();
    void FillUspsPage();
    void UspsFieldEdited(const char* field, const QString& text);
    void UspsFlagClicked(const char* field, bool value);
    void cbASEIndicatorChange();
    void UpdateBarcodeLabels();
    void UpdateApiKeyControls();
    void RzURLLabel1Click();
    bool IndiciaEditing() const;

    PreferencesContext context_;
    bool loading_ = true;
    bool applyOk_ = false;
    // Set while controls are filled from stored values (no change noted).
    bool filling_ = false;
    // An offset edit refused its text during this turn of events: the
    // click that took the focus away is not acted upon.
    bool offsetRefused_ = false;

    QTabWidget* pages_ = nullptr;
    QPushButton* bOkay_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bApply_ = nullptr;
    QPushButton* bHelp_ = nullptr;
    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;
    ControlHints* hints_ = nullptr;
    // Labels that move the focus to their control, and labels red while
    // their control has the focus.
    std::vector<std::pair<QLabel*, QWidget*>> focusLabels_;
    std::vector<std::pair<QLabel*, QWidget*>> redLabels_;

    // Desktop.
    QCheckBox* chEnterIsTab_ = nullptr;
    QCheckBox* chAutoSelect_ = nullptr;
    QCheckBox* chConfirmDeletes_ = nullptr;
    QCheckBox* chCapitalizeFirst_ = nullptr;
    QCheckBox* chRepeateCityStateZip_ = nullptr;
    QCheckBox* chSuppressZeroes_ = nullptr;
    QCheckBox* chAutomaticReturn_ = nullptr;
    QCheckBox* chImpliedDecimal_ = nullptr;
    QCheckBox* chAutomaticInsert_ = nullptr;
    QCheckBox* chDuplicateTINAlert_ = nullptr;
    QCheckBox* chWantBackground_ = nullptr;
    QCheckBox* chBackupReminder_ = nullptr;
    QGroupBox* hintsGroup_ = nullptr;
    QCheckBox* chHintsDisabled_ = nullptr;
    QComboBox* coHintShape_ = nullptr;
    QLabel* lbPosition_ = nullptr;
    QButtonGroup* cornerButtons_ = nullptr;
    QSlider* trackbarShowTime_ = nullptr;
    QSlider* trackbarHideTime_ = nullptr;
    QLabel* lbShowValue_ = nullptr;
    QLabel* lbHideValue_ = nullptr;
    QPushButton* bHintFont_ = nullptr;
    TColorCombo* HintColorCombo_ = nullptr;
    QLabel* lbTestHints_ = nullptr;

    // Focus Colors.
    TColorGrid* ColorGrid_ = nullptr;
    QLineEdit* edCurrentSetting_ = nullptr;
    QCheckBox* chFocusDisabled_ = nullptr;

    // Printers.
    QButtonGroup* rgConfigureFor_ = nullptr;
    QComboBox* coReportPrinter_ = nullptr;
    QComboBox* coFormPrinter_ = nullptr;
    QCheckBox* chAdjustClipping_ = nullptr;
    QCheckBox* chNewJobPerPage_ = nullptr;
    QSpinBox* edBatchSize_ = nullptr;
    QLabel* lbBatchSize_ = nullptr;
    QSpinBox* edVReg_ = nullptr;
    QLabel* lbVReg_ = nullptr;
    QGroupBox* w2DotMatrixGroup_ = nullptr;
    QRadioButton* rbW21Wide_ = nullptr;
    QRadioButton* rbW22Wide_ = nullptr;
    QSpinBox* edColumnOffset_ = nullptr;
    QCheckBox* chAutomaticRelease_ = nullptr;
    QCheckBox* chAutomaticDownload_ = nullptr;
    QCheckBox* chSuppressControl_ = nullptr;
    QCheckBox* chW24UPH_ = nullptr;

    // Offsets.
    QListWidget* listSupportedForms_ = nullptr;
    QButtonGroup* rgPrinterType_ = nullptr;
    QLineEdit* edLaserRowOffset_ = nullptr;
    QLineEdit* edLaserColumnOffset_ = nullptr;
    // The text each offset edit showed when the focus entered it.
    QString rowOffsetOnEntry_;
    QString columnOffsetOnEntry_;

    // USPS.
    QWidget* uspsPage_ = nullptr;
    QLineEdit* edIMBMID_ = nullptr;
    QLineEdit* edIMBSID_ = nullptr;
    QLineEdit* edIMBBID_ = nullptr;
    QLabel* lbIMBMID_ = nullptr;
    QLabel* lbIMBSID_ = nullptr;
    QLabel* lbIMBBID_ = nullptr;
    std::vector<QLineEdit*> edIndiciaLines_;
    QCheckBox* cbPrintIndicia_ = nullptr;
    QComboBox* cbASEIndicator_ = nullptr;
    QLabel* textpanelASE_ = nullptr;
    QCheckBox* cbAPIKey_ = nullptr;
    QLineEdit* edAPIKey_ = nullptr;
    QLabel* lbAPIKey_ = nullptr;
};

} // namespace shell
