// The source outline parser: one pass over a document's UTF-8 bytes that finds its
// declarations and comment markers (OutlineEntry records) and the fold level of every
// line. It knows the language by keywords and per-line rules, not as a compiler does.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "logic/fold_levels.h"

namespace editor {

enum OutlineKind : int {
    kOutlineConst = 1,
    kOutlineFunction = 2,
    kOutlineGlobal = 3,
    kOutlineLocal = 4,  // also a parameter
    kOutlineInterface = 5,
    kOutlineClass = 6,  // also Struct
    kOutlineMethod = 7,
    kOutlineField = 8,
    kOutlineMarkedComment = 9,  // a comment starting with "'?"
    kOutlineRegion = 10,        // "'#Region" with a text
    kOutlineRemarkStart = 11,
    kOutlineRemarkEnd = 12,
};

inline constexpr int kNoOwner = -1;

// The text of an outline entry in 16 bytes where a std::string takes 32: up to 15
// bytes are kept in place (nearly every name and type), longer text on the heap. A
// large document holds hundreds of thousands of entries, each with a name and a type.
class OutlineText {
  public:
    OutlineText() noexcept = default;
    explicit OutlineText(std::string_view text) { Assign(text); }
    OutlineText(const OutlineText& other) { Assign(other.View()); }
    OutlineText(OutlineText&& other) noexcept { Take(other); }
    ~OutlineText() { Release(); }
    OutlineText& operator=(const OutlineText& other) { return *this = other.View(); }
    OutlineText& operator=(OutlineText&& other) noexcept {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    // The text is copied before the old one is let go: it may be a part of it.
    OutlineText& operator=(std::string_view text) {
        OutlineText fresh(text);
        return *this = std::move(fresh);
    }

    std::string_view View() const noexcept;
    operator std::string_view() const noexcept { return View(); }
    operator std::string() const { return std::string(View()); }
    std::size_t size() const noexcept { return View().size(); }
    bool empty() const noexcept { return size() == 0; }

    friend bool operator==(const OutlineText& a, const OutlineText& b) noexcept {
        return a.View() == b.View();
    }
    friend bool operator==(const OutlineText& a, std::string_view b) noexcept { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& out, const OutlineText& text) { return out << text.View(); }

  private:
    static constexpr std::size_t kInPlace = 15;
    static constexpr std::size_t kTag = 15;  // the byte that holds the length in place
    static constexpr unsigned char kOnHeap = 0xFF;

    void Assign(std::string_view text);
    void Release() noexcept;
    void Take(OutlineText& other) noexcept;
    bool OnHeap() const noexcept { return static_cast<unsigned char>(bytes_[kTag]) == kOnHeap; }

    // In place: the bytes, then their count in bytes_[kTag]. On the heap: the pointer,
    // then the length as 32 bits (a document is below 4 GiB), and kOnHeap in bytes_[kTag].
    alignas(sizeof(char*)) char bytes_[16] = {};
};

struct OutlineEntry {
    int document = 0;  // the owning document's number, chosen by the caller
    int line = 0;      // 0-based
    int start = 0;     // byte position of the name token (of the "'" for kinds 9 and 10)
    int end = 0;       // end of the name token (of the line for kinds 9 and 10)
    int kind = 0;
    OutlineText name;  // as written; the comment text for kinds 9, 10; the directive for 11, 12
    OutlineText type;  // declared type of kinds 1, 3, 4, 8 ("" when none)
    int depth = 0;     // block nesting depth after the entry's token
    // Start of the class or interface entry (same document) whose body holds this
    // entry; a class or interface that opens the scope is its own owner.
    int ownerStart = kNoOwner;
};

using OutlineEntryList = std::vector<OutlineEntry>;

struct OutlineParse {
    OutlineEntryList entries;     // in text order
    std::vector<int> foldLevels;  // one per line, the last line included
    bool hasMain = false;         // a function named exactly "Main"
};

// Parses a whole source document. Every byte of the text counts, an embedded NUL too.
OutlineParse ParseSourceOutline(std::string_view text, int document, const FoldOptions& options = {});
// The same into storage the caller keeps: the document's entries in `list` are
// replaced by the new ones (appended together, in text order), `foldLevels` gets one
// level per line. Reusing the process-wide list and a per-document level vector
// spares copying and fresh memory on every parse. True when the text has a Main.
bool ParseSourceOutlineInto(std::string_view text, int document, const FoldOptions& options,
                            OutlineEntryList& list, std::vector<int>& foldLevels);

// Whether the "If" whose word ends at `afterWord` opens a block (true) or is a
// one-line If (false): a statement after the condition makes it one line.
bool IsBlockIfLine(std::string_view text, std::size_t afterWord);
// True when a "," follows `position` within the same statement (strings skipped).
bool FindDeclarationComma(std::string_view text, std::size_t position);
// The rest of the line from `position` without its first `skip` characters, trimmed
// of blanks; `byteLength` receives the byte length from `position` to the line end.
std::string ReadSourceLine(std::string_view text, std::size_t position, int skip, int* byteLength);
// The nearest byte before `position` that is not a blank, tab, CR or LF (0: none).
char GetPreviousNonBlank(std::string_view text, std::size_t position);

// The process-wide entry list is the caller's: these keep one document's entries
// together and in text order.
void ForgetOutlineEntries(OutlineEntryList& list, int document);
void ReplaceOutlineEntries(OutlineEntryList& list, int document, OutlineEntryList entries);
// Records a remark the lexer found open at the end of the text, unless an entry of
// kind 11 already starts there. True when an entry was added.
bool RecordOpenRemark(OutlineEntryList& list, int document, int remarkStart);
// The owner entry of `entry`, null when none.
const OutlineEntry* FindOwnerEntry(const OutlineEntryList& list, const OutlineEntry& entry);

}  // namespace editor
