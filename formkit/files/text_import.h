// File > Import > ASCII Text File... of a form window: the returns of a
// comma-separated text file, one line per return in the form's column
// layout (FormDataFiles::textImport), imported into the window's table
// for its client.
//
// The command, in order:
//   1. The open dialog "Locate the ASCII Text File for Client "<id>"" in
//      PrefTextDirectory, text files offered first; Cancel ends it. The
//      chosen folder becomes PrefTextDirectory.
//   2. The checking pass reads every line (text_import_line.h): a first
//      line of the wrong width reports the file as no import file of the
//      form (resource 1010), any other refusal as bad import data with its
//      line number (1011), both captioned "Import failed!"; nothing is
//      written then.
//   3. "Filtering Option", only when lines carry client ids; then the
//      confirmation of the number of lines to import and "Rollup Option"
//      (not for a layout that only appends, nor for "~APPEND~.TXT", the
//      lines an earlier import of a layout that rejects conflicts kept
//      out: both append every line, nothing erased).
//      Any answer but going on ends the command without a word.
//   4. The import pass (text_import_step.h, over text_import_pass.h) in
//      one transaction of the current-year database with the window in
//      its importing state
//      (import_run.h): the existing returns erased first when asked, the
//      main window's meter one part per line, the return count every 100
//      returns. Every return arrives, or none: an error anywhere in the
//      pass (an erase the table refuses included: "Unable to erase existing
//      records. Table may be in use by another user.") rolls all of it
//      back, erased returns included. A person's full name that a line
//      gives without its first or last name is split by the name
//      question (import_name_question.h); its Abort ends the command with
//      "Import aborted", nothing of the file stored.
//   5. A layout that rejects conflicts: the lines kept out saved as
//      "~APPEND~.TXT" beside the file and the warning log shown with
//      them and its footer; no such file remains after an import that
//      kept none out. A layout with an imported-file tray message shows it
//      (the file as its title) after an import that kept no line out.
//   6. Always: the client header, the messages pane cleared, the meter
//      hidden, the window's index as before, the first return current and
//      the TIN edit focused.
//
// Qt's user-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace formkit {

class TTaxChild;

inline constexpr std::string_view kTextImportOpenTitle = "Locate the ASCII Text File for Client \"%s\"";
inline constexpr std::string_view kTextImportOpenFilter =
    "RIRIDE files|RIRIDE*.*|Text files (*.TXT)|*.TXT|All files (*.*)|*.*";
inline constexpr int32_t kTextImportOpenFilterIndex = 2;
inline constexpr std::string_view kTextImportEraseFailed =
    "Unable to erase existing records. Table may be in use by another user";
inline constexpr std::string_view kTextImportAnnounceTitle = "Importing...Do NOT Interrupt";
inline constexpr int32_t kTextImportAnnounceThreshold = 500;
inline constexpr int32_t kTextImportReturnCountInterval = 100;

// The confirmation's text: "File specification <file> in folder" CR LF
// "<folder> contains <count> record(s)."
std::string TextImportConfirmText(std::string_view fileName, std::string_view folder, uint32_t count);

// The information box of the lines left out for their key (the layout's
// duplicatesTitle): "Records Imported = " + (`confirmed` - `duplicates`),
// CR LF, the layout's duplicatesCaption + `duplicates`.
struct TextImportLayout;
std::string TextImportDuplicatesText(const TextImportLayout& layout, uint32_t confirmed, int32_t duplicates);

// Step 1 for `layout` (its open title when it has one): the file chosen,
// its folder now PrefTextDirectory; empty when cancelled.
struct TextImportLayout;
std::string ChooseTextImportFile(TTaxChild& window, const TextImportLayout& layout);

// Step 2 with its messages for the layout `layout` of `window`'s form:
// the checking pass into `check`; false after a refusal was shown (message
// 1010 naming the layout's fileKind or the form, 1011 with the line).
// A refusal shown in a box of its own (ETextImportRefused, a date too
// late) ends with the silent platform::EAbort.
struct TextImportCheck;
bool CheckTextImportFileShown(TTaxChild& window, const std::string& fileName, const TextImportLayout& layout,
                              TextImportCheck& check);

// Runs the command on `window` (see the top of the file). A form without
// a text-import layout is refused with a message. Ends with the silent
// platform::EAbort after a message the user has seen; other errors pass on
// after everything was rolled back.
void ImportTextFile(TTaxChild& window);

} // namespace formkit
