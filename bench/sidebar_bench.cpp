// The sidebar's models at real sizes: the help index of a documentation folder of a
// few hundred pages, the explorer listing of a folder of 10,000 files, and the outline
// rows of the 20 MB generated source. No display needed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_source.h"
#include "editor/outline_parser.h"
#include "mainwindow/explorer_files.h"
#include "mainwindow/help_index.h"
#include "mainwindow/outline_rules.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDocPages = 400;         // module pages of the generated documentation
constexpr int kDocNamesPerPage = 40;   // documented names per page (index lines, tree leaves)
constexpr int kKeyCodes = 300;         // lines of each key-code page
constexpr int kExplorerFiles = 10000;  // files of the explorer folder
constexpr int kExplorerFolders = 200;  // and its sub-folders
constexpr int kOutlineDocument = 1;

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A folder removed with everything in it when the run ends.
struct BenchFolder {
    fs::path path = fs::temp_directory_path() / ("vostrel_sidebar_bench_" + std::to_string(getpid()));
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

// An installation whose old-style documentation has the pages, an index line per
// documented name, a modules page whose core object lists them, and the key-code pages;
// the file names in the letter cases real documentation uses.
const std::string& DocumentationCompiler() {
    static const BenchFolder root;
    static const std::string compiler = [] {
        const fs::path docs = root.path / "docs" / "Html";
        fs::create_directories(docs / "Modules");
        std::string index, tree = "var modules = {\n'core':{ text:'Core', children:[\n";
        for (int page = 0; page < kDocPages; ++page) {
            const std::string module = "module" + std::to_string(page);
            std::string body = "<html><body><h1>" + module + "</h1>\n";
            tree += " { text:'" + module + "', data:{ page:'Modules/" + module + ".html' }, children:[\n";
            tree += "  { text:'Functions', children:[";
            for (int n = 0; n < kDocNamesPerPage; ++n) {
                const std::string name = "Function" + std::to_string(page) + "_" + std::to_string(n);
                index += name + ":Modules/" + module + ".html#" + name + "\r\n";
                tree += (n ? ", " : " ") + std::string("{ text:'") + name + "', data:{ page:'Modules/" +
                        module + ".html#" + name + "' } }";
                body += "<a name=\"" + name + "\"></a><h2>" + name + "</h2><p>What it does.</p>\n";
            }
            tree += " ] } ] },\n";
            WriteFile(docs / "Modules" / (module + ".html"), body + "</body></html>\n");
        }
        tree += " { text:'end' } ] }\n};\n";
        std::string keys, programmingKeys;
        for (int n = 0; n < kKeyCodes; ++n) {
            keys += "KEY_" + std::to_string(n) + "   ' " + std::to_string(n) + "\n";
            programmingKeys +=
                "<tr><td>KEY_" + std::to_string(n) + "</td><td>" + std::to_string(n) + "</td></tr>\n";
        }
        WriteFile(docs / "index.txt", index);
        WriteFile(docs / "Modules.html", "<html><head><script>\n" + tree + "</script></head></html>\n");
        WriteFile(docs / "key codes.html", "<pre>\n" + keys + "</pre>\n");
        WriteFile(docs / "Programming_key codes.html", "<table>\n" + programmingKeys + "</table>\n");
        WriteFile(docs / "home.html", "<html><body>Home</body></html>\n");
        return (root.path / "bin" / "transcc_linux").string();
    }();
    return compiler;
}

void BM_BuildHelpIndex(benchmark::State& state) {
    const std::string& compiler = DocumentationCompiler();
    std::size_t words = 0;
    for (auto _ : state) {
        mainwindow::HelpState help;
        const auto update = mainwindow::BuildHelpIndex(help, {compiler, false, false});
        words = update.words.size();
        benchmark::DoNotOptimize(help.index.size());
    }
    state.counters["pages"] = kDocPages;
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_BuildHelpIndex)->Unit(benchmark::kMillisecond);

const std::string& ExplorerFolder() {
    static const BenchFolder root;
    static const std::string folder = [] {
        for (int n = 0; n < kExplorerFiles; ++n) {
            const char* extension = n % 3 == 0 ? ".monkey" : n % 3 == 1 ? ".png" : ".data";
            WriteFile(root.path / ((n % 2 ? "File" : "file") + std::to_string(n) + extension), "");
        }
        for (int n = 0; n < kExplorerFolders; ++n)
            fs::create_directory(root.path / ("Folder" + std::to_string(n)));
        return root.path.string();
    }();
    return folder;
}

void BM_ListExplorerFolder(benchmark::State& state) {
    const std::string& folder = ExplorerFolder();
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto listing = mainwindow::ListExplorerFolder(folder, "", false);
        rows = listing.rows.size();
        benchmark::DoNotOptimize(listing.rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ListExplorerFolder)->Unit(benchmark::kMillisecond);

struct ParsedSource {
    std::string text = bench::MakeLargeSource();
    editor::OutlineEntryList entries = editor::ParseSourceOutline(text, kOutlineDocument).entries;
};

const ParsedSource& LargeParsedSource() {
    static const ParsedSource source;
    return source;
}

// Argument 0: rows as source lines; 1: compact rows with the line as tooltip. Each
// refill starts from the rows of the one before, as after a reparse.
void BM_ChooseOutlineRows(benchmark::State& state) {
    const ParsedSource& source = LargeParsedSource();
    mainwindow::OutlineOptions options;
    options.compact = state.range(0) != 0;
    mainwindow::OutlineExpansionList memory;
    std::vector<bool> shown;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto chosen = mainwindow::ChooseOutlineRows(source.entries, kOutlineDocument, source.text, options,
                                                    shown, memory);
        state.PauseTiming();
        rows = chosen.size();
        shown.assign(rows, !options.expandClasses);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["entries"] = static_cast<double>(source.entries.size());
    state.counters["MB"] = static_cast<double>(source.text.size()) / 1e6;
}
BENCHMARK(BM_ChooseOutlineRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
