// TfmUserInfo: "User Information", File > User Information of every
// tax-form window: who created the current return and who last updated it,
// and when. A return being inserted (not posted yet) shows
// kNotYetPosted in all four panes.
//
// The program makes it once at start and keeps it; the window calls, in
// this order, SetRecordState, the four setters, ShowModal. While it shows,
// the main window's message timer is stopped.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/dataset/dataset_types.h"
#include "platform/datetime/date_time.h"

#include <QDialog>

#include <string>
#include <string_view>

class QHideEvent;
class QLabel;
class QPushButton;
class QShowEvent;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel

namespace formkit {

class TfmUserInfo : public QDialog {
public:
    static constexpr std::string_view kCaption = "User Information";
    static constexpr std::string_view kNotYetPosted = "NOT YET POSTED";
    // How the two date-times show.
    static constexpr std::string_view kDateFormat = "dddd, mmmm d, yyyy @ hh:mm:ss ampm";

    // `mainWindow` (its message timer) must outlive the dialog.
    explicit TfmUserInfo(datamodel::MainWindowServices& mainWindow, QWidget* parent = nullptr);
    ~TfmUserInfo() override;
    TfmUserInfo(const TfmUserInfo&) = delete;
    TfmUserInfo& operator=(const TfmUserInfo&) = delete;

    // The state of the window's return table; set it first.
    void SetRecordState(platform::TDataSetState state) { recordState_ = state; }
    platform::TDataSetState RecordState() const noexcept { return recordState_; }
    // The return's CreateUser, CreateDate, UpdateUser and UpdateDate; each
    // pane shows the name, or the date-time in kDateFormat, or
    // kNotYetPosted while the state is dsInsert.
    void SetCreateUser(std::string_view user);
    void SetCreateDate(platform::TDateTime date);
    void SetUpdateUser(std::string_view user);
    void SetUpdateDate(platform::TDateTime date);

    // Shows the dialog modally; QDialog::Accepted for OK.
    int ShowModal() { return exec(); }

    QLabel& CreateUserPane() const noexcept { return *gsCreateUser_; }
    QLabel& CreateDatePane() const noexcept { return *gsCreateDate_; }
    QLabel& UpdateUserPane() const noexcept { return *gsUpdateUser_; }
    QLabel& UpdateDatePane() const noexcept { return *gsUpdateDate_; }
    QPushButton& OkButton() const noexcept { return *okBtn_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowUser(QLabel& pane, std::string_view user) const;
    void ShowDate(QLabel& pane, platform::TDateTime date) const;

    datamodel::MainWindowServices& mainWindow_;
    platform::TDataSetState recordState_ = platform::dsBrowse;
    QLabel* gsCreateUser_ = nullptr;
    QLabel* gsCreateDate_ = nullptr;
    QLabel* gsUpdateUser_ = nullptr;
    QLabel* gsUpdateDate_ = nullptr;
    QPushButton* okBtn_ = nullptr;
};

} // namespace formkit
