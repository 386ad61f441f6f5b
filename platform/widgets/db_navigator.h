// TDBNavigator: a row of tool buttons that moves through and edits the
// data set of one data source: first, prior, next, last, insert, delete,
// edit, post and cancel. The buttons follow the data set as a person
// expects: moving back is possible unless the data set is at its first
// record, moving on unless at its last; insert needs a data set that can
// be modified; delete also a record; edit a browsing data set; post and
// cancel a record being edited or inserted. A closed data set (or none)
// disables every button.
//
// The edit button puts the data set into edit mode itself, also when the
// source's AutoEdit is off: that is how a window whose controls do not
// edit on their own lets the person change a record. Delete asks "Delete
// record?" (OK / Cancel) through the dialog service first unless
// ConfirmDelete is off.
//
// A click runs BtnClick; its errors are shown through the dialog service
// (nothing for the silent platform::EAbort: whoever raised it has told the
// person already). BtnClick called directly lets its errors pass on.
//
// The data source and the dialog service must outlive the navigator or be
// unbound first. Qt's user-interface thread only.
#pragma once

#include <QWidget>

#include <array>
#include <cstddef>
#include <memory>

class QToolButton;

namespace platform {
class TDataSource;
} // namespace platform

namespace platform::ui {

class Dialogs;

enum class TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel };
inline constexpr size_t kNavigateButtonCount = 9;

class TDBNavigator : public QWidget {
public:
    // The prompt of the delete button.
    static constexpr const char* kDeleteQuestion = "Delete record?";

    explicit TDBNavigator(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TDBNavigator() override;
    TDBNavigator(const TDBNavigator&) = delete;
    TDBNavigator& operator=(const TDBNavigator&) = delete;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);

    bool ConfirmDelete() const noexcept { return confirmDelete_; }
    void SetConfirmDelete(bool value) noexcept { confirmDelete_ = value; }

    // The tool button of `button` (named "nb" + its name, e.g. "nbInsert";
    // its tool tip says what it does).
    QToolButton& Button(TNavigateBtn button) const;

    // Does what `button` does, whether its button is enabled or not; the
    // data set's errors (and platform::EAbort) pass on. Nothing without an
    // open data set, and nothing when the delete question is not answered
    // OK.
    void BtnClick(TNavigateBtn button);

    // Sets the buttons' enabled states from the data set; the data set's
    // notifications call it.
    void UpdateButtons();

private:
    class Link;

    Dialogs& dialogs_;
    std::unique_ptr<Link> link_;
    std::array<QToolButton*, kNavigateButtonCount> buttons_{};
    bool confirmDelete_ = true;
};

} // namespace platform::ui
