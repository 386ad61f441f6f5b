// TDBMemo: a multi-line plain-text editor bound to a memo or string field
// of a data set. Like TDBEdit, a key that would change the text first puts
// the data set into edit mode and is refused when that is not possible; the
// text goes into the field when the memo loses the focus, on UpdateRecord
// and when the data set posts. A string field limits the length to its
// size. Lines are kept with CR LF in the field, as the program stores them.
//
// The data source must outlive the memo or be unbound first. Qt's
// user-interface thread only.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/dataset/field.h"
#include "platform/widgets/field_data_link.h"

#include <QPlainTextEdit>

#include <functional>
#include <string>
#include <string_view>

class QFocusEvent;
class QKeyEvent;

namespace platform::ui {

class TDBMemo : public QPlainTextEdit {
public:
    explicit TDBMemo(QWidget* parent = nullptr);

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    const std::string& DataField() const noexcept { return link_.FieldName(); }
    // Raises EDatabaseError "Field 'X' not found" when the open data set has
    // no such field.
    void SetDataField(std::string_view name);
    TField* Field() const noexcept { return link_.Field(); }
    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool value);

    // Writes a changed text into the field; the field's errors pass on.
    void UpdateRecord() { link_.UpdateRecord(); }

    // Errors of the memo's own event handlers; see HandleControlError.
    std::function<void()> OnError;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowField();
    void UpdateOptions();
    void WriteField();

    TFieldDataLink link_;
    bool readOnly_ = false;
    bool showing_ = false;
};

} // namespace platform::ui
