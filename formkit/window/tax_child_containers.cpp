// TTaxChild's containers of boxes (see box_containers.h and tax_child.h):
// the button and the File item "Swap Containers" (F6) that bring the next
// container to the front, and which boxes show while one is in front.
#include "formkit/window/tax_child.h"

#include "formkit/window/form_box.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/widgets/qt_text.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <string>

namespace formkit {
namespace {

// BuildContainers gives the File item this object name and ShowContainer finds the item by it, so
// both must use the same text.
constexpr const char* kContainerItemName = "muMainFileSwapContainers";

} // namespace

// The button and the item are made without a text; the closing ShowContainer call gives them one,
// so it has to come last.
void TTaxChild::BuildContainers() {
    if (form_.containers == nullptr || form_.containers->containers.empty()) return;
    const BoxContainers& containers = *form_.containers;
    const Box place{.at = {containers.buttonRow, 1, containers.buttonX, containers.buttonWidth}};
    containerButton_ = new QPushButton(this);
    containerButton_->setObjectName(QStringLiteral("bContainerSwap"));
    containerButton_->setGeometry(BoxRect(form_, place).adjusted(4, 6, -4, -6));
    containerButton_->setFocusPolicy(Qt::NoFocus);
    // Through CommandSlot a click or F6 does nothing while another command of the window is under
    // way.
    QObject::connect(containerButton_, &QPushButton::clicked, this, CommandSlot([this] { SwapContainers(); }));
    QMenu& file = *menus_->File;
    auto* item = new QAction(&file);
    item->setObjectName(QString::fromLatin1(kContainerItemName));
    item->setShortcut(QKeySequence(Qt::Key_F6));
    QObject::connect(item, &QAction::triggered, this, CommandSlot([this] { SwapContainers(); }));
    file.insertAction(menus_->FileAction(FileItem::Exit), item);
    ShowContainer(1, false);
}

// Containers count from 1, and `container` must lie within the list, since it is used unchecked as
// an index less one. Without `focus` the method returns before moving the focus, as a new return
// needs.
void TTaxChild::ShowContainer(uint8_t container, bool focus) {
    if (form_.containers == nullptr || form_.containers->containers.empty()) return;
    const BoxContainers& containers = *form_.containers;
    frontContainer_ = container;
    QWidget* first = nullptr;
    // A box and its widget share the same index in the two lists.
    for (std::size_t index = 0; index < form_.boxes.size() && index < boxes_.size(); ++index) {
        const Box& box = form_.boxes[index];
        // A box with container 0 belongs to none and is left as it is.
        if (box.container == 0) continue;
        const bool front = box.container == container;
        boxes_[index]->setVisible(front);
        // Hiding alone is not enough: FocusEntryControl asks only whether a control is enabled.
        boxes_[index]->setEnabled(front);
    }
    const std::string next(NextContainerName(containers, container));
    if (containerButton_ != nullptr) containerButton_->setText(platform::ui::ToQString(next + " (F6)"));
    if (auto* item = menus_->File->findChild<QAction*>(QString::fromLatin1(kContainerItemName)))
        item->setText(platform::ui::ToQString(next));
    if (!focus) return;
    const std::string_view firstFocus = containers.containers[container - 1].firstFocus;
    if (!firstFocus.empty()) first = EditorOf(firstFocus);
    // With no first box named, found or enabled, the focus moves on in tab order.
    if (first != nullptr && first->isEnabled()) first->setFocus();
    else focusNextChild();
}

void TTaxChild::SwapContainers() {
    if (form_.containers == nullptr || form_.containers->containers.empty()) return;
    const auto count = static_cast<uint8_t>(form_.containers->containers.size());
    // The swap wraps round: of three containers, 1 gives 1 % 3 + 1 = 2 and 3 gives 3 % 3 + 1 = 1.
    ShowContainer(static_cast<uint8_t>(frontContainer_ % count + 1), true);
}

} // namespace formkit
