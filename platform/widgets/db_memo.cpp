// TDBMemo: the field-bound multi-line editor (see db_memo.h).
#include "platform/widgets/db_memo.h"

#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace platform::ui {

namespace db_memo {
namespace {

// The field keeps CR LF between lines; the editor knows LF only.
std::string ToFieldLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string FromFieldLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

} // namespace
} // namespace db_memo

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnActiveChange = [this] { UpdateOptions(); };
    link_.OnEditingChange = [this] { UpdateOptions(); };
    link_.OnUpdateData = [this] { WriteField(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        // A string field holds no more than its size.
        const TField* field = link_.Field();
        if (field != nullptr && IsSizedTextField(*field) && field->Size() > 0) {
            const std::string text = db_memo::ToFieldLines(FromQString(toPlainText()));
            if (static_cast<int>(text.size()) > field->Size()) {
                showing_ = true;
                textCursor().deletePreviousChar();
                showing_ = false;
            }
        }
        link_.Modified();
    });
    UpdateOptions();
}

void TDBMemo::SetDataSource(TDataSource* source) {
    link_.SetDataSource(source);
    ShowField();
}

void TDBMemo::SetDataField(std::string_view name) { link_.SetFieldName(name); }

void TDBMemo::SetReadOnly(bool value) {
    readOnly_ = value;
    link_.SetReadOnly(value);
    UpdateOptions();
}

void TDBMemo::UpdateOptions() { setReadOnly(readOnly_ || !link_.CanModify()); }

void TDBMemo::ShowField() {
    UpdateOptions();
    const TField* field = link_.Field();
    // The same text is left alone, so that entering edit mode for a key
    // keeps the cursor the key works at.
    const QString text = field == nullptr ? QString() : ToQString(db_memo::FromFieldLines(field->AsString()));
    if (text == toPlainText()) return;
    showing_ = true;
    setPlainText(text);
    showing_ = false;
}

void TDBMemo::WriteField() {
    link_.Field()->SetAsString(db_memo::ToFieldLines(FromQString(toPlainText())));
}

void TDBMemo::keyPressEvent(QKeyEvent* event) {
    if (!AcceptTextKey(link_, *event, true, OnError)) return;
    QPlainTextEdit::keyPressEvent(event);
}

void TDBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    try {
        UpdateRecord();
    } catch (...) {
        HandleControlError(OnError);
    }
}

} // namespace platform::ui
