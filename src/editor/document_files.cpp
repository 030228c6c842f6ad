#include "editor/document_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "controls/tab_bar.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "core/text_file.h"
#include "editor/document_batch.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "editor/recent_files.h"
#include "logic/ids.h"
#include "logic/paths.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"
#include "toolkit/file_io.h"
#include "toolkit/file_system.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"

namespace editor {
namespace {

// Room beyond the text when the component's buffer is sized for a load. The component
// grows (copies) its buffer whenever the room left is not larger than what it needs,
// and handing out its text (saving, the line-ending check) needs room for one NUL:
// with one byte to spare the first save after a load would copy the whole text.
constexpr std::size_t kBulkTextSlack = 2;
// The room the component itself would give its text at the first edit: a sixth of it.
// Given at the load, the first key after loading a large file moves the text into it
// instead of copying text and styles into new buffers twice their size together (a
// pause of a few hundred milliseconds at 20 MB, and as much memory again meanwhile).
// The room stays untouched, and so takes no memory, until the text moves into it.
constexpr std::size_t kBulkTextRoomDivisor = 6;
// The smallest piece a file is read in.
constexpr std::size_t kSmallestReadPieceBytes = 64 * 1024;

// The bytes after the first of a UTF-8 character: 10xxxxxx.
constexpr std::uint8_t kUtf8FollowMask = 0xC0;
constexpr std::uint8_t kUtf8FollowBits = 0x80;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The component takes the bytes without telling the notification handler about each
// insertion (whose text the toolkit would copy into a wide string) and without keeping
// them for undo; the caller restores both with EndBulkText.
void BeginBulkText(int editor, std::size_t bytes) {
    SetEditorChangeReports(editor, false);
    SetEditorUndoCollection(editor, false);
    ClearEditorText(editor);
    // The component counts its buffer in 32-bit sizes.
    constexpr std::size_t kLargestBuffer = std::numeric_limits<int>::max();
    const std::size_t needed = std::min(bytes + kBulkTextSlack, kLargestBuffer);
    ReserveEditorText(editor, needed + std::min(bytes / kBulkTextRoomDivisor, kLargestBuffer - needed));
}

void AppendBulkText(int editor, const void* data, std::size_t size) {
    if (size > 0) AppendEditorText(editor, std::string_view(static_cast<const char*>(data), size));
}

void EndBulkText(int editor) {
    SetEditorUndoCollection(editor, true);
    SetEditorChangeReports(editor, true);
}

// The longest line of a text handed over in pieces, measured as the pieces pass: in
// bytes, and in the columns it takes on screen (tabs to the next stop, a character
// of several UTF-8 bytes in one column).
struct LineMeter {
    std::size_t tabWidth = 1;
    std::size_t current = 0;
    std::size_t longest = 0;
    std::size_t column = 0;
    std::size_t widest = 0;
    void Measure(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint8_t byte = bytes[i];
            if (byte == '\n' || byte == '\r') {
                longest = std::max(longest, current);
                widest = std::max(widest, column);
                current = 0;
                column = 0;
            } else {
                ++current;
                if (byte == '\t')
                    column += tabWidth - column % tabWidth;
                else if ((byte & kUtf8FollowMask) != kUtf8FollowBits)
                    ++column;
            }
        }
        longest = std::max(longest, current);
        widest = std::max(widest, column);
    }
};

LineMeter MakeLineMeter() {
    return LineMeter{.tabWidth = static_cast<std::size_t>(std::max(1, core::CurrentSettings().TabWidth))};
}

// The room a marked wide text will take as UTF-8, judged from its first piece.
std::size_t EstimateDecodedBytes(std::size_t firstBytes, std::size_t firstDecoded, std::uint64_t fileBytes) {
    if (firstBytes == 0) return firstDecoded;
    return static_cast<std::size_t>(static_cast<double>(fileBytes) * static_cast<double>(firstDecoded) /
                                    static_cast<double>(firstBytes));
}

// Reads the file into the editor a piece at a time: bytes as they are, or converted
// text for a file marked as UTF-16 or UTF-32, measuring its longest line meanwhile.
// No piece is held longer than it takes to hand it over. False when reading failed.
bool ReadFileIntoEditor(const std::string& path, std::int64_t size, int editor, LineMeter& meter,
                        std::string* reason) {
    FileHandle file(tk::OpenRegularFile(path, tk::kMaxWholeFileBytes, reason));
    if (!file) return false;
    auto fail = [reason](int error) {
        if (reason) *reason = tk::DescribeFileError(error);
        return false;
    };
    // A small file gets a small piece: the piece is zeroed when it is made, and a whole
    // megabyte each time made opening many small files cost that much more each.
    const std::size_t pieceBytes = std::clamp(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)) + 1,
                                              kSmallestReadPieceBytes, kFileReadPieceBytes);
    std::vector<std::uint8_t> chunk(pieceBytes);
    std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
    if (std::ferror(file.get())) return fail(errno);
    const core::ByteOrderMark mark = core::DetectByteOrderMark(chunk.data(), got);
    const bool wide = core::IsWideEncoding(mark.encoding);
    core::WideTextDecoder decoder{.encoding = mark.encoding};
    std::string decoded;
    // A piece as the text it stands for: the bytes themselves unless the text is wide.
    auto textOf = [&](const std::uint8_t* data, std::size_t bytes) {
        if (!wide) return std::string_view(reinterpret_cast<const char*>(data), bytes);
        decoded.clear();
        core::DecodeWidePiece(decoder, data, bytes, decoded);
        return std::string_view(decoded);
    };
    auto hand = [&](std::string_view text) {
        meter.Measure(text.data(), text.size());
        AppendBulkText(editor, text.data(), text.size());
    };
    // The size found before the read, or what was read when the file has grown since.
    const std::size_t fileBytes = std::max(size > 0 ? static_cast<std::size_t>(size) : 0, got);
    const std::string_view first = textOf(chunk.data() + mark.length, got - mark.length);
    BeginBulkText(editor, wide
                              ? EstimateDecodedBytes(got - mark.length, first.size(), fileBytes - mark.length)
                              : fileBytes - mark.length);
    hand(first);
    std::uint64_t total = got;
    while (got == chunk.size()) {
        got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        total += got;
        if (std::ferror(file.get())) return fail(errno);
        // A file that keeps growing while it is read is not taken past the limit.
        if (total > tk::kMaxWholeFileBytes) return fail(EFBIG);
        hand(textOf(chunk.data(), got));
    }
    if (wide) {
        decoded.clear();
        core::FinishWideText(decoder, decoded);
        hand(decoded);
    }
    return true;
}

