// The export to HTML under way and what is remembered between exports, apart from the
// command that runs it: the document's parsing asks whether the export still reads it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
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

// A part of the text and its styles read from the document on the GUI thread, waiting
// for the worker that converts it: the bytes [first, end) and a few past the end, so that
// a character cut by the end is read whole.
struct ExportPart {
    std::string text;
    std::vector<std::uint8_t> styles;
    std::size_t first = 0;
    std::size_t end = 0;
};

// The export under way. The text and its styles, as they were when the export was asked
// for, are read from the document a part per pass of the event loop and handed to a worker
// that converts each part and writes the piece of the page through the checked writer;
// the GUI thread reads only a few parts ahead of it, so neither the text nor the page is
// ever held whole. When the document is about to change first, the text not read yet is
// copied at once and handed over the same way.
struct ExportJob {
    // Reading: the GUI thread reads the document. Writing: the worker has every part and
    // finishes the file.
    enum class Phase { Idle, Reading, Writing };
    Phase phase = Phase::Idle;
    DocumentId document = kNoDocument;
    int editor = -1;
    std::string path;
    std::string name;
    std::string status;  // "Generating HTML..."
    HtmlExportSettings settings;
    core::ThemeTable theme{};
    std::size_t length = 0;
    std::size_t readTo = 0;  // the text handed to the worker so far
    int shownPercent = -1;
    int sliceLimitBytes = 0;  // test seam: the most text a pass reads (0: as its time allows)
    std::string head;         // the page's head, made before the worker starts
    HtmlBodyWriter writer;    // the worker's

    // Handed from the GUI thread to the worker under `mutex`.
    std::mutex mutex;
    std::condition_variable handed;
    std::deque<ExportPart> parts;
    std::size_t queuedBytes = 0;  // the text of `parts`
    bool made = false;            // every part is handed over
    bool readFailed = false;      // the document went away or changed unannounced
    bool cancelled = false;       // the program ends
    bool writerHeld = false;      // test seam: the worker takes no part

    std::thread worker;
    std::atomic<std::size_t> converted{0};  // the text whose page went to the writer
    std::atomic<bool> written{false};
    bool writeSucceeded = false;
    ~ExportJob() {
        {
            std::lock_guard lock(mutex);
            cancelled = true;
        }
        handed.notify_all();
        if (worker.joinable()) worker.join();
    }
};
ExportJob& HtmlExportJob();

// Whether the export still reads the document's text: the component must then warn of
// every change before it is made.
bool IsHtmlExportReading(const EditorDocument& document);

}  // namespace editor
