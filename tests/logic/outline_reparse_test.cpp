// Parsing again from the edited lines only must give what a parse of the whole text
// gives, whatever the edit does to the lines after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "logic/completion.h"
#include "logic/identifier_classes.h"
#include "logic/outline_parser.h"

namespace {

constexpr int kDocument = 7;
constexpr int kOtherBefore = 3;
constexpr int kOtherAfter = 9;

// Lines that open and close every kind of block and state the parser carries over a
// line end: classes and their owners (nested ones too), "#If" branches, remarks,
// marker folds, extern sections and extern classes.
constexpr std::array<std::string_view, 31> kLines = {
    "Strict",
    "Class Actor Extends Sprite",
    "\tField x:Float, y:Float = 0.0, name$ = \"a 'quoted' text\"",
    "\tMethod Update:Int(delta:Float)",
    "\t\tLocal speed:Float = delta * 2.5",
    "\t\tIf x > 640 Then x = 0",
    "\t\tIf speed > 1",
    "\t\tEndIf",
    "\t\tWhile y < 10 ' count up",
    "\t\tWend",
    "\tEnd",
    "End",
    "#If TARGET=\"html5\"",
    "Class Sprite",
    "#Else",
    "Class Sprite Extends Base",
    "#End",
    "#Rem",
    "notes: Class Hidden",
    "'#Region Helpers",
    "'#End",
    "Extern",
    "Public",
    "Function Main:Int()",
    "\tClass Inner",
    "\tEnd Class",
    "\tProperty Size:Int()",
    "\tIf missing New Warning(1,1)",
    "\tField m:Map<String,Int>, n:Int",
    "\tMethod Resize(w:Int Ptr, t:Map<String,Int>)",
    "Interface Shape",
};

// Pieces an edit inserts: line ends of each kind, openers and closers, quotes that
// turn the rest of a line into a string or a comment.
constexpr std::array<std::string_view, 25> kPieces = {
    "\n",
    "\r\n",
    "\r",
    "\"",
    "'",
    "End\n",
    "Class Late\n",
    "#Rem\n",
    "#End\n",
    "#If X\n",
    "#Else\n",
    "'{\n",
    "'}\n",
    "Interface I\n",
    " x",
    "Field f:Int\n",
    "Method ",
    "Function ",
    "'?mark\n",
    "Local a, b\n",
    "\tWhile 1\n",
    "Extern Private\n",
    "Class Nested\n",
    "End Class\n",
    "Property P:Int()\n",
};

std::string MakeText(std::mt19937& random, int lines) {
    std::string text;
    std::uniform_int_distribution<std::size_t> pick(0, kLines.size() - 1);
    for (int i = 0; i < lines; ++i) {
        text += kLines[pick(random)];
        text += i % 17 == 3 ? "\r\n" : "\n";
    }
    return text;
}

std::string Describe(const editor::OutlineEntry& e) {
    std::ostringstream out;
    out << "doc " << e.document << " line " << e.line << " [" << e.start << "," << e.end << ") kind "
        << e.kind << " name '" << e.name << "' type '" << e.type << "' depth " << e.depth << " owner "
        << e.ownerStart;
    return out.str();
}

// One document's entries; they must stand together in the list.
std::vector<std::string> DescribeDocument(const editor::OutlineEntryList& list, int document) {
    std::vector<std::string> lines;
    std::size_t first = list.size(), last = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].document != document) continue;
        lines.push_back(Describe(list[i]));
        first = std::min(first, i);
        last = i;
    }
    if (!lines.empty() && last - first + 1 != lines.size()) lines.push_back("not together");
    return lines;
}

// Another document's entries before and after the edited one's: a splice keeps them.
editor::OutlineEntryList OtherEntries(int document) {
    return editor::ParseSourceOutline("Class Other\n\tField f:Int\nEnd\n", document).entries;
}

