// The Export as HTML command: the active document written as a stand-alone page that
// looks like the editor (see html_export.h for the page), then opened by the desktop's
// program for such files.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "editor/documents.h"
#include "logic/html_export.h"
#include "logic/themes.h"

namespace editor {

// Remembered between exports of one run.
struct ExportMemory {
    std::string document;  // the path of the document exported last
    std::string folder;    // the folder exported to last
};
ExportMemory& HtmlExportMemory();

// The export under way. The text and its styles as they were when it was asked for are
// copied a part per pass of the event loop (the rest at once when the document is about
// to change first), so the document stays editable; then a worker converts the copy a
// piece at a time into the checked writer, so the page is never held whole.
struct ExportJob {
    enum class Phase { Idle, Copying, Writing };
    Phase phase = Phase::Idle;
    DocumentId document = kNoDocument;
    int editor = -1;
    std::string path;
    std::string name;
    std::string status;  // "Generating HTML..."
    HtmlExportSettings settings;
    core::ThemeTable theme{};
    std::string text;
    std::vector<std::uint8_t> styles;
    std::size_t length = 0;
    int shownPercent = -1;
    int copyLimitBytes = 0;  // test seam: the most a pass copies (0: as its time allows)
    std::thread worker;
    std::atomic<std::size_t> converted{0};
    std::atomic<bool> written{false};
    std::atomic<bool> cancelled{false};
    bool writeSucceeded = false;
    ~ExportJob() {
        cancelled = true;
        if (worker.joinable()) worker.join();
    }
};
ExportJob& HtmlExportJob();

// Asks where to write the page (the folder used last for this document, else beside
// it), asks before replacing a file and starts the export: the text and its styles as
// they are now are copied over the following passes of the event loop
// (ContinueHtmlExportJob), then a worker makes the page from the copy and writes it
// through the checked writer; the progress shows in the status bar, and the page is
// opened as a local file, or one that cannot be written is reported. The document may
// be edited meanwhile: the page shows it as it was. False when cancelled or while
// another export is under way.
bool RunHtmlExport(EditorDocument* document);
// One step of the export under way (an idle task); true while it has work left.
bool ContinueHtmlExportJob();
bool IsHtmlExportRunning();
// Whether the document's text is being copied for an export: the component must then
// warn of every change before it is made, and KeepHtmlExportCopy, told of one, copies
// the rest of it at once.
bool IsHtmlExportCopying(const EditorDocument& document);
void KeepHtmlExportCopy(EditorDocument& document);
// Test seam: the most text a pass copies for the export (0: as much as its time allows).
void SetHtmlExportCopyLimit(int bytes);

}  // namespace editor