std::string DocumentStatusText(std::string_view key, const std::string& name) {
    return core::TranslateWithValue("NAME", name, key);
}

// The file at the document's path is still the one it last read or wrote (same file,
// same modification time and size), or the user agrees to save over what changed. A
// file that is gone, or one the document never had, is simply written.
bool ConfirmSaveOverOutsideChanges(EditorDocument& document) {
    const tk::FileStamp& known = document.fileDate;
    if (!known.exists) return true;
    const tk::FileStamp now = tk::ReadFileStamp(document.path);
    if (!now.exists) return true;
    if (now.modifiedNs == known.modifiedNs && now.size == known.size && now.device == known.device &&
        now.inode == known.inode)
        return true;
    ActivateDocument(&document);
    return tk::MessageBox(kProgramTitle, DocumentStatusText("Messages.ChangedBeforeSave", document.name),
                          tk::MessageQuestion, tk::MessageYesNoDefaultNo) == tk::AnswerYes;
}

// A writer that died while it wrote the file in place (another instance killed or
// crashed mid-save, the system going down) left the file's old bytes in a backup and the
// file perhaps cut off: only the user can tell, so they learn where the old text is.
// The backups stay until the user removes them.
void WarnOfInterruptedSave(const std::string& path, const std::string& name) {
    const std::vector<std::string> backups = tk::FindInterruptedSaveBackups(path);
    if (backups.empty()) return;
    std::string list;
    for (const std::string& backup : backups) list += (list.empty() ? "" : "\n") + backup;
    tk::MessageBox(kProgramTitle,
                   core::TranslateWithValues("Messages.SaveInterrupted", {{"NAME", name}, {"PATH", list}}),
                   tk::MessageWarning);
}

}  // namespace

