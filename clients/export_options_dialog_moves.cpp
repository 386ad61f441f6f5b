// The export options dialog's field moves (see export_options_dialog.h):
// include and exclude, all at once, up and down, the drag within the
// selected list, Reset defaults, the buttons' states and the lists' focus
// marks.
#include "clients/export_options_dialog.h"

#include "platform/widgets/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace clients {

namespace export_options_dialog_moves {
namespace {

// The lowest selected row of `list`; -1 when none is selected.
int FirstSelection(const QListWidget& list) {
    // Counting up from row 0 makes the first hit the lowest: with rows 2 and 5 selected the answer
    // is 2.
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->isSelected()) return i;
    return -1;
}

} // namespace
} // namespace export_options_dialog_moves

// Gives the list the focus and selects the row nearest to index that exists. After the last of
// five rows was moved away, index 4 meets four rows and becomes 3.
void TfmExportOptions::SetItem(QListWidget& list, int index) {
    list.setFocus();
    const int last = list.count() - 1;
    // The lower bound is applied before the upper one. In an empty list last is -1, so index ends
    // as -1 and no row is selected.
    if (index < 0) index = 0;
    if (index > last) index = last;
    if (index >= 0) list.setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    SetButtons();
}

void TfmExportOptions::MoveSelected(QListWidget& from, QListWidget& to) {
    // Runs from the bottom because taking a row shifts those below it up. With rows 1 and 3
    // selected, 3 goes first and 1 is still in its place.
    for (int i = from.count() - 1; i >= 0; --i) {
        if (!from.item(i)->isSelected()) continue;
        // The text is copied before the item is deleted. takeItem hands the item over to the
        // caller, so it has to be freed here.
        const std::string field = platform::ui::FromQString(from.item(i)->text());
        delete from.takeItem(i);
        AddField(to, field);
    }
}

void TfmExportOptions::IncludeBtnClick() {
    // Read before the move, which takes the selected rows away. Afterwards the same index names
    // the row that slid into the first gap; -1, when nothing was selected, becomes row 0 in
    // SetItem.
    const int index = export_options_dialog_moves::FirstSelection(*srcList_);
    MoveSelected(*srcList_, *dstList_);
    SetItem(*srcList_, index);
}

void TfmExportOptions::ExcludeBtnClick() {
    const int index = export_options_dialog_moves::FirstSelection(*dstList_);
    MoveSelected(*dstList_, *srcList_);
    SetItem(*dstList_, index);
}

void TfmExportOptions::IncAllBtnClick() {
    // The source list is cleared only after its fields have been handed to AddField. The focus
    // then goes to the selected list, as the available one is empty.
    for (const std::string& field : AvailableItems()) AddField(*dstList_, field);
    srcList_->clear();
    SetItem(*dstList_, 0);
}

void TfmExportOptions::ExcAllBtnClick() {
    for (const std::string& field : SelectedItems()) AddField(*srcList_, field);
    dstList_->clear();
    SetButtons();
}

void TfmExportOptions::UpBtnClick() {
    const int index = dstList_->currentRow();
    // Row 0 has nowhere to go, and -1 means there is no current row.
    if (index <= 0 || index >= dstList_->count()) return;
    // The same item is taken out and put back, so the list owns it again after insertItem. Taking
    // it changes the current row, which is therefore set anew on the moved field.
    QListWidgetItem* item = dstList_->takeItem(index);
    dstList_->insertItem(index - 1, item);
    dstList_->setCurrentRow(index - 1, QItemSelectionModel::ClearAndSelect);
    SetButtons();
}

void TfmExportOptions::DownBtnClick() {
    const int index = dstList_->currentRow();
    // Stops at the last row: with three rows, index 2 gives 3 >= 3 and nothing moves.
    if (index < 0 || index + 1 >= dstList_->count()) return;
    QListWidgetItem* item = dstList_->takeItem(index);
    dstList_->insertItem(index + 1, item);
    dstList_->setCurrentRow(index + 1, QItemSelectionModel::ClearAndSelect);
    SetButtons();
}

void TfmExportOptions::RefreshClick() {
    // Resets the dialog's controls alone; the stored lists are not written here.
    ReplaceFields(*srcList_, defaultAvailable_);
    ReplaceFields(*dstList_, defaultSelected_);
    includeHeader_->setChecked(true);
    for (QListWidget* list : {srcList_, dstList_})
        if (list->count() > 0) list->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    SetButtons();
}

