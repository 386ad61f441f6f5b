// TDBLookupComboBox: the field-bound lookup list (see
// db_lookup_combo_box.h).
#include "platform/widgets/db_lookup_combo_box.h"

#include "platform/dataset/data_set.h"
#include "platform/text/ansi_case.h"
#include "platform/widgets/qt_text.h"

namespace platform::ui {

// Hears the list data set's changes and has the box read the list again.
class TDBLookupComboBox::ListLink final : public TDataLink {
public:
    explicit ListLink(TDBLookupComboBox& box) : box_(box) {}

protected:
    void ActiveChanged() override { box_.ReadList(); }
    void DataSetChanged() override { box_.ReadList(); }
    // A move within the list changes nothing shown.
    void DataSetScrolled(int distance) override { (void)distance; }

private:
    TDBLookupComboBox& box_;
};

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent)
    : QComboBox(parent), listLink_(std::make_unique<ListLink>(*this)) {
    setEditable(false);
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] { WriteField(); };
    connect(this, &QComboBox::activated, this, [this](int index) { Pick(index); });
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

void TDBLookupComboBox::SetDataSource(TDataSource* source) {
    link_.SetDataSource(source);
    ShowField();
}

void TDBLookupComboBox::SetDataField(std::string_view name) { link_.SetFieldName(name); }

TDataSource* TDBLookupComboBox::ListSource() const { return listLink_->DataSource(); }

void TDBLookupComboBox::SetListSource(TDataSource* source) {
    listLink_->SetDataSource(source);
    ReadList();
}

void TDBLookupComboBox::SetKeyField(std::string_view name) {
    keyField_ = std::string(name);
    ReadList();
}

void TDBLookupComboBox::SetListField(std::string_view name) {
    listField_ = std::string(name);
    ReadList();
}

void TDBLookupComboBox::ReadList() {
    // A list being edited is read again once it is posted or cancelled;
    // moving it now would post the half-made record.
    if (reading_) return;
    if (TDataSet* list = listLink_->DataSet(); list != nullptr && list->Active() && list->State() != dsBrowse) return;
    reading_ = true;
    clear();
    keys_.clear();
    TDataSet* list = listLink_->DataSet();
    try {
        if (list != nullptr && list->Active() && !keyField_.empty() && !listField_.empty()) {
            const TField& key = list->FieldByName(keyField_);
            const TField& shown = list->FieldByName(listField_);
            list->DisableControls();
            const TBookmark place = list->GetBookmark();
            try {
                for (list->First(); !list->Eof(); list->Next()) {
                    keys_.push_back(key.AsString());
                    addItem(ToQString(shown.DisplayText()));
                }
                if (!place.empty()) list->GotoBookmark(place);
            } catch (...) {
                list->EnableControls();
                throw;
            }
            list->EnableControls();
        }
    } catch (...) {
        reading_ = false;
        ShowField();
        throw;
    }
    reading_ = false;
    ShowField();
}

void TDBLookupComboBox::ShowField() {
    const TField* field = link_.Field();
    int index = -1;
    if (field != nullptr && !field->IsNull()) {
        const std::string value = field->AsString();
        for (size_t i = 0; i < keys_.size() && index < 0; ++i)
            if (AnsiSameText(keys_[i], value)) index = static_cast<int>(i);
    }
    setCurrentIndex(index);
}

std::string TDBLookupComboBox::KeyValue() const {
    const int index = currentIndex();
    return index >= 0 && index < static_cast<int>(keys_.size()) ? keys_[static_cast<size_t>(index)] : std::string();
}

void TDBLookupComboBox::WriteField() {
    StoreChosenText(*link_.Field(), KeyValue());
}

void TDBLookupComboBox::Pick(int index) {
    PickInBoundControl(link_, [this] { ShowField(); }, [this, index] { setCurrentIndex(index); }, OnError);
}

} // namespace platform::ui
