// TDBComboBox: the field-bound list of fixed texts (see db_combo_box.h).
#include "platform/widgets/db_combo_box.h"

#include "platform/text/ansi_case.h"
#include "platform/widgets/qt_text.h"

namespace platform::ui {

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] { WriteField(); };
    connect(this, &QComboBox::activated, this, [this](int index) { Pick(index); });
}

void TDBComboBox::SetDataSource(TDataSource* source) {
    link_.SetDataSource(source);
    ShowField();
}

void TDBComboBox::SetDataField(std::string_view name) { link_.SetFieldName(name); }

void TDBComboBox::SetItems(std::span<const std::string_view> items) {
    items_.assign(items.begin(), items.end());
    clear();
    for (const std::string& item : items_) addItem(ToQString(item));
    ShowField();
}

std::string TDBComboBox::Text() const {
    const int index = currentIndex();
    return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index)] : std::string();
}

void TDBComboBox::ShowField() {
    const TField* field = link_.Field();
    int index = -1;
    if (field != nullptr && !field->IsNull()) {
        const std::string value = field->AsString();
        for (size_t i = 0; i < items_.size() && index < 0; ++i)
            if (AnsiSameText(items_[i], value)) index = static_cast<int>(i);
    }
    setCurrentIndex(index);
}

void TDBComboBox::WriteField() {
    StoreChosenText(*link_.Field(), Text());
}

void TDBComboBox::Pick(int index) {
    PickInBoundControl(link_, [this] { ShowField(); }, [this, index] { setCurrentIndex(index); }, OnError);
}

} // namespace platform::ui