std::string DescribeFileFailure(const std::string& path, const std::string& reason) {
    return reason.empty() ? path : path + ": " + reason;
}

void WarnFileNotSaved(const std::string& path, const std::string& reason) {
    tk::MessageBox(
        kProgramTitle,
        core::TranslateWithValue("PATH", DescribeFileFailure(path, reason), "Messages.FileNotSaved"),
        tk::MessageWarning);
}

DecodedDocument DecodeDocumentBytes(const std::uint8_t* data, std::size_t size) {
    DecodedDocument decoded;
    const core::ByteOrderMark mark = core::DetectByteOrderMark(data, size);
    decoded.markLength = mark.length;
    switch (mark.encoding) {
        case core::kEncodingUtf16LE:
        case core::kEncodingUtf16BE:
        case core::kEncodingUtf32LE:
        case core::kEncodingUtf32BE:
            decoded.encoding = mark.encoding;
            decoded.converted = true;
            decoded.text = core::DecodeText(data + mark.length, size - mark.length, mark.encoding);
            break;
        default:
            // A UTF-8 mark or none: the bytes are the text as they are.
            decoded.encoding = core::kEncodingUtf8;
            break;
    }
    return decoded;
}

namespace {

// Loads the file into the document (a new one when none is given); `unshown` (a new
// document only) leaves the document in view as it is and defers what only a shown
// document needs.
EditorDocument* LoadFile(const std::string& path, EditorDocument* document, std::string* reason,
                         bool* declined, bool unshown) {
    const std::string absolute = MakeAbsolutePath(path);
    if (document && !IsOpenDocument(document)) return nullptr;
    // Only plain files: a pipe or a device would block or never end, and the editing
    // component counts its text in 32-bit positions.
    {
        FileHandle probe(tk::OpenRegularFile(absolute, tk::kMaxWholeFileBytes, reason));
        if (!probe) return nullptr;
    }
    const tk::FileStamp stamp = tk::ReadFileStamp(absolute);
    controls::LockTabBarUpdates(true);
    const bool reload = document != nullptr;
    const DocumentId previous = ActiveDocument() ? ActiveDocument()->id : kNoDocument;
    if (!document)
        document = unshown ? NewDocumentUnshown(core::PathFileName(absolute))
                           : NewDocument(false, core::PathFileName(absolute));
    if (!document) {
        controls::LockTabBarUpdates(false);
        return nullptr;
    }
    const int editor = document->editor;
    const std::uint32_t oldFlags = document->flags;
    document->flags =
        DocLoading | (IsSourceFile(absolute) ? DocSource : 0u) | (stamp.readOnly ? DocReadOnly : 0u);
    int caret = 0, anchor = 0, firstLine = 0;
    if (reload) {
        caret = GetEditorCaret(editor);
        anchor = GetEditorAnchor(editor);
        firstLine = GetEditorFirstVisibleLine(editor);
    }
    // A reload reads the whole file before the old text goes, so a failed read keeps it.
    bool read = false;
    LineMeter meter = MakeLineMeter();
    if (reload) {
        if (auto bytes = tk::ReadWholeFile(absolute, tk::kMaxWholeFileBytes, reason)) {
            // The text is replaced without change reports: a parse still reading it stops now.
            StopBackgroundParse(*document);
            DecodedDocument decoded = DecodeDocumentBytes(bytes->data(), bytes->size());
            if (!decoded.converted) {
                BeginBulkText(editor, bytes->size());
                meter.Measure(bytes->data() + decoded.markLength, bytes->size() - decoded.markLength);
                AppendBulkText(editor, bytes->data() + decoded.markLength,
                               bytes->size() - decoded.markLength);
            } else {
                bytes.reset();
                BeginBulkText(editor, decoded.text.size());
                meter.Measure(decoded.text.data(), decoded.text.size());
                AppendBulkText(editor, decoded.text.data(), decoded.text.size());
            }
            read = true;
        }
    } else {
        read = ReadFileIntoEditor(absolute, stamp.size, editor, meter, reason);
        // The editing component lays out a whole line each time it paints, so a line
        // of megabytes stops the window for seconds or for good: the user decides
        // before the text is ever shown.
        if (read && meter.longest > kLongLineBytes) {
            tk::HideWidget(editor, true);
            const int answer = tk::MessageBox(
                kProgramTitle, DocumentStatusText("Messages.LongLine", core::PathFileName(absolute)),
                tk::MessageQuestion, tk::MessageYesNoDefaultNo);
            if (answer != tk::AnswerYes) {
                read = false;
                if (declined) *declined = true;
            }
        }
    }
    if (!read) {
        EndBulkText(editor);
        document->flags = oldFlags;
        if (!reload) {
            FreeDocument(document);
            // The document that was being edited stays the active one.
            if (EditorDocument* before = FindDocument(previous)) ActivateDocument(before);
        }
        controls::LockTabBarUpdates(false);
        return nullptr;
    }
    document->name = core::PathFileName(absolute);
    document->path = absolute;
    document->fileDate = stamp;
    document->pendingParse = PendingParseRange{};
    PublishDocumentEvent(DocumentEvent::Renamed, document);
    // A reload takes the file's line endings as a load does: keeping the old mode would
    // convert the new text, and the unmodified buffer would differ from the file.
    SetLineEnding(document, DetectLineEnding(PeekEditorText(editor)));
    if (reload) {
        SetEditorCaret(editor, caret);
        SetEditorAnchor(editor, anchor);
        SetEditorFirstVisibleLine(editor, firstLine);
        if (document == ActiveDocument()) PublishDocumentEvent(DocumentEvent::LineEndingChanged, document);
    }
    SetEditorSavePoint(editor);
    EmptyEditorUndoHistory(editor);
    EndBulkText(editor);
    if (unshown) {
        // Measured, parsed, coloured and positioned when first shown (closing the
        // untouched document below may show it at once).
        DeferDocumentPreparation(*document, meter.widest);
        document->flags &= ~static_cast<std::uint32_t>(DocLoading);
    } else {
        UpdateLineNumberMargin(*document, false);
        FitEditorScrollWidth(editor, meter.widest);
        ParseSourceOutline(document);
    }
    if (!reload && DocumentCount() == 2) {
        EditorDocument* first = Documents().list.front().get();
        if (first != document && IsDocumentUntouched(*first)) CloseDocument(first, false);
    }
    if (!unshown) {
        SetEditorBackground(document);
        document->flags &= ~static_cast<std::uint32_t>(DocLoading);
        if (!reload) RestoreFilePosition(*document);
        ShowActiveDocument(true);
    }
    controls::LockTabBarUpdates(false);
    AddRecentFile(absolute);
    if (!reload) WarnOfInterruptedSave(absolute, document->name);
    return document;
}

}  // namespace