// Everything the completion index holds for `document`, positions included, with the
// names spelled out (their numbers depend on the order they came in) and every name in
// use with the number of entries that use it.
std::string DescribeCompletion(const editor::CompletionIndex& index, int document) {
    std::ostringstream out;
    for (const auto& part : index.documents) {
        if (part.document != document) continue;
        std::vector<std::uint32_t> uses(part.uses.size(), 0);
        for (const auto& e : part.entries) {
            ++uses[e.name];
            if (e.type != editor::kNoIndexedType) ++uses[e.type];
            out << editor::IndexedName(part, e.name) << " "
                << (e.type == editor::kNoIndexedType ? "-" : editor::IndexedName(part, e.type)) << " "
                << e.start << " " << e.kind << "\n";
        }
        std::vector<std::string> names;
        for (std::uint32_t n = 0; n < uses.size(); ++n) {
            EXPECT_EQ(uses[n], part.uses[n]) << editor::IndexedName(part, n);
            if (uses[n] > 0)
                names.push_back(std::string(editor::IndexedName(part, n)) + " " + std::to_string(uses[n]));
        }
        EXPECT_EQ(part.unused, static_cast<std::size_t>(std::count(uses.begin(), uses.end(), 0u)));
        std::sort(names.begin(), names.end());
        for (const auto& name : names) out << name << "\n";
        for (const auto* list :
             {&part.globalsByName, &part.localsByName, &part.membersByName, &part.classesByName}) {
            for (auto at : *list) out << at << " ";
            out << "\n";
        }
        for (const auto& member : part.membersByOwner) out << member.ownerStart << ":" << member.at << " ";
        out << "\n";
        for (const auto* starts : {&part.classStarts, &part.functionStarts}) {
            for (int at : *starts) out << at << " ";
            out << "\n";
        }
    }
    return out.str();
}

// Everything the identifier index holds, names spelled out; the names no declaration
// uses any more are counted, not shown.
std::string DescribeIdentifiers(const editor::IdentifierIndex& index) {
    std::ostringstream out;
    out << "document " << index.document << "\n";
    EXPECT_EQ(index.starts.size(), index.kinds.size());
    for (std::size_t i = 0; i < index.starts.size(); ++i)
        out << index.starts[i] << ":" << int{index.kinds[i]} << " ";
    out << "\n";
    for (int start : index.functionStarts) out << start << " ";
    out << "\n";
    std::vector<std::string> locals;
    for (const auto& local : index.locals)
        locals.push_back(std::string(editor::NameAt(index.names, local.name)) + "@" +
                         std::to_string(local.start));
    std::sort(locals.begin(), locals.end());
    for (const auto& local : locals) out << local << " ";
    out << "\n";
    std::vector<std::string> names;
    std::size_t unused = 0;
    for (std::uint32_t n = 0; n < index.counts.size(); ++n) {
        const auto& named = index.counts[n];
        const auto locals =
            std::count_if(index.locals.begin(), index.locals.end(),
                          [n](const editor::IdentifierIndex::Local& local) { return local.name == n; });
        EXPECT_EQ(named.locals, static_cast<std::uint32_t>(locals)) << editor::NameAt(index.names, n);
        if (named.locals > 0) {
            EXPECT_EQ(index.locals[named.firstLocal].name, n);
            EXPECT_TRUE(named.firstLocal == 0 || index.locals[named.firstLocal - 1].name != n);
        }
        if (named.flags == 0 && named.locals == 0) {
            ++unused;
            continue;
        }
        std::string line = std::string(editor::NameAt(index.names, n)) + " " + std::to_string(named.flags);
        for (std::size_t flag = 0; flag < named.counts.size(); ++flag) {
            EXPECT_EQ((named.flags >> flag) & 1u, named.counts[flag] > 0 ? 1u : 0u);
            line += " " + std::to_string(named.counts[flag]);
        }
        names.push_back(line);
    }
    EXPECT_EQ(index.unusedNames, unused);
    std::sort(names.begin(), names.end());
    for (const auto& line : names) out << line << "\n";
    return out.str();
}

struct Edited {
    std::string text;
    editor::OutlineEdit edit;
};

// One random edit, noted as the editing component reports it.
void EditAtRandom(std::mt19937& random, Edited& edited) {
    std::string& text = edited.text;
    std::uniform_int_distribution<int> kind(0, 3);
    const auto position = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
    const int what = kind(random);
    if (what <= 1 || text.empty()) {
        const std::string_view piece =
            kPieces[std::uniform_int_distribution<std::size_t>(0, kPieces.size() - 1)(random)];
        text.insert(position, piece);
        editor::NoteOutlineInsertion(edited.edit, static_cast<int>(position), static_cast<int>(piece.size()));
        return;
    }
    // A short deletion joins lines or cuts a word; a long one takes whole blocks.
    const std::size_t most = what == 2 ? 4 : 400;
    const std::size_t length = std::min(std::uniform_int_distribution<std::size_t>(1, most)(random),
                                        text.size() - std::min(position, text.size()));
    text.erase(position, length);
    editor::NoteOutlineDeletion(edited.edit, static_cast<int>(position), static_cast<int>(length));
}