// Works the states out afresh from the list counts and the current row, so it has to run after the
// lists or the current row have changed.
void TfmExportOptions::SetButtons() {
    if (okBtn_ == nullptr) return; // still being built
    const bool available = srcList_->count() > 0;
    const bool selected = dstList_->count() > 0;
    const int current = dstList_->currentRow();
    okBtn_->setEnabled(selected);
    excludeBtn_->setEnabled(selected);
    excAllBtn_->setEnabled(selected);
    includeBtn_->setEnabled(available);
    incAllBtn_->setEnabled(available);
    // With three selected fields, row 0 allows only Down, row 1 both, row 2 only Up, and no
    // current row neither.
    upBtn_->setEnabled(current > 0 && current < dstList_->count());
    downBtn_->setEnabled(selected && current >= 0 && current < dstList_->count() - 1);
}

void TfmExportOptions::DstListDragDrop(int dragIndex, int dropIndex) {
    const int count = dstList_->count();
    if (dragIndex < 0 || dragIndex >= count || dropIndex < 0 || dropIndex >= count || dropIndex == dragIndex)
        return;
    // The dragged field goes in at the drop place, and the old entry goes;
    // it lies one further on when the new one went in above it.
    const QString field = dstList_->item(dragIndex)->text();
    // In A B C D, dragging row 3 to row 1 gives A D B C D, and the old D at 3 + 1 is removed.
    // Dragging row 0 to row 2 gives A B A C D, and row 0 is removed, leaving B A C D.
    dstList_->insertItem(dropIndex, field);
    dstList_->setCurrentRow(dropIndex, QItemSelectionModel::ClearAndSelect);
    delete dstList_->takeItem(dropIndex < dragIndex ? dragIndex + 1 : dragIndex);
    SetButtons();
}

// Answers true when the event is used up here and the list must not see it.
bool TfmExportOptions::DstListMouse(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            // Notes where a possible drag starts. The press still goes on to the list, which makes
            // the pressed row current; the move handling below relies on that row.
            dragStart_ = mouse->position().toPoint();
            dragIndex_ = -1;
            dragging_ = false;
        }
        return false;
    case QEvent::MouseMove:
        if (!(mouse->buttons() & Qt::LeftButton)) return false;
        // With the button down the mouse drags the field it went down on;
        // it never selects by sweeping.
        if (!dragging_ &&
            (mouse->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance()) {
            dragIndex_ = dstList_->currentRow();
            dragging_ = dragIndex_ >= 0;
            if (dragging_) dstList_->viewport()->setCursor(Qt::DragMoveCursor);
        }
        return true;
    case QEvent::MouseButtonRelease: {
        // A release without a drag is left to the list, so that a plain click ends normally.
        if (mouse->button() != Qt::LeftButton || !dragging_) return false;
        dragging_ = false;
        dstList_->viewport()->unsetCursor();
        // Below the last field there is no item; the -1 passed on then makes DstListDragDrop leave
        // the order alone.
        const QListWidgetItem* target = dstList_->itemAt(mouse->position().toPoint());
        DstListDragDrop(dragIndex_, target != nullptr ? dstList_->row(target) : -1);
        dragIndex_ = -1;
        return true;
    }
    default: return false;
    }
}

void TfmExportOptions::MarkFocus(QListWidget& list, bool focused) {
    QLabel& label = &list == srcList_ ? *srcLabel_ : *dstLabel_;
    QPalette palette = label.palette();
    // The normal colour comes from the dialog's palette, since the label's own may still hold the
    // highlight colour from the last focus.
    palette.setColor(QPalette::WindowText,
                     focused ? palette.color(QPalette::Highlight) : this->palette().color(QPalette::WindowText));
    label.setPalette(palette);
}

bool TfmExportOptions::eventFilter(QObject* watched, QEvent* event) {
    // Qt delivers an item view's mouse events to its viewport but focus events to the view itself,
    // so two objects are watched. The null test covers events that arrive before the list is made.
    if (dstList_ != nullptr && watched == dstList_->viewport()) return DstListMouse(event);
    if (watched == srcList_ || watched == dstList_) {
        auto& list = *static_cast<QListWidget*>(watched);
        if (event->type() == QEvent::FocusIn) MarkFocus(list, true);
        if (event->type() == QEvent::FocusOut) MarkFocus(list, false);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace clients
