// The e-file viewer's tree, pages, ruler and selections (see mag_viewer.h):
// the tree built from the loaded file, one page of the records in the list,
// a record node leading to its page and line and a clicked line to the
// first node of its record.
#include "formkit/efile/mag_viewer.h"

#include "formkit/efile/mag_viewer_images.h"
#include "formkit/efile/mag_viewer_ruler.h"
#include "formkit/window/new_list_box.h"
#include "formkit/window/wait_cursor.h"
#include "platform/widgets/qt_text.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>
#include <QTreeWidget>

#include <algorithm>
#include <string>

namespace formkit {
namespace {

// Shows a loaded transmittal as a tree beside a list of its records and keeps the two on the same
// record. Each node carries a number: the 1-based number of its record, or one of these two
// negative markers, which can't clash with a record. FillTree builds the nodes and the map from
// record number to node. TreeSelect goes from a node to its page and row through ShowPage, and
// ListBoxOldClick goes from a row back to its node through the map. Both directions depend on
// page_ naming the page that is in the list.
constexpr int kMagRootNumber = -1;
constexpr int kMagCategoryNumber = -2;

// Qt picks the second pixmap while the node is selected. Both indexes go into the name array
// unchecked, so they must lie in 0 to 7.
QIcon MagNodeIcon(int image, int selectedImage) {
    QIcon icon;
    icon.addPixmap(MagViewerBitmap(kMagViewerImageNames[static_cast<std::size_t>(image)]), QIcon::Normal);
    icon.addPixmap(MagViewerBitmap(kMagViewerImageNames[static_cast<std::size_t>(selectedImage)]), QIcon::Selected);
    return icon;
}

QTreeWidgetItem* MagNode(std::string_view caption, int number, const QIcon& icon) {
    // The tree takes the node when it is added to its parent.
    auto* item = new QTreeWidgetItem(QStringList{platform::ui::ToQString(caption)});
    // NodeNumber reads the number back from this same column and role, so the two must change
    // together.
    item->setData(0, Qt::UserRole, number);
    item->setIcon(0, icon);
    return item;
}

} // namespace

int TMagViewer::NodeNumber(const QTreeWidgetItem& item) { return item.data(0, Qt::UserRole).toInt(); }

void TMagViewer::FillTree() {
    // Clearing the tree and setting the current node would emit selection signals while the tree
    // is half built. They stay blocked to the end of the method, so the status panes are set by
    // hand there.
    const QSignalBlocker quiet(tree_);
    tree_->clear();
    // The map holds plain pointers to nodes that clear() has just deleted, so it has to be emptied
    // along with the tree.
    nodeOfRecord_.clear();
    const QIcon rootIcon = MagNodeIcon(kMagImageRoot, kMagImageRoot);
    const QIcon formIcon = MagNodeIcon(kMagImageForm, kMagImageForm);
    const QIcon filerIcon = MagNodeIcon(kMagImageFilerClosed, kMagImageFilerOpen);
    const QIcon payeeIcon = MagNodeIcon(kMagImagePerson, kMagImagePersonSelected);
    root_ = MagNode(fileName_, kMagRootNumber, rootIcon);
    QList<QTreeWidgetItem*> categories;
    for (const efile::TransmittalTreeCategory& category : treeData_.Categories()) {
        QTreeWidgetItem* categoryNode = MagNode(category.Caption, kMagCategoryNumber, formIcon);
        QList<QTreeWidgetItem*> filers;
        filers.reserve(static_cast<qsizetype>(category.Filers.size()));
        for (const efile::TransmittalTreeFiler& filer : category.Filers) {
            QTreeWidgetItem* filerNode = MagNode(filer.Caption, filer.Number, filerIcon);
            // emplace keeps an entry that is already there, so when a number recurs a clicked line
            // leads to the first node added for it.
            nodeOfRecord_.emplace(filer.Number, filerNode);
            QList<QTreeWidgetItem*> payees;
            payees.reserve(static_cast<qsizetype>(filer.Payees.size()));
            for (const efile::TransmittalTreePayee& payee : filer.Payees) {
                QTreeWidgetItem* payeeNode = MagNode(payee.Caption, payee.Number, payeeIcon);
                nodeOfRecord_.emplace(payee.Number, payeeNode);
                payees.push_back(payeeNode);
            }
            filerNode->addChildren(payees);
            filers.push_back(filerNode);
        }
        categoryNode->addChildren(filers);
        categories.push_back(categoryNode);
    }
    root_->addChildren(categories);
    tree_->addTopLevelItem(root_);
    // Payees that came before any filer stand beside the root.
    for (const efile::TransmittalTreePayee& payee : treeData_.LoosePayees()) {
        QTreeWidgetItem* payeeNode = MagNode(payee.Caption, payee.Number, payeeIcon);
        nodeOfRecord_.emplace(payee.Number, payeeNode);
        tree_->addTopLevelItem(payeeNode);
    }
    root_->setExpanded(true);
    tree_->setCurrentItem(root_);
    statusPane0_->clear();
    statusPane1_->setText(root_->text(0));
}

void TMagViewer::ShowPage() {
    const QFontMetrics metrics(listBox_->font());
    const int extent = metrics.horizontalAdvance(QLatin1Char('X')) * recordLength_ + 20;
    // TreeSelect may ask for a page beyond the end. With a negative lastPage_ the result is page
    // 0.
    page_ = std::clamp(page_, 0, std::max(0, lastPage_));
    // Equal page numbers count as the same contents, so loadedPage_ must be reset when the records
    // change, or the old lines stay.
    if (page_ == loadedPage_) return;
    WaitCursor hourglass;
    listBox_->hide();
    listBox_->clear();
    const std::size_t first = static_cast<std::size_t>(page_) * static_cast<std::size_t>(pageSize_);
    // The last page runs to the end of the records. With a pageSize_ of 100, page 2 starts at
    // index 200 and holds records 201 to 300 when it is not the last.
    std::size_t end = page_ == lastPage_ ? records_.size() : first + static_cast<std::size_t>(pageSize_);
    end = std::min(end, records_.size());
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(end > first ? end - first : 0));
    for (std::size_t i = first; i < end; ++i) lines.push_back(platform::ui::ToQString(records_[i]));
    listBox_->addItems(lines);
    // The list scrolls across the width of a whole record.
    if (QListWidgetItem* top = listBox_->item(0)) top->setSizeHint(QSize(extent, metrics.height()));
    listBox_->show();
    loadedPage_ = page_;
}

