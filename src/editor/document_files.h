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

#include "editor/documents.h"

namespace editor {

struct LineEndingEntry {
    int mode;  // the editing component's end-of-line mode
    int length;
    const char* sequence;
    const char* name;
};
enum LineEndingIndex : int { LineEndingLF = 0, LineEndingCRLF = 1, LineEndingCR = 2 };
const std::array<LineEndingEntry, 3>& LineEndingTable();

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
int DetectLineEnding(std::string_view text);
// Whether every line end of `text` is already the one of LineEndingIndex `index`, so a
// conversion to it would change nothing.
bool HasOnlyLineEnding(std::string_view text, int index);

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
// Whether a file chosen in a save requester may be written: true when there is none
// there, else the user's answer to the question whether to replace it (the requester
// does not ask, and an extension it adds may name a file the user never saw).
bool ConfirmReplacingFile(const std::string& path);
void SetLineEnding(EditorDocument* document, int index);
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

}  // namespace editor
