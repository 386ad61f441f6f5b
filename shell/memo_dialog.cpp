// TMemoDialog: shows the notes editor over a data set's current record
// (see memo_dialog.h).
#include "shell/memo_dialog.h"

#include "platform/dataset/data_set.h"

#include <QDialog>
#include <QWidget>

#include <memory>
#include <utility>

namespace shell {

// Copies its stored settings into a fresh notes editor at each Execute, so a changed caption,
// field or help topic takes effect at the next showing. ExecuteAndPost wraps Execute and compares
// the data set's state before and after it to decide on posting.
TMemoDialog::TMemoDialog(MemoEditorContext context, QWidget* window, platform::TComponent* owner)
    : platform::TComponent(owner), context_(std::move(context)), window_(window) {}

TMemoDialog::~TMemoDialog() = default;

platform::TDataSet* TMemoDialog::DataSet() const { return dataSet_.DataSet(); }

void TMemoDialog::SetDataSet(platform::TDataSet* dataSet) { dataSet_.SetDataSet(dataSet); }

bool TMemoDialog::Execute() {
    auto editor = std::make_unique<TMemodg>(context_, window_);
    editor->SetRegKey(regIniFile_);
    editor->SetCaption(caption_);
    editor->SetHelpTopic(helpContext_);
    editor->DataSource().SetDataSet(DataSet());
    editor->Memo().SetDataField(noteField_);
    editor->Memo().SetReadOnly(readOnly_);
    return editor->exec() == QDialog::Accepted;
}

bool TMemoDialog::ExecuteAndPost() {
    // Sampled before the editor opens, because typing turns dsBrowse into dsEdit; an edit or
    // insert already open at this point stays the caller's to post.
    const bool wasBrowsing = DataSet() != nullptr && DataSet()->State() == platform::dsBrowse;
    const bool okay = Execute();
    platform::TDataSet* dataSet = DataSet();
    if (wasBrowsing && dataSet != nullptr && dataSet->State() == platform::dsEdit) dataSet->Post();
    return okay;
}

} // namespace shell
