// Moving text between files and documents: loading into a new or an existing
// document, writing through the checked writer, Save, Save As, Save All, line-ending
// modes and their conversion, and the check for changes made outside the program.
//
// A file's bytes reach the editing component as they are: only a byte-order-marked
// UTF-16 or UTF-32 file is converted (to UTF-8); a UTF-8 mark is dropped. NUL bytes and
// invalid UTF-8 survive a load and a save. Saving writes the component's own buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/document_records.h"
#include "editor/file_requesters.h"
#include "editor/line_endings.h"

namespace editor {

// How the bytes of a document file are read.
struct DecodedDocument {
    int encoding = 0;  // core::kEncoding... the mark named (UTF-8 without a mark too)
    std::size_t markLength = 0;
    bool converted = false;  // the text below replaces the bytes after the mark
    std::string text;        // UTF-8, only when converted
};
// The encoding by the byte-order mark; UTF-16 and UTF-32 (either byte order) are
// converted to UTF-8, everything else is taken as its bytes after the mark.
DecodedDocument DecodeDocumentBytes(const std::uint8_t* data, std::size_t size);

// Reads a file into the document (or a new one); null when it cannot be read (a folder
// is refused), with the system's reason in `reason`. Tab bar updates are locked meanwhile.
// A new document whose longest line is over kLongLineBytes is loaded only when the user
// agrees; `declined` tells that they did not.
EditorDocument* LoadDocumentFile(const std::string& path, EditorDocument* document,
                                 std::string* reason = nullptr, bool* declined = nullptr);
// Writes the document's whole text to the path through the checked writer; false (with
// the reason) when the target is read-only, a folder, or the write fails (the file is
// then untouched).
bool WriteDocumentFile(EditorDocument* document, const std::string& path, std::string* reason = nullptr);
// A path as failure messages name it: followed by the reason when there is one.
std::string DescribeFileFailure(const std::string& path, const std::string& reason);
int SaveDocument(EditorDocument* document);
int SaveDocumentAs(EditorDocument* document);
int SaveAllDocuments();
// The warning that the file could not be saved (and why, when the reason is known).
void WarnFileNotSaved(const std::string& path, const std::string& reason = {});
void ConvertLineEndings(EditorDocument* document, int index);
void CheckExternalChanges();
// Set while CheckExternalChanges runs: a question box on the way may bring another
// activation, and one check runs at a time.
bool& CheckingExternalChanges();

// A new document's file goes to the editing component in pieces of this size (marked
// wide text converted a piece at a time), never whole in memory beside it.
inline constexpr std::size_t kFileReadPieceBytes = std::size_t{1} << 20;

// Longer lines make the editing component slow to paint (it lays out a whole line at a
// time): a file with one is opened only when the user agrees.
inline constexpr std::size_t kLongLineBytes = std::size_t{1} << 20;

// Pause before a silent reload, so a program still writing the file can finish.
inline constexpr int kSilentReloadPauseMs = 50;

// Closes the document as the user asks for it: the save question first (with
// `askOnly`, nothing more), then the close tools; the last document gives way to a
// fresh untitled one. 7 closed (with `askOnly`: it may be), else what stopped it.
int CloseDocument(EditorDocument* document, bool askOnly);

}  // namespace editor
