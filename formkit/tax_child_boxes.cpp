// TTaxChild's boxes (see tax_child.h): the boxes of the form's description
// laid out on the form's grid, each with its editor bound to its column of
// the return table; the amount entry of the currency fields and the font of
// the amount edits; and the right click on a box that lets the user take it
// out of the tab order or put it back.
#include "formkit/tax_child.h"

#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/form_box.h"
#include "platform/dataset/field_type.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QCursor>
#include <QGridLayout>
#include <QMouseEvent>

#include <string>
#include <vector>

namespace formkit {
namespace {

// The largest amount the amount edits show in 10 points, in ten-thousandths.
constexpr int64_t kBoxesLargestTenPointAmount = 99999999900LL * 10000;
constexpr int kBoxesAmountPoints = 10;
constexpr int kBoxesLargeAmountPoints = 9;
// Pixels of one grid cell of the paper form.
constexpr int kBoxesCellWidth = 120;
constexpr int kBoxesCellHeight = 48;

std::vector<std::string_view> BoxesSplitItems(std::string_view items) {
    std::vector<std::string_view> parts;
    while (!items.empty()) {
        const std::size_t bar = items.find('|');
        parts.push_back(items.substr(0, bar));
        if (bar == std::string_view::npos) break;
        items.remove_prefix(bar + 1);
    }
    return parts;
}

// The hint without its final "|".
std::string BoxesHintCaption(std::string hint) {
    if (!hint.empty() && hint.back() == '|') hint.pop_back();
    return hint;
}

} // namespace

void TTaxChild::BuildBoxes() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(0);
    QWidget* previous = nullptr;
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    for (std::size_t index = 0; index < form_.boxes.size(); ++index) {
        const Box& box = form_.boxes[index];
        const std::string suffix = box.field.empty() ? std::to_string(index) : std::string(box.field);
        QWidget* panel = MakeFormBox(*this, "bx" + suffix, box.caption);
        panel->setMinimumSize(kBoxesCellWidth * box.at.cols, kBoxesCellHeight * box.at.rows);
        panel->setProperty("helpContext", box.help);
        grid->addWidget(panel, box.at.row, box.at.col, box.at.rows, box.at.cols);
        boxes_.push_back(panel);
        panel->installEventFilter(this);
        QWidget* editor = nullptr;
        const std::string field(box.field);
        switch (box.kind) {
        case BoxKind::Amount:
        case BoxKind::Text:
        case BoxKind::Masked: {
            auto* edit = new platform::ui::TDBEdit(panel);
            edit->setObjectName(platform::ui::ToQString("ed" + suffix));
            edit->setFrame(false);
            edit->SetDataSource(&source_);
            edit->SetDataField(field);
            edit->OnError = [&dialogs] { platform::ui::ShowEventHandlerError(dialogs); };
            if (box.kind == BoxKind::Masked) edit->SetEditMask(box.accept);
            if (box.kind == BoxKind::Amount) {
                edit->setAlignment(Qt::AlignRight);
                QObject::connect(edit, &QLineEdit::textChanged, this,
                                 platform::ui::GuardedHandler(dialogs, [this, edit](const QString&) {
                                     AdjustFontSize(*edit);
                                 }));
                AdjustFontSize(*edit);
            }
            editor = edit;
            break;
        }
        case BoxKind::List: {
            auto* combo = new platform::ui::TDBComboBox(panel);
            combo->setObjectName(platform::ui::ToQString("cb" + suffix));
            combo->SetItems(BoxesSplitItems(box.items));
            combo->SetDataSource(&source_);
            combo->SetDataField(field);
            combo->OnError = [&dialogs] { platform::ui::ShowEventHandlerError(dialogs); };
            editor = combo;
            break;
        }
        case BoxKind::Flag: {
            auto* check = new platform::ui::TDBCheckBox(panel);
            check->setObjectName(platform::ui::ToQString("ck" + suffix));
            check->SetDataSource(&source_);
            check->SetDataField(field);
            editor = check;
            break;
        }
        case BoxKind::Label:
        case BoxKind::Empty:
            break;
        }
        if (editor == nullptr) continue;
        editor->setFocusPolicy(box.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        if (!box.tabStop) SetBoxCaptionColor(*panel, kBoxCaptionMaroon);
        if (!box.hint.empty()) shell::SetHint(*editor, box.hint);
        editor->installEventFilter(this);
        AddBoxEditor(*panel, *editor);
        if (previous != nullptr) QWidget::setTabOrder(previous, editor);
        previous = editor;
    }
    // Later opens (a reopen after a conflict) make new fields: they get the
    // amount entry again.
    returns_->AfterOpen = [this](platform::TDataSet&) {
        if (shown_) InstallAmountEntry();
    };
}

QWidget* TTaxChild::BoxWidget(std::size_t index) const { return index < boxes_.size() ? boxes_[index] : nullptr; }

QWidget* TTaxChild::EditorOf(std::string_view field) const {
    for (const char* head : {"ed", "cb", "ck"})
        if (auto* editor = findChild<QWidget*>(platform::ui::ToQString(head + std::string(field)))) return editor;
    return nullptr;
}

void TTaxChild::InstallAmountEntry() {
    if (!returns_->Active()) return;
    for (int index = 0; index < returns_->FieldCount(); ++index) {
        platform::TField& field = returns_->Fields()[index];
        if (field.DataType() != platform::ftCurrency) continue;
        field.OnSetText = [this](platform::TField& sender, std::string_view text) {
            sender.SetAsCurrency(datamodel::TextToAmount(text, services_.Program.PrefImpliedDecimal).Scaled());
        };
    }
}

void TTaxChild::AdjustFontSize(QWidget& sender) {
    auto* edit = dynamic_cast<platform::ui::TDBEdit*>(&sender);
    if (edit == nullptr || edit->Field() == nullptr || edit->Field()->DataType() != platform::ftCurrency) return;
    const platform::TDataSet* dataSet = edit->DataSource() != nullptr ? edit->DataSource()->DataSet() : nullptr;
    if (dataSet == nullptr || !dataSet->Active()) return;
    QFont font = edit->font();
    font.setPointSize(edit->Field()->AsCurrency() <= kBoxesLargestTenPointAmount ? kBoxesAmountPoints
                                                                                 : kBoxesLargeAmountPoints);
    edit->setFont(font);
}

void TTaxChild::SetReleaseTabStop(QWidget& sender) {
    QWidget* box = IsFormBox(sender) ? &sender : sender.parentWidget();
    if (box == nullptr || !IsFormBox(*box) || !services_.ChooseTabStop) return;
    const std::vector<QWidget*> editors = BoxEditors(*box);
    if (editors.empty()) return;
    TabStopRequest request;
    request.BoxCaption = BoxCaption(*box);
    for (const QWidget* editor : editors) {
        if (request.BoxCaption.empty()) request.BoxCaption = BoxesHintCaption(shell::Hint(*editor));
        request.CurrentTabStops.push_back((editor->focusPolicy() & Qt::TabFocus) != 0);
    }
    request.TopLeft = box->mapToGlobal(QPoint(0, 0));
    const std::optional<bool> tabStop = services_.ChooseTabStop(request);
    if (!tabStop) return;
    for (QWidget* editor : editors) {
        editor->setFocusPolicy(*tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        editor->update();
        QCursor::setPos(editor->mapToGlobal(QPoint(-5, editor->height() / 2)));
    }
    SetBoxCaptionColor(*box, TabStopCaptionColor(BoxCaptionColor(*box), *tabStop));
    StoreTabStops(editors, *tabStop);
}

bool TTaxChild::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ContextMenu) return true; // the right click chooses the tab stop
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        platform::ui::RunGuarded(services_.Desktop.dialogs, [this, widget] { SetReleaseTabStop(*widget); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace formkit