EditorDocument* LoadDocumentFile(const std::string& path, EditorDocument* document, std::string* reason,
                                 bool* declined) {
    return LoadFile(path, document, reason, declined, false);
}

EditorDocument* LoadDocumentUnshown(const std::string& path, std::string* reason, bool* declined) {
    return LoadFile(path, nullptr, reason, declined, true);
}

bool WriteDocumentFile(EditorDocument* document, const std::string& path, std::string* reason) {
    if (!document || path.empty() || !IsOpenDocument(document)) return false;
    const tk::FileStamp target = tk::ReadFileStamp(path);
    // A folder or a file the user may not write is never replaced behind their back.
    if (target.folder || (target.exists && target.readOnly)) {
        if (reason) *reason = tk::DescribeFileError(target.folder ? EISDIR : EACCES);
        return false;
    }
    const std::string_view text = PeekEditorText(document->editor);
    if (!tk::WriteFileAtomically(path, text.data(), text.size(), reason)) return false;
    document->path = path;
    document->name = core::PathFileName(path);
    document->fileDate = tk::ReadFileStamp(path);
    document->flags &= ~static_cast<std::uint32_t>(DocUntouched | DocModified | DocKeptChanged | DocReadOnly);
    SetEditorSavePoint(document->editor);
    PublishDocumentEvent(DocumentEvent::Renamed, document);
    if (document == ActiveDocument()) ShowActiveDocument(true);
    ShowDocumentStatus(DocumentStatusText("Messages.Saved", document->name));
    FireToolTrigger(core::TrigSavePost, document);
    if (Documents().hooks.documentSaved) Documents().hooks.documentSaved(path);
    return true;
}

