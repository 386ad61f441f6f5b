// TfmALEGroup: the record dialog "ALE Group Management" of the filer
// edit window's ALE Group page. It edits one member of the filer's
// aggregated ALE group at a time, straight on the data module's ALEGroup
// table: the member's name, second name line, EIN, name control and
// average monthly employee count, with a navigator (first, prior, next,
// last, insert, delete, edit, post, cancel) above them.
//
// The data module's ALEGroup events do the checks: a new member gets the
// active client's id, a group is refused a 31st member (unless the data
// module allows an unlimited group), and a member without a name, an EIN
// or an average monthly employee count is not posted. Their messages are
// shown and the group stays as it was.
//
// Auto-edit: with `autoEdit` the fields put the member into edit mode as
// soon as a key is typed; without it a member changes only after the
// navigator's edit (or insert) button. The ALEGroup data source's own
// setting is put back when the dialog goes.
//
// Made and run modally by the page (exec); the data module and the dialog
// service must outlive it. Qt's user-interface thread only.
#pragma once

#include <QDialog>

#include <string_view>

class QPushButton;

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
class TDBEdit;
class TDBNavigator;
} // namespace platform::ui

namespace clients {

class TfmALEGroup : public QDialog {
public:
    static constexpr std::string_view kCaption = "ALE Group Management";

    TfmALEGroup(datamodel::TQLDM& dataModule, platform::ui::Dialogs& dialogs, bool autoEdit,
                QWidget* parent = nullptr);
    // Puts the ALEGroup data source's AutoEdit back.
    ~TfmALEGroup() override;
    TfmALEGroup(const TfmALEGroup&) = delete;
    TfmALEGroup& operator=(const TfmALEGroup&) = delete;

    // OK: a member being edited or inserted is posted and the dialog
    // closes with Accepted; a refused post shows its error and keeps the
    // dialog open on the member.
    void OkClick();
    // Cancel (also Escape and the window's close box): a member being
    // edited or inserted is cancelled, then the dialog closes.
    void reject() override;

    // The controls, for the page's tests.
    platform::ui::TDBEdit& edName1() const { return *edName1_; }
    platform::ui::TDBEdit& edName2() const { return *edName2_; }
    platform::ui::TDBEdit& edTIN() const { return *edTIN_; }
    platform::ui::TDBEdit& edNameControl() const { return *edNameControl_; }
    platform::ui::TDBEdit& edMFTE() const { return *edMFTE_; }
    platform::ui::TDBNavigator& Navigator() const { return *navigator_; }
    QPushButton& bOK() const { return *bOK_; }
    QPushButton& bCancel() const { return *bCancel_; }

private:
    void BuildControls();
    bool Editing() const;

    datamodel::TQLDM& dataModule_;
    platform::ui::Dialogs& dialogs_;
    bool savedAutoEdit_ = true;
    platform::ui::TDBEdit* edName1_ = nullptr;
    platform::ui::TDBEdit* edName2_ = nullptr;
    platform::ui::TDBEdit* edTIN_ = nullptr;
    platform::ui::TDBEdit* edNameControl_ = nullptr;
    platform::ui::TDBEdit* edMFTE_ = nullptr;
    platform::ui::TDBNavigator* navigator_ = nullptr;
    QPushButton* bOK_ = nullptr;
    QPushButton* bCancel_ = nullptr;
};

} // namespace clients