void TMagViewer::DrawRuler() {
    // Kinds other than Irs get ticks for two columns fewer, but the bitmap keeps the width of the
    // full recordLength_.
    const int columns = kind_ == efile::TransmittalKind::Irs ? recordLength_ : recordLength_ - 2;
    rulerBitmap_ = DrawMagViewerRuler(listBox_->font(), recordLength_, columns, rulerPanel_->height());
    SyncRuler();
}

void TMagViewer::SyncRuler() {
    rulerOffset_ = listBox_->HorizontalOffset();
    // The paint box gets the address of the member, not a copy. DrawRuler assigns a new pixmap to
    // the same member, so the address stays good.
    paintBox1_->ShowPart(&rulerBitmap_, rulerOffset_);
}

void TMagViewer::TreeSelect(QTreeWidgetItem* item) {
    if (item == nullptr) return;
    const int number = NodeNumber(*item);
    if (number == kMagCategoryNumber || number == kMagRootNumber) {
        statusPane1_->setText(item->text(0));
        statusPane0_->clear();
        if (number == kMagRootNumber) {
            page_ = 0;
            ShowPage();
        }
        return;
    }
    statusPane0_->setText(platform::ui::ToQString("Record: " + std::to_string(number)));
    statusPane1_->setText(item->text(0));
    page_ = efile::TransmittalPageOfRecord(number, pageSize_);
    ShowPage();
    // Computed after ShowPage, which may have clamped page_. Record 205 on page 2 of 100 gives 205
    // - 200 - 1 = row 4; the check below drops a row the list doesn't have.
    const int row = number - page_ * pageSize_ - 1;
    if (row >= 0 && row < listBox_->count()) {
        listBox_->setCurrentRow(row);
        listBox_->scrollToItem(listBox_->item(row));
    }
    tree_->setFocus();
}

void TMagViewer::ListBoxOldClick(int row) {
    // The inverse of the row sum in TreeSelect: row 4 of page 2 at 100 records a page is record
    // 205.
    const int number = row + page_ * pageSize_ + 1;
    statusPane0_->setText(platform::ui::ToQString("Record: " + std::to_string(number)));
    const auto found = nodeOfRecord_.find(number);
    // A record without a node leaves the tree's selection alone and shows the root's caption
    // instead.
    if (found == nodeOfRecord_.end()) {
        if (root_ != nullptr) statusPane1_->setText(root_->text(0));
        return;
    }
    tree_->scrollToItem(found->second);
    tree_->setCurrentItem(found->second);
}

} // namespace formkit