int SaveDocument(EditorDocument* document) {
    if (!IsOpenDocument(document)) return kDocumentCancelled;
    if (document->path.empty()) return SaveDocumentAs(document);
    if (!FireToolTrigger(core::TrigSavePre, document)) return kDocumentCancelled;
    if (!ConfirmSaveOverOutsideChanges(*document)) return kDocumentCancelled;
    std::string reason;
    if (WriteDocumentFile(document, document->path, &reason)) return kDocumentDone;
    WarnFileNotSaved(document->path, reason);
    return kDocumentFailed;
}

int SaveDocumentAs(EditorDocument* document) {
    if (!IsOpenDocument(document)) return kDocumentCancelled;
    if (!FireToolTrigger(core::TrigSavePre, document)) return kDocumentCancelled;
    const auto& s = core::CurrentSettings();
    std::string suggested = document->path.empty() ? s.LastSavePath : document->path;
    PublishDocumentEvent(DocumentEvent::SaveAsRequested, document);
    DocumentId replaced = kNoDocument;
    std::string chosen;
    for (;;) {
        const int pattern = core::PathExtension(suggested).empty() ? Documents().savePatternIndex : -1;
        chosen = RequestSaveFile(core::TranslatePlain("File.SaveAs"), suggested, BuildSaveFilter(), pattern);
        if (chosen.empty()) return kDocumentCancelled;
        replaced = kNoDocument;
        int answer = tk::AnswerYes;
        if (EditorDocument* other = FindDocumentByPath(chosen, document)) {
            answer = tk::MessageBox(
                kProgramTitle,
                core::TranslateWithValue("NAME", core::PathFileName(chosen), "Messages.SaveOverOpenFile"),
                tk::MessageQuestion, tk::MessageYesNoCancel);
            if (answer == tk::AnswerYes) replaced = other->id;
        } else if (core::PathsEqual(chosen, document->path)) {
            answer = ConfirmSaveOverOutsideChanges(*document) ? tk::AnswerYes : tk::AnswerCancel;
        } else if (core::PathProbe(chosen) != core::kPathMissing) {
            // The requester does not ask before replacing a file, and an extension added
            // after it may name one the user never saw.
            answer = tk::MessageBox(
                kProgramTitle,
                core::TranslateWithValue("NAME", core::PathFileName(chosen), "Messages.FileExists"),
                tk::MessageQuestion, tk::MessageYesNoCancel);
        }
        if (answer == tk::AnswerCancel) return kDocumentCancelled;
        if (answer == tk::AnswerYes) break;
        suggested.clear();
    }
    core::RememberSaveFolder(core::PathFolder(chosen));
    Documents().savePatternIndex = GetDialogFilterIndex();
    std::string reason;
    if (!WriteDocumentFile(document, chosen, &reason)) {
        WarnFileNotSaved(chosen, reason);
        return kDocumentFailed;
    }
    AddRecentFile(chosen);
    // The other tab of this file goes only now that the file holds this text.
    if (EditorDocument* other = FindDocument(replaced); other && other != document) {
        FreeDocument(other);
        // The replaced document may have been the one in view (a tab menu saves another).
        if (!ActiveDocument()) ActivateDocument(document);
    }
    return kDocumentDone;
}

