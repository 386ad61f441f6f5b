// ResetPdfWriterSettings: puts the settings of the PDF writer that serves
// the program's PDF output back to their neutral state, so that the next
// PDF job neither skips its save prompt nor writes into the file, with the
// security and document properties, of an earlier job. The program calls it
// when the main window and each form window are made and freed, and after
// PDF output.
//
// The settings live in the current user's settings store, key "Software",
// section "RODURID", every value a string. One user-interface thread, as
// the store.
#pragma once

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace shell {

// Writes, in this order, "BypassSaveAs" = "0", "OutputFile" = "",
// "AddSecurity" = "0", "Level" = "1", and "UserPassword", "MasterPassword",
// "Author", "Title", "Subject", "Creator", "Producer" = "" into
// "Software\RODURID" of `store` (creating the keys when missing and
// replacing values of any kind in place), then writes the store to its
// file. A store that cannot be written raises its file layer's
// platform::EInOutError; the values are set in memory all the same, and
// the store's next flush tries again.
void ResetPdfWriterSettings(platform::settings::SettingsStore& store);

} // namespace shell
