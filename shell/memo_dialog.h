// TMemoDialog: the component a window keeps to edit the note (the memo
// field NoteField, "Notes") of the current record of its data set. Execute
// makes the notes editor (TMemodg, memo_editor_window.h), binds it to the
// data set, shows it modally and frees it; ExecuteAndPost adds the posting
// the windows do afterwards.
//
// The data set is borrowed: the component follows it through a data source
// of its own, so that DataSet() becomes null when the data set is
// destroyed first.
//
// Qt's user-interface thread only; a QApplication must exist for Execute.
#pragma once

#include "platform/base/component.h"
#include "platform/dataset/data_link.h"
#include "shell/memo_editor_window.h"

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace platform {
class TDataSet;
} // namespace platform

namespace shell {

class TMemoDialog : public platform::TComponent {
public:
    static constexpr std::string_view kDefaultNoteField = "Notes";
    static constexpr int32_t kDefaultHelpContext = 137;
    static constexpr std::string_view kDefaultRegIniFile = "QUILLORY";

    // The editor is shown over `window` (may be null) with `context`, whose
    // references must outlive the component. `owner` as for TComponent.
    explicit TMemoDialog(MemoEditorContext context, QWidget* window = nullptr, platform::TComponent* owner = nullptr);
    ~TMemoDialog() override;

    // The data set whose current record holds the note; null when none was
    // set or it has been destroyed.
    platform::TDataSet* DataSet() const;
    void SetDataSet(platform::TDataSet* dataSet);
    const std::string& NoteField() const noexcept { return noteField_; }
    void SetNoteField(std::string_view name) { noteField_ = std::string(name); }
    // The editor's caption; empty keeps "Notes".
    const std::string& Caption() const noexcept { return caption_; }
    void SetCaption(std::string_view caption) { caption_ = std::string(caption); }
    // The help topic of the editor's Help button; 0 disables it.
    int32_t HelpContext() const noexcept { return helpContext_; }
    void SetHelpContext(int32_t topic) { helpContext_ = topic; }
    // The settings key under which the font settings are kept.
    const std::string& RegIniFile() const noexcept { return regIniFile_; }
    void SetRegIniFile(std::string_view key) { regIniFile_ = std::string(key); }
    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }

    // Shows the notes editor over the current record and answers whether
    // the user pressed OK. The note stays in the record (in edit state when
    // the user typed) for the caller to post. Raises EDatabaseError "Field
    // 'X' not found" when the open data set has no NoteField; the editor is
    // freed also when showing it fails.
    bool Execute();
    // Execute, then posts the record when the data set was browsing before
    // and is in edit state afterwards (the post's errors pass on); answers
    // what Execute answered.
    bool ExecuteAndPost();

private:
    MemoEditorContext context_;
    QWidget* window_;
    // Follows the data set; a destroyed data set detaches itself.
    platform::TDataSource dataSet_;
    std::string noteField_{kDefaultNoteField};
    std::string caption_;
    int32_t helpContext_ = kDefaultHelpContext;
    std::string regIniFile_{kDefaultRegIniFile};
    bool readOnly_ = false;
};

} // namespace shell
