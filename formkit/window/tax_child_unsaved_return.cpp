// What the window keeps of the return being typed when the year database
// file was replaced or removed under the program (engine error 30380): no
// save can reach the file any more, so the message offers the typed values
// on the clipboard, each box's caption and value to a line, to be entered
// again once the program has started again (see tax_child.h).
#include "formkit/window/tax_child.h"

#include "datamodel/message_routines.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/access/table.h"
#include "engine/storage/file/database_file_errors.h"
#include "formkit/window/form_box.h"
#include "formkit/window/form_host.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"

#include <QList>

#include <string>

namespace formkit {
namespace tax_child_unsaved_return {
namespace {

constexpr std::string_view kOffer =
    "\r\n\r\nThe return you were typing was not saved. Copy it to the clipboard (each box with its value, one to "
    "a line), to enter it again once the program has started again?";
// Message-box indexes (message_routines.h): Yes/No, Yes preselected, the
// warning icon.
constexpr int32_t kButtonsYesNo = 4;
constexpr int32_t kDefaultFirst = 0;
constexpr int32_t kIconWarning = 3;
// The object names of the boxes: "bx" + the first column's name.
constexpr std::string_view kBoxPrefix = "bx";

// A column's value as the window shows it: "X" for a set flag, the display
// text otherwise; empty for none.
std::string ShownValue(const platform::TField& field) {
    if (field.IsNull()) return {};
    if (field.DataType() == platform::ftBoolean) return field.AsBoolean() ? "X" : "";
    return platform::TrimStr(field.DisplayText());
}

// A caption on one line: its lines joined by blanks.
std::string OneLine(std::string caption) {
    for (char& c : caption)
        if (c == '\n' || c == '\r') c = ' ';
    return platform::TrimStr(caption);
}

} // namespace
} // namespace tax_child_unsaved_return

std::string TTaxChild::TypedReturnText() const {
    using namespace tax_child_unsaved_return;
    std::string text;
    const auto add = [&text, this](const std::string& caption, std::string_view column) {
        const platform::TField* field = column.empty() ? nullptr : returns_->FindField(column);
        const std::string value = field != nullptr ? ShownValue(*field) : std::string();
        if (!value.empty()) text += caption + ": " + value + "\n";
    };
    // The boxes the window shows, in the order it made them, each with the
    // columns it edits.
    for (const QWidget* box : findChildren<QWidget*>()) {
        const std::string name = platform::ui::FromQString(box->objectName());
        if (!IsFormBox(*box) || !name.starts_with(kBoxPrefix) || name.size() == kBoxPrefix.size()) continue;
        const std::string column = name.substr(kBoxPrefix.size());
        if (EditorOf(column) == nullptr) continue;
        const std::string caption = OneLine(BoxCaption(*box));
        add(caption, column);
        for (const Box& described : form_.boxes)
            if (described.field == column && !described.field2.empty()) add(caption, described.field2);
    }
    return text;
}

bool TTaxChild::OfferTypedReturn(const std::exception& error) {
    using namespace tax_child_unsaved_return;
    const auto* engine = dynamic_cast<const zod::EZODException*>(&error);
    if (engine == nullptr || engine->NativeError() != zod::kErrDatabaseFileReplaced) return false;
    const std::string caption = platform::ui::FromQString(windowTitle());
    if (datamodel::ShowMessageBox(services_.Desktop.dialogs, std::string(error.what()) + std::string(kOffer), caption,
                                  kButtonsYesNo, kDefaultFirst, kIconWarning) == datamodel::mrYes)
        services_.MainWindow.CopyToClipboard(TypedReturnText());
    return true;
}

} // namespace formkit