struct Case {
    unsigned seed;
    int lines;
    int rounds;
    int editsPerRound;
    std::size_t stepBytes;  // a reparse in steps of this many bytes
    editor::FoldOptions options;
    std::size_t spliceWork = std::string::npos;  // entries per step of making the splice ready
};

TEST(OutlineReparse, EqualsWholeParseAfterRandomEdits) {
    const Case cases[] = {
        {1, 600, 120, 1, std::string::npos, {}},
        {2, 600, 120, 3, std::string::npos, {}},
        {3, 1500, 80, 2, 64, {}, 5},  // many small steps: every pause point is a line start
        {4, 400, 150, 1, 300, {false, 3}, 1},
        {5, 60, 150, 2, std::string::npos, {}},  // shorter than the checkpoint distance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        std::mt19937 random(c.seed);
        Edited edited{MakeText(random, c.lines), {}};
        editor::OutlineEntryList list = OtherEntries(kOtherBefore);
        editor::FoldLevelList levels;
        editor::OutlineCheckpoints checkpoints;
        editor::ParseSourceOutlineInto(edited.text, kDocument, c.options, list, levels, &checkpoints);
        for (const auto& entry : OtherEntries(kOtherAfter)) list.push_back(entry);
        editor::CompletionIndex completion = editor::BuildCompletionIndex(list);
        editor::IdentifierIndex identifiers = editor::BuildIdentifierIndex(list, kDocument);
        // Another document's index follows the edited one's names.
        editor::IdentifierIndex otherIdentifiers = editor::BuildIdentifierIndex(list, kOtherAfter);
        int onlyMoved = 0;
        int patched = 0;
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const std::string before = edited.text;
            edited.edit = {};
            for (int n = 0; n < c.editsPerRound; ++n) EditAtRandom(random, edited);
            // The noted range holds every change: the bytes around it are the old ones.
            const auto& e = edited.edit;
            ASSERT_EQ(std::string_view(before).substr(0, static_cast<std::size_t>(e.start)),
                      std::string_view(edited.text).substr(0, static_cast<std::size_t>(e.start)));
            ASSERT_EQ(std::string_view(before).substr(static_cast<std::size_t>(e.end - e.delta)),
                      std::string_view(edited.text).substr(static_cast<std::size_t>(e.end)));

            editor::OutlineReparse reparse;
            ASSERT_TRUE(editor::StartOutlineReparse(reparse, checkpoints, edited.edit, edited.text.size(),
                                                    c.options));
            // Only the text from where the reparse starts, as an editing component gives it.
            const auto base = static_cast<std::size_t>(editor::ReparseTextStart(reparse, checkpoints));
            const std::string_view from = std::string_view(edited.text).substr(base);
            while (!editor::StepOutlineReparse(reparse, from, kDocument, checkpoints, c.stepBytes, base)) {
            }
            // The splice made ready a few entries at a time leaves the list as it was.
            const std::vector<std::string> entriesBefore = DescribeDocument(list, kDocument);
            while (!editor::StepOutlineSplice(reparse, kDocument, list, checkpoints, c.spliceWork))
                ASSERT_EQ(DescribeDocument(list, kDocument), entriesBefore);
            // On odd rounds an editing component holds the levels: the caller keeps none,
            // and the component's lines move with the edit, the reparsed ones taking the
            // splice's levels.
            const bool held = round % 2 == 0;
            editor::FoldLevelList none;
            const editor::OutlineSplice splice =
                editor::FinishOutlineReparse(reparse, kDocument, list, held ? levels : none, checkpoints);
            if (!held) {
                ASSERT_TRUE(none.empty());
                levels.erase(levels.begin() + splice.firstLine, levels.begin() + splice.oldEndLine);
                levels.insert(levels.begin() + splice.firstLine, splice.foldLevels.begin(),
                              splice.foldLevels.end());
            }

            editor::OutlineEntryList whole = OtherEntries(kOtherBefore);
            editor::FoldLevelList wholeLevels;
            const bool hasMain =
                editor::ParseSourceOutlineInto(edited.text, kDocument, c.options, whole, wholeLevels);
            for (const auto& entry : OtherEntries(kOtherAfter)) whole.push_back(entry);
            for (int document : {kOtherBefore, kDocument, kOtherAfter})
                ASSERT_EQ(DescribeDocument(list, document), DescribeDocument(whole, document));
            ASSERT_EQ(levels, wholeLevels);
            ASSERT_EQ(checkpoints.lineCount, static_cast<int>(wholeLevels.size()));
            ASSERT_EQ(splice.foldLevels, editor::FoldLevelList(wholeLevels.begin() + splice.firstLine,
                                                               wholeLevels.begin() + splice.newEndLine));
            ASSERT_EQ(splice.hasMain, hasMain);
            // Outside the replaced lines the levels are the old ones, moved.
            ASSERT_LE(splice.firstLine, splice.newEndLine);
            ASSERT_LE(splice.newEndLine, static_cast<int>(levels.size()));
            ASSERT_EQ(checkpoints.textLength, edited.text.size());
            // Indexes that followed the splice are those built anew.
            if (splice.onlyMoved) {
                ++onlyMoved;
                EXPECT_TRUE(splice.removed.empty());
                editor::MoveDocumentCompletion(completion, kDocument, e);
                editor::MoveIdentifierIndex(identifiers, e);
            } else {
                patched += splice.removed.size() + splice.addedCount > 0 ? 1 : 0;
                if (!editor::SpliceDocumentCompletion(completion, list, kDocument, splice, e))
                    editor::IndexDocumentCompletion(completion, list, kDocument);
                if (!editor::SpliceIdentifierIndex(identifiers, list, kDocument, splice, e))
                    identifiers = editor::BuildIdentifierIndex(list, kDocument);
                if (!editor::SpliceIdentifierIndex(otherIdentifiers, list, kDocument, splice, e))
                    otherIdentifiers = editor::BuildIdentifierIndex(list, kOtherAfter);
            }
            const editor::CompletionIndex fresh = editor::BuildCompletionIndex(list);
            for (int document : {kOtherBefore, kDocument, kOtherAfter})
                ASSERT_EQ(DescribeCompletion(completion, document), DescribeCompletion(fresh, document));
            ASSERT_EQ(DescribeIdentifiers(identifiers),
                      DescribeIdentifiers(editor::BuildIdentifierIndex(list, kDocument)));
            ASSERT_EQ(DescribeIdentifiers(otherIdentifiers),
                      DescribeIdentifiers(editor::BuildIdentifierIndex(list, kOtherAfter)));
        }
        EXPECT_GT(onlyMoved, 0);
        EXPECT_GT(patched, 0);
    }
}

