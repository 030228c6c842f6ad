// Unsaved text kept through the loss of the display: with the windows gone no one can
// be asked about saving, so every document with unsaved changes is written into the
// user's private recovery folder, and the next start offers those texts again as
// modified documents, named as their files.
#pragma once

#include <string>

namespace editor {

// Below the settings folder; made with mode 0700 and checked to be the user's own.
inline constexpr const char* kRecoveryFolderName = "Recovery";
// The list of kept texts inside the recovery folder.
inline constexpr const char* kRecoveryListName = "documents.json";

// The recovery folder ("" before the settings were located). Ends with "/".
std::string RecoveryFolder();
// Writes the text of every document that needs saving into the recovery folder, beside
// what an earlier loss left there and was not taken yet. The number of texts written;
// -1 when the folder could not be had. Touches no window.
int WriteRecoveryFiles();
// Start-up, after the remembered files are open: each kept text becomes the text of its
// file's document (opened when it is not open yet; a new document of that name when
// the file is gone) or of a new untitled document of its name, marked modified; the
// kept copies are removed once taken. The number of documents restored.
int RestoreRecoveredDocuments();

}  // namespace editor