int SaveAllDocuments() {
    std::vector<DocumentId> order;
    for (int i = 0; i < DocumentCount(); ++i)
        if (EditorDocument* d = GetTabDocument(i)) order.push_back(d->id);
    for (DocumentId id : order) {
        EditorDocument* document = FindDocument(id);
        if (!document) continue;
        if (document->path.empty()) ActivateDocument(document);
        if (SaveDocument(document) == kDocumentCancelled) return kDocumentCancelled;
    }
    ShowDocumentStatus(core::Translate("Messages.SavedAll"));
    return kDocumentDone;
}

void ConvertLineEndings(EditorDocument* document, int index) {
    if (!IsOpenDocument(document)) return;
    if (document->path.empty() || HasFlag(*document, DocModified)) {
        const int answer = tk::MessageBox(
            kProgramTitle, core::TranslateWithValue("NAME", document->name, "Messages.MustSaveFirst"),
            tk::MessageQuestion, tk::MessageYesNo);
        if (answer != tk::AnswerYes) return;
    }
    const std::string converting = core::Translate("Messages.ConvertingEOLs");
    ShowDocumentStatus(converting);
    controls::LockTabBarUpdates(true);
    const int old = document->lineEnding;
    const DocumentId id = document->id;
    SetLineEnding(document, index);
    const int result = SaveDocument(document);
    if (FindDocument(id)) {
        if (result == kDocumentDone)
            EmptyEditorUndoHistory(document->editor);
        else
            SetLineEnding(document, old);
        if (document == ActiveDocument()) PublishDocumentEvent(DocumentEvent::LineEndingChanged, document);
    }
    controls::LockTabBarUpdates(false);
    ShowDocumentStatus(converting + " " + core::Translate("Misc.Done"));
}

void CheckExternalChanges() {
    // A question box may bring another activation; one check at a time.
    if (CheckingExternalChanges()) return;
    CheckingExternalChanges() = true;
    const auto& s = core::CurrentSettings();
    for (DocumentId id : DocumentIds()) {
        EditorDocument* document = FindDocument(id);
        if (!document || document->path.empty() || HasFlag(*document, DocKeptChanged)) continue;
        const tk::FileStamp stamp = tk::ReadFileStamp(document->path);
        if (!stamp.exists || stamp.folder) {
            document->fileDate = tk::FileStamp{};
            if (!s.SilentReload) {
                ActivateDocument(document);
                const int answer = tk::MessageBox(
                    kProgramTitle, core::TranslateWithValue("NAME", document->name, "Messages.FileMissing"),
                    tk::MessageQuestion, tk::MessageYesNo);
                if (answer != tk::AnswerYes) {
                    document->flags &= ~static_cast<std::uint32_t>(DocModified);
                    CloseDocument(document, false);
                    continue;
                }
            }
            document->flags |= DocModified | DocKeptChanged;
            PublishDocumentEvent(DocumentEvent::StateChanged, document);
            if (document == ActiveDocument()) ShowActiveDocument(false);
            if (s.SilentReload)
                ShowDocumentStatus(DocumentStatusText("Messages.SilentMissing", document->name));
            continue;
        }
        if (stamp.readOnly != HasFlag(*document, DocReadOnly)) {
            document->flags ^= DocReadOnly;
            PublishDocumentEvent(DocumentEvent::StateChanged, document);
        }
        if (stamp.modifiedNs == document->fileDate.modifiedNs && stamp.size == document->fileDate.size)
            continue;
        document->fileDate = stamp;
        // Unsaved edits are never dropped without asking, whatever the setting says.
        const bool silent = s.SilentReload && !DocumentNeedsSaving(*document);
        if (!silent) {
            ActivateDocument(document);
            // Reloading throws unsaved edits away: the question says so and leans to No.
            const bool edited = DocumentNeedsSaving(*document);
            const int answer = tk::MessageBox(
                kProgramTitle,
                core::TranslateWithValue("NAME", document->name,
                                         edited ? "Messages.ReloadOverEdits" : "Messages.FileModified"),
                tk::MessageQuestion, edited ? tk::MessageYesNoDefaultNo : tk::MessageYesNo);
            if (answer != tk::AnswerYes) {
                document->flags |= DocModified | DocKeptChanged;
                PublishDocumentEvent(DocumentEvent::StateChanged, document);
                if (document == ActiveDocument()) ShowActiveDocument(false);
                continue;
            }
        } else {
            tk::SleepMs(kSilentReloadPauseMs);
        }
        if (LoadDocumentFile(document->path, document) && silent)
            ShowDocumentStatus(DocumentStatusText("Messages.SilentModified", document->name));
    }
    CheckingExternalChanges() = false;
}

