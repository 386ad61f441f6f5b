// TDetailRecordDialog: the record dialog of a master/detail form's detail
// rows (form_detail.h, DetailBlock::dialogFields): the current return's rows
// one at a time in labelled boxes, with a navigator to move to the prior and
// next row, insert, delete, edit, post and cancel. It works on the detail
// grid's own table (detail_grid.h), so a new row gets the grid's start
// values and every post runs the block's checks; a refused post leaves the
// row being typed and puts the focus on the box of the failing field (its
// caption's accelerator letter reaches the same box).
//
// Typing into a box edits the row shown; when the return has no rows yet,
// typing into the empty dialog starts a new row. A box entered by a click,
// Tab or its accelerator selects its text, and so does the box that has
// the focus when another row (a new one with its start values) shows, so
// that what is typed replaces the text. The rows of a locked form cannot
// be changed: a key that would change one says so ("File is locked and
// cannot be altered"). Closing the
// dialog (its Close button, Escape) posts the row being typed (a new row
// nothing was typed into is dropped); a refused post keeps it open.
//
// Shown modally by TDetailGrid::Manage. The grid, its table and the dialog
// service must outlive it. Qt's user-interface thread only.
#pragma once

#include "formkit/description/form_detail.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class QCloseEvent;
class QEvent;
class QObject;

namespace platform {
class TDataSource;
} // namespace platform
namespace platform::ui {
class Dialogs;
class TDBNavigator;
} // namespace platform::ui

namespace formkit {

class TDetailGrid;

class TDetailRecordDialog : public QDialog {
public:
    TDetailRecordDialog(const DetailBlock& detail, TDetailGrid& grid, platform::ui::Dialogs& dialogs,
                        QWidget* parent = nullptr);
    ~TDetailRecordDialog() override;
    TDetailRecordDialog(const TDetailRecordDialog&) = delete;
    TDetailRecordDialog& operator=(const TDetailRecordDialog&) = delete;

    // Puts the focus on the box of `field` (a detail column, any case);
    // false when the dialog has none.
    bool FocusField(std::string_view field);
    platform::ui::TDBNavigator& Navigator() const noexcept { return *navigator_; }

    // Posts the row being typed and closes; a refused post keeps the
    // dialog open.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The boxes' focus, clicks and keys (see the top of this file).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Selects the text of the box that has the focus, unless typed into.
    void SelectFocusedText();
    // Posts what is being typed; answers whether the dialog may close.
    bool PostBeforeClosing();

    TDetailGrid& grid_;
    platform::ui::Dialogs& dialogs_;
    std::unique_ptr<platform::TDataSource> source_;
    platform::ui::TDBNavigator* navigator_ = nullptr;
    // The boxes in the block's order, with the field each shows.
    std::vector<std::pair<std::string_view, QWidget*>> boxes_;
    // The box a click just entered, until the click is over.
    QWidget* clicked_ = nullptr;
    // The box that had the focus when a row showed, until it is clicked
    // or left.
    QWidget* shown_ = nullptr;
    // Unbinds every box from the source before the source goes.
    std::vector<std::function<void()>> unbind_;
};

} // namespace formkit
