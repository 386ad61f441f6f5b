// TDBRadioGroup: the field-bound radio group (see db_radio_group.h).
#include "platform/widgets/db_radio_group.h"

#include "platform/text/ansi_case.h"
#include "platform/widgets/qt_text.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform::ui {

// Reacts to idClicked, which setChecked does not emit, so showing a field's value through
// ShowIndex cannot come back as a pick and put the data set into edit mode.
TDBRadioGroup::TDBRadioGroup(QWidget* parent) : QGroupBox(parent), buttons_(new QButtonGroup(this)) {
    setLayout(new QVBoxLayout);
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] { WriteField(); };
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) { Pick(id); });
}

void TDBRadioGroup::SetDataSource(TDataSource* source) {
    link_.SetDataSource(source);
    ShowField();
}

void TDBRadioGroup::SetDataField(std::string_view name) { link_.SetFieldName(name); }

void TDBRadioGroup::SetItems(std::vector<TRadioItem> items) {
    // The old buttons leave the group and the layout at once but are deleted later, so a button
    // whose click is still being handled is not destroyed under it. Until then they remain
    // children of the box, hence the hiding.
    for (QRadioButton* button : buttonList_) {
        buttons_->removeButton(button);
        layout()->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    buttonList_.clear();
    items_ = std::move(items);
    for (size_t i = 0; i < items_.size(); ++i) {
        auto* button = new QRadioButton(ToQString(items_[i].Caption), this);
        layout()->addWidget(button);
        // The id is the item's index, which idClicked hands to Pick.
        buttons_->addButton(button, static_cast<int>(i));
        buttonList_.push_back(button);
    }
    ShowField();
}

QRadioButton* TDBRadioGroup::Button(int index) const {
    return index >= 0 && index < static_cast<int>(buttonList_.size()) ? buttonList_[static_cast<size_t>(index)]
                                                                      : nullptr;
}

// The index must be valid; callers rule out -1 first.
const std::string& TDBRadioGroup::ItemValue(int index) const {
    const TRadioItem& item = items_[static_cast<size_t>(index)];
    return item.Value.empty() ? item.Caption : item.Value;
}

// Changes only the display and itemIndex_, not the field; -1 unchecks all the buttons.
void TDBRadioGroup::ShowIndex(int index) {
    itemIndex_ = index;
    // Exclusive groups cannot uncheck their last button.
    buttons_->setExclusive(false);
    for (size_t i = 0; i < buttonList_.size(); ++i) buttonList_[i]->setChecked(static_cast<int>(i) == index);
    buttons_->setExclusive(true);
}

// The first match wins when items share a value. With the values "1" and "2", a field text of "2"
// checks index 1; a Null field gives -1 without any comparison.
void TDBRadioGroup::ShowField() {
    const TField* field = link_.Field();
    int index = -1;
    if (field != nullptr && !field->IsNull()) {
        const std::string text = field->Text();
        for (int i = 0; i < static_cast<int>(items_.size()) && index < 0; ++i)
            if (AnsiSameText(text, ItemValue(i))) index = i;
    }
    ShowIndex(index);
}

// Runs through the link's UpdateData, which calls it only with a bound field, so Field() needs no
// null test here.
void TDBRadioGroup::WriteField() {
    if (itemIndex_ < 0)
        link_.Field()->Clear();
    else
        link_.Field()->SetText(ItemValue(itemIndex_));
}

// Qt has already checked the clicked button, so a refused edit must run ShowField to restore the
// old one. On success ShowIndex sets itemIndex_ before the link's UpdateRecord makes WriteField
// read it.
void TDBRadioGroup::Pick(int index) {
    PickInBoundControl(link_, [this] { ShowField(); }, [this, index] { ShowIndex(index); }, OnError);
}

} // namespace platform::ui
