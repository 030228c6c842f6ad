// The export to HTML under way and what is remembered between exports, apart from the
// command that runs it: the document's parsing asks whether a copy is being taken.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "editor/document_records.h"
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

// Whether the document's text is being copied for an export: the component must then
// warn of every change before it is made.
bool IsHtmlExportCopying(const EditorDocument& document);

}  // namespace editor
