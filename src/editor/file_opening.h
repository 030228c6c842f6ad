// Opening a list of files as documents: each one loaded (into a new document, in one
// batch when several are opened together), found open already, or failed and named in
// one warning; what came of it in the status field. A session file among them is taken
// as a session only through the opener the caller gives, which lets the opening of
// sessions rest on this.
#pragma once

#include <string>
#include <vector>

#include "editor/document_records.h"

namespace editor {

// Opens the session file the user chose to take as one: kDocumentDone, kDocumentFailed
// or kDocumentCancelled.
using SessionOpener = int (*)(const std::string& path);

// Whether each file loaded is told to the observers as Opened: an open the user asked
// for tells each; the restore of a start's or a session's tabs tells none (it tells its
// last file itself once all are open).
enum class OpenedNotice { EachFile, None };

// An empty list shows the open requester. Without an opener every file is opened as its
// text. With one (and not `silent`) the user is asked whether a session file is opened
// as a session: Yes hands it to the opener and leaves the rest of the list, Cancel leaves
// the rest of the list, No opens its text. The result is the document of the last path
// handled.
EditorDocument* OpenFileList(const std::vector<std::string>& paths, bool silent, SessionOpener openSession,
                             OpenedNotice notice = OpenedNotice::EachFile);
// OpenFileList for a list opened together, as text: one batch, each file loaded
// unshown, and the last one loaded activated at the end (none when `keepActive`). No
// file is told as Opened: the tabs of a restore are opened so.
EditorDocument* OpenDocumentFilesUnshown(const std::vector<std::string>& paths, bool silent, bool keepActive);

std::string FormatFilesNotLoaded(int count, const std::string& list);

}  // namespace editor
