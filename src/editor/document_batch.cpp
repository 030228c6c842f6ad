#include "editor/document_batch.h"

#include <chrono>
#include <unordered_map>

#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/recent_files.h"
#include "toolkit/widgets.h"

namespace editor {
namespace {

// Time an idle step gives the outline parse of documents not shown yet.
constexpr std::chrono::milliseconds kDeferredParseStepTime{8};

// The first parse of a loaded text, as the load would have run it: a large text is
// parsed on a worker, and nothing counts as styled yet.
void ParseLoadedText(EditorDocument& document) {
    const bool loading = HasFlag(document, DocLoading);
    document.flags |= DocLoading;
    ParseSourceOutline(&document);
    if (!loading) document.flags &= ~static_cast<std::uint32_t>(DocLoading);
}

}  // namespace

void DeferDocumentPreparation(const EditorDocument& document, std::size_t widestColumns) {
    DocumentBatchState().deferred[document.id] = DeferredPreparation{widestColumns, false};
}

bool IsDocumentPreparationDeferred(const EditorDocument& document) {
    return DocumentBatchState().deferred.contains(document.id);
}

void PrepareDeferredDocument(EditorDocument& document) {
    auto& deferred = DocumentBatchState().deferred;
    const auto it = deferred.find(document.id);
    if (it == deferred.end()) return;
    // Taken out first: the parse tells observers, which may show documents again.
    const DeferredPreparation waiting = it->second;
    deferred.erase(it);
    FitEditorScrollWidth(document.editor, waiting.widestColumns);
    if (!waiting.parsed) ParseLoadedText(document);
    SetEditorBackground(&document);
    RestoreFilePosition(document);
}

bool ParseDeferredDocumentStep() {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // Looked for afresh each time: the parse tells observers, which may show (and
        // so prepare) documents meanwhile.
        DocumentId next = kNoDocument;
        for (auto& [id, waiting] : DocumentBatchState().deferred) {
            if (waiting.parsed) continue;
            waiting.parsed = true;
            next = id;
            break;
        }
        if (next == kNoDocument) return false;
        if (EditorDocument* document = FindDocument(next)) ParseLoadedText(*document);
        if (std::chrono::steady_clock::now() - start >= kDeferredParseStepTime) return true;
    }
}

void ForgetDeferredDocument(const EditorDocument& document) {
    DocumentBatchState().deferred.erase(document.id);
}

}  // namespace editor