bool SameEntries(const editor::OutlineEntryList& a, const editor::OutlineEntryList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.document == y.document && x.line == y.line && x.start == y.start && x.end == y.end &&
               x.kind == y.kind && x.name == y.name && x.type == y.type && x.depth == y.depth &&
               x.ownerStart == y.ownerStart;
    });
}

// A text of many declarations no block closes: a class opened above them gives every
// one of them an owner, so the reparse replaces them all.
// With `wrapped`, a class holds the first of them.
std::string ManyDeclarations(int count, int wrapped = 0) {
    std::string text = wrapped > 0 ? "Strict\nClass Wrapper\n" : "Strict\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        if (i == wrapped && wrapped > 0) text += "End\n";
        text += i % 3 == 0 ? "Global g" + n + ":Int = " + n + "\n" : "Const C" + n + ":Float = 1.5\n";
        if (i % 1000 == 7) text += "Function Main:Int()\nEnd\n";
    }
    return text;
}

// What a splice made ready in steps leaves: the old entries serve untouched between the
// steps, and what it puts in place is a whole parse's, followed by the indexes. An edit
// that comes before it is put in place drops it: the reparse starts again from the old
// parse with both edits.
TEST(OutlineReparse, ASpliceMadeReadyInStepsKeepsTheOldEntriesUntilItIsPutInPlace) {
    constexpr int kDeclarations = 40000;  // replaced entries enough to gather a new list
    const std::string base = ManyDeclarations(kDeclarations);
    const std::size_t middle = base.find("Global g20001");
    struct Step {
        std::size_t at;
        std::string_view text;
        std::size_t erased = 0;  // bytes deleted first
        bool wrapped = false;    // in the text with a class around most declarations
    };
    const std::string wrapped = ManyDeclarations(kDeclarations, kDeclarations * 3 / 4);
    const struct {
        const char* name;
        Step edit;
        std::size_t work;     // entries per splice step
        bool editMidSplice;   // a second edit after a few steps
        bool otherDocuments;  // entries of other documents around the edited one's
        bool gathered;
    } cases[] = {
        {"a class opened at the top", {7, "Class Open\n"}, 997, false, false, true},
        {"a class opened among other documents", {7, "Class Open\n"}, 4096, false, true, true},
        {"a class around most of the text made an interface",
         {7, "' note\nInterface", 5, true},
         2000,
         false,
         true,
         true},
        {"a name typed in the middle", {middle + 8, "x"}, 3, false, true, false},
        {"a remark opened in the middle", {middle, "#Rem\n"}, 1500, false, false, false},
        {"an edit while the splice is made ready", {7, "Class Open\n"}, 1000, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edited edited{c.edit.wrapped ? wrapped : base, {}};
        editor::OutlineEntryList list =
            c.otherDocuments ? OtherEntries(kOtherBefore) : editor::OutlineEntryList{};
        editor::FoldLevelList levels;
        editor::OutlineCheckpoints checkpoints;
        editor::ParseSourceOutlineInto(edited.text, kDocument, {}, list, levels, &checkpoints);
        if (c.otherDocuments)
            for (const auto& entry : OtherEntries(kOtherAfter)) list.push_back(entry);
        editor::CompletionIndex completion = editor::BuildCompletionIndex(list);
        editor::IdentifierIndex identifiers = editor::BuildIdentifierIndex(list, kDocument);

        edited.text.erase(c.edit.at, c.edit.erased);
        if (c.edit.erased > 0)
            editor::NoteOutlineDeletion(edited.edit, static_cast<int>(c.edit.at),
                                        static_cast<int>(c.edit.erased));
        edited.text.insert(c.edit.at, c.edit.text);
        editor::NoteOutlineInsertion(edited.edit, static_cast<int>(c.edit.at),
                                     static_cast<int>(c.edit.text.size()));
        bool secondEditMade = !c.editMidSplice;
        editor::OutlineReparse reparse;
        for (;;) {
            ASSERT_TRUE(
                editor::StartOutlineReparse(reparse, checkpoints, edited.edit, edited.text.size(), {}));
            while (!editor::StepOutlineReparse(reparse, edited.text, kDocument, checkpoints,
                                               edited.text.size())) {
            }
            const editor::OutlineEntryList before = list;
            const editor::FoldLevelList levelsBefore = levels;
            int steps = 0;
            bool dropped = false;
            while (!editor::StepOutlineSplice(reparse, kDocument, list, checkpoints, c.work)) {
                ++steps;
                ASSERT_TRUE(SameEntries(list, before));
                ASSERT_EQ(levels, levelsBefore);
                ASSERT_FALSE(editor::IsOutlineSpliceReady(reparse));
                if (!secondEditMade && steps == 3) {
                    // As the editor does: the reparse read the text before this edit.
                    const std::size_t at = edited.text.find("Const C30002");
                    edited.text.insert(at, "End\n");
                    editor::NoteOutlineInsertion(edited.edit, static_cast<int>(at), 4);
                    reparse = editor::OutlineReparse{};
                    secondEditMade = dropped = true;
                    break;
                }
            }
            if (dropped) continue;
            EXPECT_TRUE(editor::IsOutlineSpliceReady(reparse));
            // Many replaced entries gather a new list; a few are put in place in the old one.
            EXPECT_EQ(reparse.settle.gathered, c.gathered);
            if (c.gathered) {
                EXPECT_GT(steps, 1);
            }
            break;
        }
        const editor::OutlineSplice splice =
            editor::FinishOutlineReparse(reparse, kDocument, list, levels, checkpoints);
        const auto& e = edited.edit;

        editor::OutlineEntryList whole =
            c.otherDocuments ? OtherEntries(kOtherBefore) : editor::OutlineEntryList{};
        editor::FoldLevelList wholeLevels;
        const bool hasMain = editor::ParseSourceOutlineInto(edited.text, kDocument, {}, whole, wholeLevels);
        if (c.otherDocuments)
            for (const auto& entry : OtherEntries(kOtherAfter)) whole.push_back(entry);
        for (int document : {kOtherBefore, kDocument, kOtherAfter})
            ASSERT_EQ(DescribeDocument(list, document), DescribeDocument(whole, document));
        EXPECT_EQ(levels, wholeLevels);
        EXPECT_EQ(splice.hasMain, hasMain);
        EXPECT_TRUE(hasMain);
        if (splice.onlyMoved) {
            editor::MoveDocumentCompletion(completion, kDocument, e);
            editor::MoveIdentifierIndex(identifiers, e);
        } else {
            if (!editor::SpliceDocumentCompletion(completion, list, kDocument, splice, e))
                editor::IndexDocumentCompletion(completion, list, kDocument);
            if (!editor::SpliceIdentifierIndex(identifiers, list, kDocument, splice, e))
                identifiers = editor::BuildIdentifierIndex(list, kDocument);
        }
        EXPECT_EQ(DescribeCompletion(completion, kDocument),
                  DescribeCompletion(editor::BuildCompletionIndex(list), kDocument));
        EXPECT_EQ(DescribeIdentifiers(identifiers),
                  DescribeIdentifiers(editor::BuildIdentifierIndex(list, kDocument)));
    }
}

// An index built a few entries per step is the one built at once, and takes the old
// part's place only when done.
TEST(OutlineReparse, IndexesBuiltInStepsEqualThoseBuiltAtOnce) {
    for (unsigned seed : {21u, 22u, 23u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto withOthers = [](const std::string& text) {
            editor::OutlineEntryList list = OtherEntries(kOtherBefore);
            for (const auto& entry : editor::ParseSourceOutline(text, kDocument).entries)
                list.push_back(entry);
            for (const auto& entry : OtherEntries(kOtherAfter)) list.push_back(entry);
            return list;
        };
        // The old part holds what an earlier text had.
        editor::CompletionIndex completion = editor::BuildCompletionIndex(withOthers(MakeText(random, 50)));
        const editor::OutlineEntryList list = withOthers(MakeText(random, 300));
        const std::string old = DescribeCompletion(completion, kDocument);
        editor::CompletionPartBuild build;
        editor::StartCompletionPartBuild(build, kDocument);
        constexpr std::size_t kWork = 7;
        while (!editor::StepCompletionPartBuild(build, completion, list, kWork))
            ASSERT_EQ(DescribeCompletion(completion, kDocument), old);
        const editor::CompletionIndex whole = editor::BuildCompletionIndex(list);
        EXPECT_EQ(DescribeCompletion(completion, kDocument), DescribeCompletion(whole, kDocument));
        ASSERT_EQ(completion.documents.size(), whole.documents.size());
        for (std::size_t i = 0; i < whole.documents.size(); ++i)
            EXPECT_EQ(completion.documents[i].document, whole.documents[i].document);

        for (int document : {kDocument, kOtherAfter}) {
            editor::IdentifierIndexBuild identifiers;
            editor::StartIdentifierIndexBuild(identifiers, document);
            while (!editor::StepIdentifierIndexBuild(identifiers, list, kWork)) {
            }
            EXPECT_EQ(DescribeIdentifiers(identifiers.index),
                      DescribeIdentifiers(editor::BuildIdentifierIndex(list, document)));
        }
    }
}

// What completion offers from `index` at `position`: the words for a few prefixes.
std::string AskCompletion(const editor::CompletionIndex& index, int position, int textLength) {
    const editor::KeywordTables tables;
    std::string answers;
    for (std::string_view prefix : {"g12", "c2", "op", "ma", "f"}) {
        int count = 0;
        answers +=
            editor::ComputeWordList(tables, index, kDocument, position, textLength, prefix, true, &count);
        answers += " (" + std::to_string(count) + ")\n";
    }
    return answers;
}

// A reparse that gives most of a large document's entries other owners leaves its
// completion part to be built again in steps: the part serves meanwhile with its
// positions moved by the edit, so that every answer between the steps is the old
// index's (moved) or the new one's. An edit before the build is done moves the part
// again and starts the build again from the new entries.
TEST(OutlineReparse, APartBuiltAgainInStepsServesTheOldAnswersUntilDone) {
    constexpr int kDeclarations = 70000;  // more entries than a part takes patched
    Edited edited{ManyDeclarations(kDeclarations), {}};
    editor::OutlineEntryList list = OtherEntries(kOtherBefore);
    editor::FoldLevelList levels;
    editor::OutlineCheckpoints checkpoints;
    editor::ParseSourceOutlineInto(edited.text, kDocument, {}, list, levels, &checkpoints);
    for (const auto& entry : OtherEntries(kOtherAfter)) list.push_back(entry);
    editor::CompletionIndex completion = editor::BuildCompletionIndex(list);
    editor::IdentifierIndex identifiers = editor::BuildIdentifierIndex(list, kDocument);

    // Reparses after an edit, as the editor does, and follows the splice; the old part
    // moved by the edit is what should serve.
    editor::CompletionIndex oldMoved = completion;
    auto reparse = [&](std::size_t at, std::string_view typed) {
        edited.edit = {};
        edited.text.insert(at, typed);
        editor::NoteOutlineInsertion(edited.edit, static_cast<int>(at), static_cast<int>(typed.size()));
        editor::OutlineSplice splice;
        EXPECT_TRUE(editor::ReparseSourceOutline(edited.text, kDocument, {}, edited.edit, list, levels,
                                                 checkpoints, &splice));
        editor::MoveDocumentCompletion(oldMoved, kDocument, edited.edit);
        return splice;
    };
    const editor::OutlineSplice splice = reparse(7, "Class Open\n");
    ASSERT_TRUE(splice.ownersChanged);
    EXPECT_FALSE(editor::SpliceDocumentCompletion(completion, list, kDocument, splice, edited.edit));
    EXPECT_EQ(DescribeCompletion(completion, kDocument), DescribeCompletion(oldMoved, kDocument));
    // The identifier index follows the owners' change by patching: it keeps no owners.
    EXPECT_TRUE(editor::SpliceIdentifierIndex(identifiers, list, kDocument, splice, edited.edit));
    EXPECT_EQ(DescribeIdentifiers(identifiers),
              DescribeIdentifiers(editor::BuildIdentifierIndex(list, kDocument)));

    const int position = static_cast<int>(edited.text.find("Global g15000"));
    for (const bool editMidBuild : {false, true}) {
        SCOPED_TRACE(editMidBuild ? "edited during the build" : "built through");
        editor::CompletionPartBuild build;
        editor::StartCompletionPartBuild(build, kDocument);
        constexpr std::size_t kWork = 24000;
        int steps = 0;
        bool edited2 = false;
        for (;;) {
            const int length = static_cast<int>(edited.text.size());
            const std::string before = AskCompletion(completion, position, length);
            const bool done = editor::StepCompletionPartBuild(build, completion, list, kWork);
            const std::string now = AskCompletion(completion, position, length);
            if (done) {
                EXPECT_EQ(now, AskCompletion(editor::BuildCompletionIndex(list), position, length));
                break;
            }
            ASSERT_EQ(now, AskCompletion(oldMoved, position, length));
            ASSERT_EQ(now, before);
            if (editMidBuild && !edited2 && ++steps == 4) {
                // The entries changed under the build: the part serving moves, the build
                // starts again.
                const editor::OutlineSplice next =
                    reparse(edited.text.find("Const C40001"), "Global late:Int\n");
                editor::MoveDocumentCompletion(completion, kDocument, edited.edit);
                editor::StartCompletionPartBuild(build, kDocument);
                edited2 = true;
                EXPECT_FALSE(next.onlyMoved);
            }
        }
        EXPECT_EQ(edited2, editMidBuild);
        EXPECT_EQ(DescribeCompletion(completion, kDocument),
                  DescribeCompletion(editor::BuildCompletionIndex(list), kDocument));
        EXPECT_EQ(completion.documents.size(), 3u);
        oldMoved = completion;
    }
}

// A remark the lexer found open puts an entry among the document's: the indexes make
// room for it, so that the places of the entries after it stay right for later splices.
// Completion needs nothing: it counts its places in the list by the entries' kinds.
TEST(OutlineReparse, IndexesFollowAnOpenRemarkEntry) {
    std::string text = "Class A\n\tField f:Int\nEnd\nGlobal g:Int\nFunction F(p:Int)\n\tLocal q:Int\nEnd\n";
    editor::OutlineEntryList list = OtherEntries(kOtherBefore);
    editor::FoldLevelList levels;
    editor::OutlineCheckpoints checkpoints;
    editor::ParseSourceOutlineInto(text, kDocument, {}, list, levels, &checkpoints);
    for (const auto& entry : OtherEntries(kOtherAfter)) list.push_back(entry);
    editor::CompletionIndex completion = editor::BuildCompletionIndex(list);
    editor::IdentifierIndex identifiers = editor::BuildIdentifierIndex(list, kDocument);
    const int remarkStart = static_cast<int>(text.find("Global"));
    ASSERT_TRUE(editor::RecordOpenRemark(list, kDocument, remarkStart));
    editor::NoteIdentifierEntryInserted(identifiers, remarkStart);
    EXPECT_EQ(DescribeCompletion(completion, kDocument),
              DescribeCompletion(editor::BuildCompletionIndex(list), kDocument));
    EXPECT_EQ(DescribeIdentifiers(identifiers),
              DescribeIdentifiers(editor::BuildIdentifierIndex(list, kDocument)));
    // A later reparse replaces the remark entry with the lines after it; the part
    // patched for its splice answers as one built anew.
    const std::string added = "\tLocal r:Int\n";
    const std::size_t at = text.find("\tLocal q");
    text.insert(at, added);
    editor::OutlineEdit edit;
    editor::NoteOutlineInsertion(edit, static_cast<int>(at), static_cast<int>(added.size()));
    editor::OutlineSplice splice;
    ASSERT_TRUE(editor::ReparseSourceOutline(text, kDocument, {}, edit, list, levels, checkpoints, &splice));
    EXPECT_TRUE(editor::SpliceDocumentCompletion(completion, list, kDocument, splice, edit));
    EXPECT_EQ(DescribeCompletion(completion, kDocument),
              DescribeCompletion(editor::BuildCompletionIndex(list), kDocument));
    const int length = static_cast<int>(text.size());
    const int caret = static_cast<int>(text.find("Local q")) + 2;
    EXPECT_EQ(AskCompletion(completion, caret, length),
              AskCompletion(editor::BuildCompletionIndex(list), caret, length));
}

// An edit that changes nothing after its own line stops the parse there: the
// replaced lines are a few checkpoints' worth, not the rest of the text.
TEST(OutlineReparse, StopsWhereTheOldParseGoesOn) {
    std::mt19937 random(11);
    Edited edited{MakeText(random, 5000), {}};
    editor::OutlineEntryList list;
    editor::FoldLevelList levels;
    editor::OutlineCheckpoints checkpoints;
    editor::ParseSourceOutlineInto(edited.text, kDocument, {}, list, levels, &checkpoints);
    const std::size_t middle = edited.text.find('\n', edited.text.size() / 2) + 1;
    edited.text.insert(middle, "' a comment\n");
    editor::NoteOutlineInsertion(edited.edit, static_cast<int>(middle), 12);
    editor::OutlineSplice splice;
    ASSERT_TRUE(editor::ReparseSourceOutline(edited.text, kDocument, {}, edited.edit, list, levels,
                                             checkpoints, &splice));
    EXPECT_EQ(splice.newEndLine - splice.oldEndLine, 1);
    EXPECT_LE(splice.newEndLine - splice.firstLine, 2 * editor::kOutlineCheckpointLines + 1);
    EXPECT_EQ(levels, editor::ParseSourceOutline(edited.text, kDocument).foldLevels);
}

TEST(OutlineReparse, RefusesWhatTheLastParseCannotExplain) {
    const std::string text = "Class A\n\tField f:Int\nEnd\n";
    editor::OutlineEntryList list;
    editor::FoldLevelList levels;
    editor::OutlineCheckpoints checkpoints;
    editor::ParseSourceOutlineInto(text, kDocument, {}, list, levels, &checkpoints);
    editor::OutlineEdit typed;
    editor::NoteOutlineInsertion(typed, 2, 1);
    editor::OutlineReparse reparse;
    EXPECT_TRUE(editor::StartOutlineReparse(reparse, checkpoints, typed, text.size() + 1, {}));
    // FoldMinimum changes the levels of lines above a block's end.
    EXPECT_FALSE(editor::StartOutlineReparse(reparse, checkpoints, typed, text.size() + 1, {true, 1}));
    // A text whose length the edit does not explain changed unnoticed.
    EXPECT_FALSE(editor::StartOutlineReparse(reparse, checkpoints, typed, text.size() + 2, {}));
    EXPECT_FALSE(editor::StartOutlineReparse(reparse, checkpoints, {}, text.size(), {}));
    EXPECT_FALSE(
        editor::StartOutlineReparse(reparse, editor::OutlineCheckpoints{}, typed, text.size() + 1, {}));
}

}  // namespace