int CloseDocument(EditorDocument* document, bool askOnly) {
    if (!IsOpenDocument(document)) return kDocumentCancelled;
    const auto& s = core::CurrentSettings();
    EditorDocument* active = ActiveDocument();
    if (DocumentCount() == 1 && active && IsDocumentUntouched(*active)) {
        if (MainBuildDocument() == active) SetMainBuildDocument(nullptr);
        active->name = core::Translate("Editor.NewName");
        active->flags |= DocUntouched;
        if (!s.MatchZoom) SetEditorZoom(active->editor, 0);
        PublishDocumentEvent(DocumentEvent::Renamed, active);
        ShowActiveDocument(true);
        return kDocumentCancelled;
    }
    int result = kDocumentDone;
    if (DocumentNeedsSaving(*document)) {
        ActivateDocument(document);
        const int answer = tk::MessageBox(
            kProgramTitle, core::TranslateWithValue("NAME", document->name, "Messages.SaveChanges"),
            tk::MessageQuestion, tk::MessageYesNoCancel);
        if (answer == tk::AnswerCancel) return kDocumentCancelled;
        if (answer == tk::AnswerYes) {
            result = SaveDocument(document);
            if (result == kDocumentDone && IsOpenDocument(document)) {
                document->flags &= ~static_cast<std::uint32_t>(DocModified);
                PublishDocumentEvent(DocumentEvent::StateChanged, document);
            }
        }
    }
    if (result != kDocumentDone || askOnly) return result;
    if (!IsOpenDocument(document)) return kDocumentDone;
    if (!FireToolTrigger(core::TrigClosePre, document)) return kDocumentCancelled;
    FireToolTrigger(core::TrigClosePost, document);
    if (!IsOpenDocument(document)) return kDocumentDone;
    if (MainBuildDocument() == document) SetMainBuildDocument(nullptr);
    const int tab = GetDocumentTab(document);
    controls::LockTabBarUpdates(true);
    if (DocumentCount() == 1) {
        EditorDocument* fresh = NewDocument(false, core::Translate("Editor.NewName"));
        if (fresh) {
            fresh->flags |= DocUntouched;
            ActivateDocument(fresh);
        }
        FreeDocument(document);
        if (fresh) PublishDocumentEvent(DocumentEvent::StateChanged, fresh);
    } else {
        if (ActiveDocument() == document) {
            const int tabs = DocumentCount();
            ActivateDocument(GetTabDocument(tab + 1 < tabs ? tab + 1 : tab - 1));
        }
        FreeDocument(document);
    }
    ShowActiveDocument(true);
    controls::LockTabBarUpdates(false);
    return kDocumentDone;
}

// Set while the documents are compared with their files: a question box on the way may
// bring another activation, and one check runs at a time.
bool& CheckingExternalChanges() {
    static bool state = false;
    return state;
}

}  // namespace editor
