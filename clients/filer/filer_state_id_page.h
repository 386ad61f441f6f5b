// The State ID page of the filer edit window: the filer's state
// identification numbers, one Csid row per state (the number the filer
// uses with that state and whether wages are taxable there), with the
// Iowa business eFile number of the Client row.
//
// The "State" box, the "State ID Number" edit and the "Tax" box are bound
// to nothing: "Save" finds the filer's row of the chosen state and edits
// it, or adds one; "Delete" (or the Delete key in the grid) removes the
// grid's current row. Both ask for the filer's master password first
// (TqlClient::Authorize). In New mode the first saved row fixes the client
// id, and deleting the last row frees it again.
//
// Qt's user-interface thread only.
#pragma once

#include "clients/filer/filer_page_part.h"

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace platform::ui {
class TDBEdit;
} // namespace platform::ui

namespace clients {

class FilerStateIdCombo;
class FilerStateIdGrid;
class TqlClient;

class FilerStateIdPage final : public FilerPagePart {
public:
    // Builds the page's controls into `page`; `window` outlives the part,
    // and `page` lives until the part is gone.
    FilerStateIdPage(TqlClient& window, QWidget& page);
    ~FilerStateIdPage() override;

    // The page became the current one: the controls enabled, Csid and the
    // grid read again, the state ID edit emptied and "Tax" cleared.
    void Entered() override;
    // The "State" box.
    QWidget* FocusTarget() override;
    // "Save": a state is typed and the client id is not empty. "Delete":
    // the filer has rows.
    void UpdateButtons();
    // The Iowa BEN label and edit: enabled only while the "State" box
    // holds "IA".
    void UpdateIowaBen();

    // The page's controls, for tests and the window.
    FilerStateIdCombo& StateBox() noexcept { return *cbState_; }
    QLineEdit& StateIdEdit() noexcept { return *edStateId_; }
    QCheckBox& TaxBox() noexcept { return *cbTax_; }
    QLabel& TaxLabel() noexcept { return *lbTax_; }
    QPushButton& SaveButton() noexcept { return *bSave_; }
    QPushButton& DeleteButton() noexcept { return *bDelete_; }
    QLabel& BenLabel() noexcept { return *lbBen_; }
    platform::ui::TDBEdit& BenEdit() noexcept { return *edBen_; }
    FilerStateIdGrid& Grid() noexcept { return *grid_; }

private:
    void Build();
    void Connect();
    // The steps of the page's events.
    void StateBoxLeft();
    void ListOpened();
    void RowDoubleClicked();
    void StateIdEntered();
    void StateIdLeft();
    void TaxFocused(bool focused);
    void UpdateTaxHint();
    void UpdateDeleteHint();
    void Save();
    void Delete();
    // The trimmed state typed in the "State" box.
    std::string ChosenState() const;
    // The trimmed text of the window's client id edit.
    std::string TypedClientId() const;
    // Runs a step: a silent abort is dropped, another error shown.
    void Guarded(void (FilerStateIdPage::*step)());

    TqlClient& window_;
    QWidget& page_;
    // The receiver of the controls' signals and events; deleted first, so
    // that nothing reaches the part while it is taken down.
    QObject* events_ = nullptr;
    FilerStateIdCombo* cbState_ = nullptr;
    QLineEdit* edStateId_ = nullptr;
    QLabel* lbTax_ = nullptr;
    QCheckBox* cbTax_ = nullptr;
    QPushButton* bSave_ = nullptr;
    QPushButton* bDelete_ = nullptr;
    QLabel* lbBen_ = nullptr;
    platform::ui::TDBEdit* edBen_ = nullptr;
    FilerStateIdGrid* grid_ = nullptr;
};

} // namespace clients
