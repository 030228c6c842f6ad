#include "editor/recovery.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string_view>
#include <vector>

#include "core/settings_location.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "logic/paths.h"
#include "toolkit/file_io.h"
#include "toolkit/file_system.h"

namespace editor {
namespace {

constexpr const char* kNameKey = "name";
constexpr const char* kPathKey = "path";
constexpr const char* kFileKey = "file";
constexpr const char* kTextExtension = ".txt";
// Text files are numbered from here; a number taken already is skipped.
constexpr int kFirstTextNumber = 1;

struct KeptText {
    std::string name;
    std::string path;  // "" for an untitled document
    std::string file;  // the text's file name inside the recovery folder
};

std::vector<KeptText> ReadKeptTexts(const std::string& folder) {
    std::vector<KeptText> kept;
    const auto bytes = tk::ReadWholeFile(folder + kRecoveryListName);
    if (!bytes) return kept;
    const auto list = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!list.is_array()) return kept;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        KeptText text;
        text.name = entry.value(kNameKey, std::string());
        text.path = entry.value(kPathKey, std::string());
        text.file = entry.value(kFileKey, std::string());
        // Only a plain name inside the folder: the list never names a file elsewhere.
        if (text.file.empty() || text.file.find('/') != std::string::npos || text.file.front() == '.')
            continue;
        kept.push_back(std::move(text));
    }
    return kept;
}

bool WriteKeptTexts(const std::string& folder, const std::vector<KeptText>& kept) {
    nlohmann::json list = nlohmann::json::array();
    for (const KeptText& text : kept)
        list.push_back({{kNameKey, text.name}, {kPathKey, text.path}, {kFileKey, text.file}});
    // Names that are not valid UTF-8 are written with replacement characters rather than
    // failing the whole list.
    const std::string json = list.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    return tk::WriteFileAtomically(folder + kRecoveryListName, json);
}

// Stores one text under a new number; its file name, "" when it could not be written.
std::string StoreText(const std::string& folder, std::string_view text, int& number) {
    for (;; ++number) {
        const std::string file = std::to_string(number) + kTextExtension;
        switch (tk::CreatePrivateFile(folder + file, text.data(), text.size())) {
            case tk::NewFileResult::Created:
                ++number;
                return file;
            case tk::NewFileResult::Exists:
                continue;
            case tk::NewFileResult::Failed:
                return {};
        }
    }
}

// The document a kept text of a file goes to: the open one, else the file opened, else
// (the file is gone) a new document of its name and path.
EditorDocument* DocumentForFile(const std::string& path) {
    if (EditorDocument* open = FindDocumentByPath(path)) return open;
    if (tk::ReadFileStamp(path).exists)
        if (EditorDocument* opened = OpenDocumentFiles({path}, true, SessionFileChoice::AsText);
            opened && FindDocumentByPath(path) == opened)
            return opened;
    EditorDocument* document = NewDocument(true, core::PathFileName(path));
    if (!document) return nullptr;
    document->path = path;
    document->name = core::PathFileName(path);
    // Its file is missing: saving it writes it again, the check for outside changes
    // has nothing to ask.
    document->flags |= DocKeptChanged;
    PublishDocumentEvent(DocumentEvent::Renamed, document);
    return document;
}

// The text replaces the document's in one step the user can undo; the document leaves
// its save point and so shows as modified.
void TakeText(EditorDocument& document, const std::string& text) {
    const int editor = document.editor;
    if (GetEditorText(editor) == text) return;
    BeginEditorUndoStep(editor);
    const int length = GetEditorLength(editor);
    if (length > 0) {
        ReplaceEditorRange(editor, 0, length, text);
    } else {
        SetEditorEmptySelection(editor, 0);
        AddEditorText(editor, text);
    }
    EndEditorUndoStep(editor);
    document.flags |= DocModified;
    document.flags &= ~static_cast<std::uint32_t>(DocUntouched);
    PublishDocumentEvent(DocumentEvent::StateChanged, &document);
}

}  // namespace

std::string RecoveryFolder() {
    const std::string settings = core::GetSettingsFolder(false);
    if (settings.empty()) return {};
    return settings + kRecoveryFolderName + "/";
}

int WriteRecoveryFiles() {
    core::GetSettingsFolder(true);  // the recovery folder's parent
    const std::string folder = RecoveryFolder();
    if (folder.empty() || !tk::EnsurePrivateFolder(folder.substr(0, folder.size() - 1))) return -1;
    std::vector<KeptText> kept = ReadKeptTexts(folder);
    int number = kFirstTextNumber;
    int written = 0;
    for (DocumentId id : DocumentIds()) {
        const EditorDocument* document = FindDocument(id);
        if (!document || !DocumentNeedsSaving(*document)) continue;
        const std::string file = StoreText(folder, PeekEditorText(document->editor), number);
        if (file.empty()) continue;
        kept.push_back({document->name, document->path, file});
        ++written;
        // The list is rewritten after each text: whatever stops the writing later, the
        // texts written so far are found.
        WriteKeptTexts(folder, kept);
    }
    return written;
}

int RestoreRecoveredDocuments() {
    const std::string folder = RecoveryFolder();
    if (folder.empty() || !tk::IsOwnFolder(folder.substr(0, folder.size() - 1))) return 0;
    const std::vector<KeptText> kept = ReadKeptTexts(folder);
    int restored = 0;
    for (const KeptText& entry : kept) {
        const auto bytes = tk::ReadWholeFile(folder + entry.file);
        if (!bytes) continue;
        EditorDocument* document =
            entry.path.empty() ? NewDocument(true, entry.name) : DocumentForFile(entry.path);
        if (!document) continue;
        TakeText(*document, std::string(bytes->begin(), bytes->end()));
        std::remove((folder + entry.file).c_str());
        ++restored;
    }
    std::remove((folder + kRecoveryListName).c_str());
    return restored;
}

}  // namespace editor
