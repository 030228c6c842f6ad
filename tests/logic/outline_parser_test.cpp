/*
 * Checks the outline parser and its fold-level logic with gtest cases, each written as a small
 * source text. Most tests parse a text through the Parse helper, look up entries by name with Find
 * and Count, and compare entry fields or the per-line fold levels, which are spelled with B for
 * the base level and H for the header flag. DescribeEntries renders each entry as its name, depth
 * and owner line, so fold levels and entry depths can be checked together across conditional
 * branches, remarks, nested classes and extern sections. Later tests cover one shared entry list
 * that holds several documents: replacing and forgetting a document's entries, recording open
 * remarks, parsing into reused storage, checkpoints and stopping a parse through a cancel flag.
 * Helpers for pending restyle ranges, block-If detection and line scanning are tested on their
 * own.
 */
#include "logic/outline_parser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "logic/fold_levels.h"

namespace {

using editor::OutlineEntry;
using editor::OutlineParse;

// Expected fold levels are written as B plus the nesting depth, with H or-ed in on a line that
// opens a foldable block; for example (B + 1) | H is a header one level inside the base.
constexpr int B = editor::kFoldBase;
constexpr int H = editor::kFoldHeader;

// Every parse made through this helper uses document number 7, which PositionsDepthsAndOwners
// expects back on each entry; the options default to a value-initialized FoldOptions.
OutlineParse Parse(const std::string& text, editor::FoldOptions options = {}) {
    return editor::ParseSourceOutline(text, 7, options);
}

// Returns the occurrence-th matching entry, counting from zero, or null. Because of the
// short-circuit, the decrement runs only for entries with a matching name: with occurrence 1, the
// first match brings it to 0 and the second match is returned.
const OutlineEntry* Find(const OutlineParse& parse, const std::string& name, int occurrence = 0) {
    for (const auto& entry : parse.entries) {
        if (entry.name == name && occurrence-- == 0) return &entry;
    }
    return nullptr;
}

int Count(const OutlineParse& parse, const std::string& name) {
    int n = 0;
    // Each comparison adds 0 or 1, so n counts every entry with the name, duplicates included.
    for (const auto& entry : parse.entries) n += entry.name == name;
    return n;
}

// hasMain is expected only for a function spelled exactly Main; a lowercase main, or a global
// variable named Main, leaves it false.
TEST(OutlineParser, MainFunctionIsCaseSensitive) {
    EXPECT_TRUE(Parse("Function Main()\nEnd\n").hasMain);
    EXPECT_FALSE(Parse("Function main()\nEnd\n").hasMain);
    EXPECT_FALSE(Parse("Global Main:Int\n").hasMain);
}

// Each row parses one declaration line and checks one declared name. After a colon the expected
// type is lowercase, and a container-like name such as FloatList or StringMap reduces to list,
// map, stack or set. A shorthand sigil (%, #, $, ?) gives Int, Float, String or Bool. A space
// after the colon gives an empty type, and so do class, interface, function and method
// declarations.
TEST(OutlineParser, DeclarationsWithTypes) {
    struct Case {
        const char* source;
        const char* name;
        int kind;
        const char* type;
    } cases[] = {
        {"Local a:Int, b:FloatList", "a", editor::kOutlineLocal, "int"},
        {"Local a:Int, b:FloatList", "b", editor::kOutlineLocal, "list"},
        {"Global m:StringMap", "m", editor::kOutlineGlobal, "map"},
        {"Field s:IntStack", "s", editor::kOutlineField, "stack"},
        {"Const c:IntSet = 1", "c", editor::kOutlineConst, "set"},
        {"Global x% = 5, y#", "x", editor::kOutlineGlobal, "Int"},
        {"Global x% = 5, y#", "y", editor::kOutlineGlobal, "Float"},
        {"Local t$, f? ' flags", "t", editor::kOutlineLocal, "String"},
        {"Local t$, f? ' flags", "f", editor::kOutlineLocal, "Bool"},
        {"Local n = Max(1, 2), k:Image", "k", editor::kOutlineLocal, "image"},
        {"Local p: Int", "p", editor::kOutlineLocal, ""},
        {"Class Foo Extends Bar", "Foo", editor::kOutlineClass, ""},
        {"Struct Point", "Point", editor::kOutlineClass, ""},
        {"Interface Shape", "Shape", editor::kOutlineInterface, ""},
        {"Function F:Int()", "F", editor::kOutlineFunction, ""},
        {"Method Draw()", "Draw", editor::kOutlineMethod, ""},
        // Commas inside a generic's angles or an expression's brackets split no list.
        {"Field m:Map<String,Int>", "m", editor::kOutlineField, "map"},
        {"Field cells:Int[,], size:Int", "size", editor::kOutlineField, "int"},
        {"Local v:Vec = New Vec(1,1), w:Float", "w", editor::kOutlineLocal, "float"},
        {"Global t:Map<Int,Stack<Int>> = New Map<Int,Stack<Int>>, n%", "n", editor::kOutlineGlobal, "Int"},
        {"Local ok:Bool = a <> b, k:Int", "k", editor::kOutlineLocal, "int"},
    };
    // ASSERT_NE returns from the whole test, so a missing entry skips the remaining rows; the
    // streamed source and name identify the failing row.
    for (const auto& c : cases) {
        auto parse = Parse(c.source);
        const OutlineEntry* entry = Find(parse, c.name);
        ASSERT_NE(entry, nullptr) << c.source << " / " << c.name;
        EXPECT_EQ(entry->kind, c.kind) << c.source << " / " << c.name;
        EXPECT_EQ(entry->type, c.type) << c.source << " / " << c.name;
    }
    // The comma inside a string or after a comment makes no declaration.
    EXPECT_EQ(Count(Parse("Local s:String = \"a, b\"\n"), "b"), 0);
    EXPECT_EQ(Count(Parse("Local s:String ' a, b\n"), "b"), 0);
    // The comma on the second line follows no declaration keyword, so the list begun on the first
    // line does not carry past its newline, and d is not declared.
    EXPECT_EQ(Count(Parse("Local a:Int, b:Int\nc, d\n"), "d"), 0);
    // Nothing but the declared names: no type argument, array size or argument.
    for (const char* source :
         {"Field m:Map<String,Int>", "Field cells:Int[,], size:Int", "Local v:Vec = New Vec(1,1), w:Float",
          "Local n = Max(1, 2), k:Image", "Global t:Map<Int,Stack<Int>> = New Map<Int,Stack<Int>>, n%",
          "Local s:String = \"(\", c:Int"}) {
        // Every entry from these sources must be one of the names listed below, so a generic
        // argument such as String, an array dimension, a call argument or a string's contents
        // would fail the check.
        auto parse = Parse(source);
        for (const auto& entry : parse.entries) {
            const std::string name(entry.name);
            EXPECT_TRUE(name == "m" || name == "cells" || name == "size" || name == "v" || name == "w" ||
                        name == "n" || name == "k" || name == "t" || name == "s" || name == "c")
                << source << " / " << name;
        }
    }
    // The bracket inside the string must not count as open; otherwise the comma after it would be
    // hidden and c would be lost. Exactly one c is expected.
    EXPECT_EQ(Count(Parse("Local s:String = \"(\", c:Int"), "c"), 1);
}

TEST(OutlineParser, Parameters) {
    // F's parameters carry an Int type and a string default "x", and G's parameter has the numeric
    // default 5.
    auto parse = Parse("Function F(a:Int, b:String = \"x\")\nEnd\nFunction G(n:Int = 5)\nEnd\n");
    ASSERT_NE(Find(parse, "F"), nullptr);
    const OutlineEntry* a = Find(parse, "a");
    const OutlineEntry* b = Find(parse, "b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Parameters of a function header are expected as local entries, with their type lowercased.
    EXPECT_EQ(a->kind, editor::kOutlineLocal);
    EXPECT_EQ(a->type, "int");
    EXPECT_EQ(b->type, "string");
    // Int and x are a parameter type and a string default; neither may appear as an entry.
    EXPECT_EQ(Count(parse, "Int"), 0);
    EXPECT_EQ(Count(parse, "x"), 0);
    // A default value in a parameter list becomes an entry too.
    const OutlineEntry* five = Find(parse, "5");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->kind, editor::kOutlineLocal);

    // A word after a parameter's type ("Ptr") and the type arguments of a generic are no
    // parameters; a parameter after them is.
    auto native = Parse(
        "Method Resize(w:Int Ptr, table:Map<String,Int>, grid:Float[,], n:Int)\nEnd\n"
        "Function Take:Map<K,V>(p:Void Ptr)\nEnd\n");
    // Collecting the names in order checks that nothing extra appears and that entries follow text
    // order, each header name before its parameters.
    std::vector<std::string> names;
    for (const auto& entry : native.entries) names.push_back(std::string(entry.name));
    EXPECT_EQ(names, (std::vector<std::string>{"Resize", "w", "table", "grid", "n", "Take", "p"}));
    EXPECT_EQ(Find(native, "table")->type, "map");
}

// A class holds a field and a method with one parameter and one local, and a global follows after
// the class. The class and its field are at depth 1, the method line and its body at depth 2, and
// the global at 0. Everything up to the class's End is owned by the class; the global gets
// kNoOwner.
TEST(OutlineParser, PositionsDepthsAndOwners) {
    std::string text =
        "Class Foo Extends Bar\n"
        "  Field a:Int\n"
        "  Method M:Int(p:Float)\n"
        "    Local q:Int\n"
        "  End\n"
        "End\n"
        "Global after:Int\n";
    auto parse = Parse(text);
    const OutlineEntry* foo = Find(parse, "Foo");
    ASSERT_NE(foo, nullptr);
    // Foo starts at byte 6, just after "Class ", and ends at 9, three bytes later, so start and
    // end are byte offsets bounding the name.
    EXPECT_EQ(foo->start, 6);
    EXPECT_EQ(foo->end, 9);
    EXPECT_EQ(foo->line, 0);
    EXPECT_EQ(foo->ownerStart, foo->start);  // a class is its own owner
    EXPECT_EQ(foo->document, 7);
    struct Expect {
        const char* name;
        int kind;
        int line;
        int depth;
        bool ownedByFoo;
    } expected[] = {
        {"Foo", editor::kOutlineClass, 0, 1, true}, {"a", editor::kOutlineField, 1, 1, true},
        {"M", editor::kOutlineMethod, 2, 2, true},  {"p", editor::kOutlineLocal, 2, 2, true},
        {"q", editor::kOutlineLocal, 3, 2, true},   {"after", editor::kOutlineGlobal, 6, 0, false},
    };
    // The size is asserted first, so the indexed loop below never reads past the entries.
    ASSERT_EQ(parse.entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& entry = parse.entries[i];
        EXPECT_EQ(entry.name, expected[i].name);
        EXPECT_EQ(entry.kind, expected[i].kind) << entry.name;
        EXPECT_EQ(entry.line, expected[i].line) << entry.name;
        EXPECT_EQ(entry.depth, expected[i].depth) << entry.name;
        EXPECT_EQ(entry.ownerStart, expected[i].ownedByFoo ? foo->start : editor::kNoOwner) << entry.name;
        // For every entry, the substring from start to end must equal the name, including p on the
        // method line and q indented by four spaces.
        EXPECT_EQ(text.substr(static_cast<std::size_t>(entry.start),
                              static_cast<std::size_t>(entry.end - entry.start)),
                  entry.name);
    }
    // FindOwnerEntry returns a pointer into the list it is given, so the comparison is against
    // elements of this copy. a's owner is the class at index 0, and the global after the class has
    // none.
    editor::OutlineEntryList list = parse.entries;
    EXPECT_EQ(editor::FindOwnerEntry(list, list[1]), &list[0]);
    EXPECT_EQ(editor::FindOwnerEntry(list, list[5]), nullptr);
}

TEST(OutlineParser, BytepositionsAfterMultiByteText) {
    // Two-byte letters and a four-byte emoji before the declaration.
    auto parse = Parse("' \xC3\xA9\xF0\x9F\x98\x80\nGlobal g");
    const OutlineEntry* g = Find(parse, "g");
    ASSERT_NE(g, nullptr);
    // The offset counts bytes, not characters: 2 for the comment mark and space, 2 and 4 for the
    // multibyte characters, 1 for the newline and 7 for "Global " make 16.
    EXPECT_EQ(g->start, 16);
    EXPECT_EQ(g->line, 1);
    // Letters beyond ASCII belong to names.
    auto named = Parse(
        "Global gr\xC3\xB6\xC3\x9F"
        "e:Int");
    // Each literal is split before the e, because an e directly after a hex escape would be read
    // as another hex digit of that escape.
    EXPECT_NE(Find(named,
                   "gr\xC3\xB6\xC3\x9F"
                   "e"),
              nullptr);
}

TEST(OutlineParser, EmbeddedNulIsAnOrdinaryCharacter) {
    // The explicit length 19 keeps the NUL byte: 8 bytes for "Global a", the NUL, b, the newline
    // and 8 for "Global c". Constructing from the pointer alone would stop at the NUL.
    auto parse = Parse(std::string("Global a\0b\nGlobal c", 19));
    ASSERT_NE(Find(parse, "c"), nullptr);
    EXPECT_EQ(Find(parse, "c")->line, 1);
    // Two levels show that the NUL did not split a line; the text has exactly one newline.
    EXPECT_EQ(parse.foldLevels.size(), 2u);
}

// A '? comment becomes a marked entry named by its trimmed text, and a named '#Region becomes a
// region entry. #Rem and #End become remark start and end entries. The commented '#End and the
// nameless '#Region add no entry, leaving four.
TEST(OutlineParser, CommentMarkersAndRemarks) {
    std::string text =
        "'?  todo: fix  \n"
        "'#Region Tools\n"
        "#Rem\n"
        "Function Hidden()\n"
        "#End\n"
        "'#End\n"
        "'#Region\n";
    auto parse = Parse(text);
    ASSERT_EQ(parse.entries.size(), 4u);
    EXPECT_EQ(parse.entries[0].kind, editor::kOutlineMarkedComment);
    EXPECT_EQ(parse.entries[0].name, "todo: fix");
    EXPECT_EQ(parse.entries[0].start, 0);
    // The marked entry spans the whole first line of 15 bytes, trailing spaces included, although
    // its name is trimmed.
    EXPECT_EQ(parse.entries[0].end, 15);
    EXPECT_EQ(parse.entries[1].kind, editor::kOutlineRegion);
    EXPECT_EQ(parse.entries[1].name, "Tools");
    EXPECT_EQ(parse.entries[1].line, 1);
    EXPECT_EQ(parse.entries[2].kind, editor::kOutlineRemarkStart);
    EXPECT_EQ(parse.entries[2].name, "#Rem");
    EXPECT_EQ(parse.entries[3].kind, editor::kOutlineRemarkEnd);
    EXPECT_EQ(parse.entries[3].line, 4);
    EXPECT_EQ(Count(parse, "Hidden"), 0);  // nothing is declared inside a remark
}

// Each row lists one level per line, including the line after a final newline. A header carries H
// at the level outside its block, its body and its closing line sit one deeper, and the line after
// the closer comes back out. One-line Ifs, extern declarations, a For and Next on one line, and
// stray closers stay at the base; a bare CR and a CRLF each end a line.
TEST(FoldLevels, BlocksOfThePartExamples) {
    struct Case {
        const char* source;
        editor::FoldLevelList levels;
    } cases[] = {
        {"Function F()\n  x = 1\nEnd\ny", {B | H, B + 1, B + 1, B}},
        {"If x\n  y = 1\nEndIf\nIf x Then y = 1\nz", {B | H, B + 1, B + 1, B, B}},
        {"Function F()\n  If a = 1\n    b = 2\n  End\nEnd Function\nx",
         {B | H, (B + 1) | H, B + 2, B + 2, B + 1, B}},
        // A one-line If whose condition holds a string opens nothing.
        {"If s = \"x\" Print s\nIf s = \"x\" Return\ny", {B, B, B}},
        {"Interface I\n  Method M()\nEnd\nClass C Abstract\n  Method M() Abstract\n  Method N()\n  End\nEnd",
         {B | H, B + 1, B + 1, B | H, B + 1, (B + 1) | H, B + 2, B + 1}},
        {"Extern\nFunction Ext()\nPublic\nFunction G()\nEnd", {B, B, B, B | H, B + 1}},
        {"'#Region Tools\nx\n'#End region\n'#Region\n'{\n'}\n'#End",
         {B | H, B + 1, B + 1, B | H, (B + 1) | H, B + 2, B + 1}},
        {"#Rem\nFunction F()\n#If X\n#End\n#End\nx", {B | H, B + 1, (B + 1) | H, B + 2, B + 1, B}},
        {"Local f := Lambda(x:Int)\nEnd\nWhile a\nWend\nRepeat\nForever",
         {B | H, B + 1, B | H, B + 1, B | H, B + 1}},
        {"For i = 1 To 3 ; Next\nSelect x\nEnd", {B, B | H, B + 1}},
        {"End\nEnd\nx", {B, B, B}},  // closers never take a level below the base
        {"Function F()\rEnd\rx", {B | H, B + 1, B}},
        {"Function F()\r\nEnd\r\n", {B | H, B + 1, B}},
        {"", {B}},
    };
    for (const auto& c : cases) {
        auto parse = Parse(c.source);
        // The rows have no names, so the source text is streamed to identify a failure.
        EXPECT_EQ(parse.foldLevels, c.levels) << c.source;
    }
}

// Each entry as "name/depth/owner line" ("-": no owner), in text order.
std::vector<std::string> DescribeEntries(const OutlineParse& parse) {
    // Each owner is looked up in the same parse, so the third field is the owner's line number, or
    // - when FindOwnerEntry returns null.
    std::vector<std::string> described;
    for (const auto& entry : parse.entries) {
        const OutlineEntry* owner = editor::FindOwnerEntry(parse.entries, entry);
        described.push_back(std::string(entry.name) + "/" + std::to_string(entry.depth) + "/" +
                            (owner ? std::to_string(owner->line) : "-"));
    }
    return described;
}

// The language's own modules: "#If" branches, comment markers that are commented-out
// directives, remarks the preprocessor ends at "#EndIf", operators and Try blocks.
// Fold levels and entry depths are checked together, since they must agree.
TEST(FoldLevels, BlocksOfTheLanguagesModules) {
    // name labels the SCOPED_TRACE, and levels and entries hold the expected fold levels and
    // DescribeEntries output for source.
    struct Case {
        const char* name;
        const char* source;
        editor::FoldLevelList levels;
        std::vector<std::string> entries;
    } cases[] = {
        {"every branch counts, each from the state after the #If",
         "#If A\nFunction F()\n#Else\nFunction F()\n#End\n  x = 1\nEnd\ny",
         {B | H, (B + 1) | H, B + 2, (B + 1) | H, B + 2, B + 1, B + 1, B},
         {"F/2/-", "F/2/-"}},
        {"a class header written once per branch",
         "#If A\nClass X Extends Y\n#Else\nClass X\n#End\n  Method M()\n  End\nEnd\nGlobal g",
         {B | H, (B + 1) | H, B + 2, (B + 1) | H, B + 2, (B + 1) | H, B + 2, B + 1, B},
         {"X/2/1", "X/2/3", "M/2/1", "g/0/-"}},
        {"a class and method header written once per branch",
         "#If A\nClass Foo Extends B\n  Method New()\n#Else\nClass Foo\n  Method New()\n#End\n    Init()\n"
         "  End\n  Method N()\n  End\nEnd\nGlobal g",
         {B | H, (B + 1) | H, (B + 2) | H, B + 3, (B + 1) | H, (B + 2) | H, B + 3, B + 2, B + 2, (B + 1) | H,
          B + 2, B + 1, B},
         {"Foo/2/1", "New/3/1", "Foo/2/4", "New/3/4", "N/2/1", "g/0/-"}},
        {"a whole module body in the #Else branch",
         "#If MOJO_VERSION_X\nImport mojox\n#Else\nClass Canvas\n  Method Clear()\n  End\nEnd\n"
         "Function DrawImage()\nEnd\n#Endif\nGlobal after",
         {B | H, B + 1, B + 1, (B + 1) | H, (B + 2) | H, B + 3, B + 2, (B + 1) | H, B + 2, B + 1, B},
         {"Canvas/2/3", "Clear/3/3", "DrawImage/2/-", "after/0/-"}},
        {"#ElseIf starts a branch like #Else",
         "#If A\nFunction F()\n#ElseIf B\nFunction F()\n#Else\nFunction F()\n#End\nEnd\nx",
         {B | H, (B + 1) | H, B + 2, (B + 1) | H, B + 2, (B + 1) | H, B + 2, B + 1, B},
         {"F/2/-", "F/2/-", "F/2/-"}},
        {"a nested #If returns to the branch of the outer one",
         "Function F()\n#If A\n  #If B\n  If x\n  #Else\n  If y\n  #End\n    Print 1\n  EndIf\n"
         "#Else\n  Print 2\n#End\nEnd\nx",
         {B | H, (B + 1) | H, (B + 2) | H, (B + 3) | H, B + 4, (B + 3) | H, B + 4, B + 3, B + 3, B + 2, B + 2,
          B + 2, B + 1, B},
         {"F/1/-"}},
        {"a commented-out #Rem and #End inside a class",
         "Class C\n  '#rem\n  Method Old()\n  End\n  '#end\n  Method M()\n  End\nEnd\nx",
         {B | H, B + 1, (B + 1) | H, B + 2, B + 1, (B + 1) | H, B + 2, B + 1, B},
         {"C/1/0", "Old/2/0", "M/2/0"}},
        {"a comment-marker end closes only its own kind of region",
         "Function F()\n'#End\n'}\n'{\n'#End\n'}\nEnd\nx",
         {B | H, B + 1, B + 1, (B + 1) | H, B + 2, B + 2, B + 1, B},
         {"F/1/-"}},
        {"#EndIf ends a remark",
         "#Rem\nFunction Main()\nEnd\n#Endif\nFunction Main()\nEnd",
         {B | H, B + 1, B + 1, B + 1, B | H, B + 1},
         {"#Rem/1/-", "#Endif/0/-", "Main/1/-"}},
        {"#EndIf ends an #If nested in a remark first",
         "#Rem\n#If X\n#Endif\nFunction Hidden()\n#Endif\nx",
         {B | H, (B + 1) | H, B + 2, B + 1, B + 1, B},
         {"#Rem/1/-", "#Endif/0/-"}},
        {"a remark inside an #If",
         "#If A\n#Rem\nFunction Hidden()\n#Endif\nFunction F()\n#Endif\nEnd\nx",
         {B | H, (B + 1) | H, B + 2, B + 2, (B + 1) | H, B + 2, B + 1, B},
         {"#Rem/2/-", "#Endif/1/-", "F/2/-"}},
        {"an operator in a struct",
         "Struct Vec\n  Field x:Int\n  Operator+:Vec(v:Vec)\n    Return New Vec\n  End\n"
         "  Method Length:Int()\n  End\nEnd\nGlobal g",
         {B | H, B + 1, (B + 1) | H, B + 2, B + 2, (B + 1) | H, B + 2, B + 1, B},
         {"Vec/1/0", "x/1/0", "Length/2/0", "g/0/-"}},
        {"an operator in an interface has no body",
         "Interface I\n  Operator+:I(o:I)\n  Method M()\nEnd\nx",
         {B | H, B + 1, B + 1, B + 1, B},
         {"I/1/0", "M/1/0"}},
        {"Try, Catch and End",
         "Function F()\n  Try\n    Throw New Ex\n  Catch e:Ex\n    Print e\n  End Try\n"
         "  Local after:Int\nEnd\nFunction G()\nEnd",
         {B | H, (B + 1) | H, B + 2, B + 2, B + 2, B + 2, B + 1, B + 1, B | H, B + 1},
         {"F/1/-", "after/1/-", "G/1/-"}},
    };
    // In the first case, #If A is a header at B, the first F opens at B + 1, and #Else sits inside
    // it at B + 2. The second F is back at B + 1, the state right after #If, so both branches
    // start from the same point. After #End, the body and End stay at B + 1, and y returns to B.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parse = Parse(c.source);
        EXPECT_EQ(parse.foldLevels, c.levels);
        EXPECT_EQ(DescribeEntries(parse), c.entries);
    }
    // A remark ended by #Endif lets the Main after it set hasMain.
    EXPECT_TRUE(Parse("#Rem\n#Endif\nFunction Main()\nEnd").hasMain);
}

// Module code of the newer language: extern sections, one-line Ifs that create,
// nested classes and generic types. Every source ends at the top level, so its last
// line must be back at the base level.
TEST(FoldLevels, BlocksOfNewerModuleCode) {
    struct Case {
        const char* name;
        const char* source;
        editor::FoldLevelList levels;
        std::vector<std::string> entries;
    } cases[] = {
        {"extern functions, methods and properties have no bodies; the class's End closes it",
         "Extern\nFunction puts:Int(s:CString)\nClass Window Extends Void=\"SDL_Window\"\n"
         "  Property Title:String()=\"title\"\n  Method Show()=\"show\"\n  Function Create:Window()\n"
         "  Operator+:Window(w:Window)\nEnd\nProperty Count:Int()\nPublic\nFunction Main()\nEnd\nx",
         {B, B, B | H, B + 1, B + 1, B + 1, B + 1, B + 1, B, B, B | H, B + 1, B},
         {"puts/0/-", "s/0/-", "Window/1/2", "Show/1/2", "Create/1/2", "Main/1/-"}},
        {"Extern Private keeps the section, Private ends it",
         "Extern Private\nProperty Size:Int()\nMethod Raw()\nPrivate\nProperty Size:Int()\n"
         "  Return 1\nEnd\nx",
         {B, B, B, B, B | H, B + 1, B + 1, B},
         {"Raw/0/-"}},
        {"an Extern line inside a class lasts until Public",
         "Class Native\nExtern\n  Method Raw()\n  Property Size:Int()\nPublic\n  Method Cooked()\n  End\n"
         "End\nx",
         {B | H, B + 1, B + 1, B + 1, B + 1, (B + 1) | H, B + 2, B + 1, B},
         {"Native/1/0", "Raw/1/0", "Cooked/2/0"}},
        {"one-line Ifs whose statement creates",
         "Function F()\n  If missing New Warning(\"x\", 1)\n  If Not list Then list = New List<Int>\n"
         "  If ready\n    New Worker(1,1)\n  EndIf\nEnd\nx",
         {B | H, B + 1, B + 1, (B + 1) | H, B + 2, B + 2, B + 1, B},
         {"F/1/-"}},
        {"a nested class gives the outer one back its members",
         "Class Outer\n  Field a:Int\n  Class Inner\n    Field b:Int\n    Method InnerWork()\n    End\n"
         "  End Class\n  Method OuterWork()\n  End\n  Struct Pair\n    Field k:Int\n  End Struct\n"
         "  Field c:Int\nEnd\nFunction F()\nEnd\nx",
         {B | H, B + 1, (B + 1) | H, B + 2, (B + 2) | H, B + 3, B + 2, (B + 1) | H, B + 2, (B + 1) | H, B + 2,
          B + 2, B + 1, B + 1, B | H, B + 1, B},
         {"Outer/1/0", "a/1/0", "Inner/2/2", "b/2/2", "InnerWork/3/2", "OuterWork/2/0", "Pair/2/9", "k/2/9",
          "c/1/0", "F/1/-"}},
        {"nested twice, an interface inside, each End gives back the one around it",
         "Class A\n  Class B\n    Interface C\n      Method M()\n    End\n    Field inB:Int\n  End\n"
         "  Field inA:Int\nEnd\nGlobal g\n",
         {B | H, (B + 1) | H, (B + 2) | H, B + 3, B + 3, B + 2, B + 2, B + 1, B + 1, B, B},
         {"A/1/0", "B/2/1", "C/3/2", "M/3/2", "inB/2/1", "inA/1/0", "g/0/-"}},
        {"an End Class whose End closed an inner block leaves the class",
         "Class Broken\n  Method M()\nEnd Class\nField f:Int\nEnd\nx",
         {B | H, (B + 1) | H, B + 2, B + 1, B + 1, B},
         {"Broken/1/0", "M/2/0", "f/1/-"}},
        {"a nested class opened in both branches of an #If",
         "Class Outer\n#If A\n  Class Inner Extends X\n#Else\n  Class Inner\n#End\n  End\n"
         "  Method OuterWork()\n  End\nEnd\nx",
         {B | H, (B + 1) | H, (B + 2) | H, B + 3, (B + 2) | H, B + 3, B + 2, (B + 1) | H, B + 2, B + 1, B},
         {"Outer/1/0", "Inner/3/2", "Inner/3/4", "OuterWork/2/0"}},
        {"generic fields and parameters",
         "Class Grid<T>\n  Field m:Map<String,Int>\n  Field cells:T[,], size:Int\n"
         "  Method Resize(w:Int Ptr, table:Map<String,Int>)\n  End\nEnd\nx",
         {B | H, B + 1, B + 1, (B + 1) | H, B + 2, B + 1, B},
         {"Grid/1/0", "m/1/0", "cells/1/0", "size/1/0", "Resize/2/0", "w/2/0", "table/2/0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parse = Parse(c.source);
        // Apart from the expected levels and entries, every source here ends at top level, so its
        // last level must be B.
        EXPECT_EQ(parse.foldLevels, c.levels);
        EXPECT_EQ(DescribeEntries(parse), c.entries);
        // back() on an empty list is undefined, so this assertion stops the case first.
        ASSERT_FALSE(parse.foldLevels.empty());
        EXPECT_EQ(parse.foldLevels.back(), B);
    }
}

// An If inside a function whose condition holds pointers, casts and word operators:
// two words in a row there are still one condition, so the If opens a block that its
// Endif closes. A statement after a complete condition keeps it on one line.
TEST(FoldLevels, BlockIfConditionsWithPointersAndCasts) {
    // For a block If, the If line is a header inside F, and both its body and its Endif sit two
    // deep. For a one-line If, only F folds, and the following lines stay one deep.
    const editor::FoldLevelList block = {B | H, (B + 1) | H, B + 2, B + 2, B + 1, B};
    const editor::FoldLevelList oneLine = {B | H, B + 1, B + 1, B + 1, B};
    struct Case {
        const char* condition;
        bool opensBlock;
    } cases[] = {
        {"Not F( a )", true},
        {"F( Varptr x )", true},
        {"Not F( Varptr x )", true},
        {"Read( data, Varptr size ) = 0", true},
        {"p<>Null And Cast<Int Ptr>( q )", true},
        {"Cast<Byte Ptr>( data )[0] = 0", true},
        {"p = Cast<Int Ptr Ptr>( q )[0] Or Not ready", true},
        {"F( Cast<Int Ptr>( p ), Varptr n )", true},
        {"Varptr a = b", true},
        {"Local p:Int Ptr = Varptr x", true},
        {"x And y Or Not z", true},
        {"n Shl 2 Mod 3 = m Shr 1", true},
        // Nothing inside brackets is a statement, whatever words stand there.
        {"Pick( a ? b Else c ) = d", true},
        // A statement after the condition.
        {"x Then y = 1", false},
        {"x y = 1", false},
        {"F( Varptr x ) Return", false},
        {"Varptr a = b Then c = 1", false},
        {"p<>Null And Cast<Int Ptr>( q ) Print q", false},
        {"Cast<Byte Ptr>( data )[0] = 0 data = Null", false},
        {"p <> Null Local n:Int Ptr = p", false},
        {"list = Null list = New List<Int Ptr>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        // The condition goes on an If line indented inside a function. A block case is followed by
        // an indented body and an Endif, a one-line case by a plain statement at the If's indent.
        const std::string ifLine = std::string("  If ") + c.condition + "\n";
        if (c.opensBlock) {
            EXPECT_EQ(Parse("Function F()\n" + ifLine + "    y = 1\n  Endif\nEnd\nx").foldLevels, block);
        } else {
            EXPECT_EQ(Parse("Function F()\n" + ifLine + "  y = 1\nEnd\nx").foldLevels, oneLine);
        }
    }
}

// The Endif of such an If closes the If, not the method: the class keeps its members.
TEST(FoldLevels, BlockIfsWithPointersKeepTheClassMembersOwned) {
    auto parse = Parse(
        "Class Loader\n"
        "  Method Load:Bool( data:Byte Ptr )\n"
        "    Local size:Int\n"
        "    If Read( data, Varptr size )\n"
        "      Return False\n"
        "    Endif\n"
        "    If data<>Null And Cast<Int Ptr>( data )[0]\n"
        "      size = 0\n"
        "    Endif\n"
        "  End\n"
        "  Field count:Int\n"
        "  Method Close()\n"
        "  End\n"
        "End\n"
        "Global after:Int");
    EXPECT_EQ(DescribeEntries(parse),
              (std::vector<std::string>{"Loader/1/0", "Load/2/0", "data/2/0", "size/2/0", "count/1/0",
                                        "Close/2/0", "after/0/-"}));
    // Each If header is at B + 2 with its body and Endif at B + 3; Load's End is at B + 2 and the
    // class's End at B + 1.
    EXPECT_EQ(parse.foldLevels,
              (editor::FoldLevelList{B | H, (B + 1) | H, B + 2, (B + 2) | H, B + 3, B + 3, (B + 2) | H, B + 3,
                                     B + 3, B + 2, B + 1, (B + 1) | H, B + 2, B + 1, B}));
}

TEST(FoldLevels, ShortBlocksWithFoldMinimum) {
    std::string text = "Function A()\n  a\n  b\nEnd\nFunction B()\n  a\n  b\n  c\nEnd\n";
    // With these options, A's block (two body lines and its End) is flattened to the base, while
    // B's, one line longer, keeps its header. With the default options both fold. The empty line
    // after the last newline makes ten levels for nine lines of text.
    editor::FoldOptions options{true, 3};
    EXPECT_EQ(Parse(text, options).foldLevels,
              (editor::FoldLevelList{B, B, B, B, B | H, B + 1, B + 1, B + 1, B + 1, B}));
    EXPECT_EQ(Parse(text).foldLevels,
              (editor::FoldLevelList{B | H, B + 1, B + 1, B + 1, B | H, B + 1, B + 1, B + 1, B + 1, B}));
}

// Blocks nested deeper than the component's level number holds fold as the deepest:
// a deeper level must not spill into the flag bits (0x1000 would read as a blank line).
TEST(FoldLevels, NestingBeyondTheLevelNumberStaysTheDeepest) {
    constexpr int kDeepest = editor::kFoldNumberMask;
    // depth goes ten levels past the deepest level number. The text is F, depth - 1 Ifs, depth - 1
    // EndIfs, End and the empty line after the last newline: 2 * depth + 1 lines in all.
    const int depth = kDeepest - B + 10;
    std::string text = "Function F()\n";
    for (int i = 1; i < depth; ++i) text += "If x\n";
    for (int i = 1; i < depth; ++i) text += "EndIf\n";
    text += "End\n";
    // The same levels are expected with and without the fold-minimum options.
    for (editor::FoldOptions options : {editor::FoldOptions{}, editor::FoldOptions{true, 3}}) {
        const auto levels = Parse(text, options).foldLevels;
        ASSERT_EQ(levels.size(), static_cast<std::size_t>(2 * depth + 1));
        // Header line i sits at B + i, capped at kDeepest. The closer at line depth is the first
        // EndIf at B + depth, and each later closer is one shallower, also capped, down to End at
        // B + 1.
        for (int line = 0; line < depth; ++line)
            ASSERT_EQ(levels[static_cast<std::size_t>(line)], std::min(B + line, kDeepest) | H) << line;
        for (int line = depth; line < 2 * depth; ++line)
            ASSERT_EQ(levels[static_cast<std::size_t>(line)], std::min(B + 2 * depth - line, kDeepest))
                << line;
        EXPECT_EQ(levels.back(), B);
    }
}

TEST(FoldLevels, ExpandingAHeaderThatStopsBeingOne) {
    // Only this call asks for an expand: the old level is a header, the flag is false and the new
    // level lacks H. A true flag, a new level that is still a header, or an old level that never
    // was one all return false.
    EXPECT_TRUE(editor::MustExpandBeforeRelevel(B | H, false, B));
    EXPECT_FALSE(editor::MustExpandBeforeRelevel(B | H, true, B));
    EXPECT_FALSE(editor::MustExpandBeforeRelevel(B | H, false, B | H));
    EXPECT_FALSE(editor::MustExpandBeforeRelevel(B, false, B));
    // PlainFoldLevels gives one base level per requested line, with no header bit.
    EXPECT_EQ(editor::PlainFoldLevels(3), (editor::FoldLevelList{B, B, B}));
}

TEST(FoldLevels, PendingParseRange) {
    editor::PendingParseRange range;
    EXPECT_FALSE(editor::HasPendingParse(range));
    // Extending merges ranges: (40, 2) covers 40 to 42, and (10, 3) lowers the start to 10 while
    // its end of 13 lies inside, so the end stays 42.
    editor::ExtendPendingParseRange(range, 40, 2);
    editor::ExtendPendingParseRange(range, 10, 3);
    EXPECT_EQ(range.start, 10);
    EXPECT_EQ(range.end, 42);
    int start = 0, end = 0;
    // Taking the range hands out its bounds and clears it, so no parse remains pending afterwards.
    EXPECT_TRUE(editor::TakePendingRestyleRange(range, &start, &end));
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 42);
    EXPECT_FALSE(editor::HasPendingParse(range));
    editor::ExtendPendingParseRange(range, 5, 0);  // an empty change leaves nothing to restyle
    EXPECT_FALSE(editor::TakePendingRestyleRange(range, &start, &end));
    EXPECT_FALSE(editor::HasPendingParse(range));
}

// A line opens a block If when nothing but Then, a comment or the line's end follows the
// condition. A statement after a complete condition, with or without Then, makes it one-line.
// Quotes and brackets, and an apostrophe inside a string, do not end the condition early. New
// starts a statement only where the condition before it is already complete.
TEST(OutlineParser, IsBlockIfLine) {
    struct Case {
        const char* line;
        bool block;
    } cases[] = {
        {"If a = 1", true},
        {"If a = 1 Then", true},
        {"If a = 1 Then b = 2", false},
        {"If a = 1 b = 2", false},
        {"If Not a", true},
        {"If x And y Or Not z", true},
        {"If f(a, b) ' a comment, b = 2", true},
        {"If a[1] = b Then Print \"y\"", false},
        {"If s = \"x\" Print s", false},
        {"If a = \"x\" Return", false},
        {"If a = \"x\"", true},
        {"If a = \"it's\" Then", true},
        {"If a = \"x\" Then Print \"y\"", false},
        {"If (a = 1) Return", false},
        {"If a\nReturn", true},
        // A statement may start with New: the condition before it is complete.
        {"If missing New Warning(\"x\", 1)", false},
        {"If list = Null list = New List<Int>", false},
        {"If ok Then New Worker(1,1)", false},
        {"If x = New Foo", true},
        {"If New Probe().Ready", true},
        {"If Not New Probe().Ready", true},
    };
    for (const auto& c : cases) EXPECT_EQ(editor::IsBlockIfLine(c.line, 2), c.block) << c.line;
}

// FindDeclarationComma reports whether a comma at bracket depth zero follows the position before a
// semicolon, a newline, a comment or the end of the text. Angles after a type name count as
// brackets but a comparison's < does not, commas in strings are ignored, and an unmatched ) ends
// the search.
TEST(OutlineParser, LineHelpers) {
    // Commas inside brackets and a generic's angles do not split a declaration list.
    EXPECT_FALSE(editor::FindDeclarationComma("x = f(1, 2)", 1));
    EXPECT_TRUE(editor::FindDeclarationComma("x = f(1, 2), y", 1));
    EXPECT_FALSE(editor::FindDeclarationComma("m:Map<String,Int>", 5));
    EXPECT_TRUE(editor::FindDeclarationComma("m:Map<String,Int>, n", 5));
    EXPECT_FALSE(editor::FindDeclarationComma("[,] = New Int[4,4]", 0));
    EXPECT_TRUE(editor::FindDeclarationComma(" = a < b, c", 0));  // a comparison is no bracket
    EXPECT_FALSE(editor::FindDeclarationComma(") , x", 0));       // the parameter list ended
    EXPECT_FALSE(editor::FindDeclarationComma("x = \"a,b\"", 1));
    EXPECT_FALSE(editor::FindDeclarationComma("x ' a, b", 1));
    EXPECT_FALSE(editor::FindDeclarationComma("x; y, z", 1));
    EXPECT_FALSE(editor::FindDeclarationComma("x\ny, z", 1));
    int length = 0;
    // Here ReadSourceLine starts after the two-byte marker and trims the spaces around the text.
    // It reports the line's byte length without the CRLF: 1 + 1 + 2 + 4 + 2 = 10.
    EXPECT_EQ(editor::ReadSourceLine("'?  todo  \r\nnext", 0, 2, &length), "todo");
    EXPECT_EQ(length, 10);
    // This call starts after the eight-byte "'#Region" and returns the multibyte name as bytes;
    // the length is 9 for "'#Region " plus 2 + 1 + 2, which is 14.
    EXPECT_EQ(editor::ReadSourceLine("'#Region \xC3\xA9t\xC3\xA9", 0, 8, &length), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(length, 14);
    // Scanning back from the b at index 6 skips the space, newline, tab and space and returns ':'
    // at index 1. With only blanks before index 2, the result is 0.
    EXPECT_EQ(editor::GetPreviousNonBlank("a: \t\n b", 6), ':');
    EXPECT_EQ(editor::GetPreviousNonBlank("  b", 2), 0);
}

TEST(OutlineEntries, ForgetReplaceAndRecordOpenRemark) {
    editor::OutlineEntryList list;
    editor::ReplaceOutlineEntries(list, 1, Parse("Global a\nGlobal b\n").entries);
    // Parse stamps document 7 on its entries, so the ones put in as document 1 are renumbered to
    // match.
    for (auto& entry : list) entry.document = 1;
    editor::ReplaceOutlineEntries(list, 2, editor::ParseSourceOutline("Global c\n", 2).entries);
    ASSERT_EQ(list.size(), 3u);
    // A remark between a and b goes right after a.
    EXPECT_TRUE(editor::RecordOpenRemark(list, 1, 12));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].kind, editor::kOutlineRemarkStart);
    EXPECT_EQ(list[1].start, 12);
    // The recorded remark ends four bytes after its start.
    EXPECT_EQ(list[1].end, 16);
    EXPECT_FALSE(editor::RecordOpenRemark(list, 1, 12));  // already recorded
    // Before all of a document's entries: in front of its first one.
    EXPECT_TRUE(editor::RecordOpenRemark(list, 2, 0));
    // The list is now a, the remark and b, so document 2's remark goes in front of c at index 3.
    EXPECT_EQ(list[3].document, 2);
    EXPECT_EQ(list[3].kind, editor::kOutlineRemarkStart);
    // Forgetting document 1 removes its entries together with its remark, leaving document 2's
    // remark and c.
    editor::ForgetOutlineEntries(list, 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].document, 2);
    // A document without entries gets its remark at the end.
    EXPECT_TRUE(editor::RecordOpenRemark(list, 3, 5));
    EXPECT_EQ(list.back().document, 3);
}

// A document parsed apart from the list (on a worker) into entries that begin with
// room for the others' entries as they were then: however many others there are when it
// is put in, the list ends as others first, in their order, then the document's, with no
// blank entry left.
TEST(OutlineEntries, ReplacingFromAParseWithRoomForTheOthers) {
    struct Case {
        const char* name;
        int others;  // entries of other documents when the parse is put in
        std::size_t room;
    };
    const Case cases[] = {
        {"as many others as room", 3, 3},
        {"fewer others", 1, 3},
        {"more others", 3, 1},
        {"no others", 0, 2},
        {"no room", 2, 0},
        {"more others than own", 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor::OutlineEntryList list;
        std::string others;
        for (int i = 0; i < c.others; ++i) others += "Global o" + std::to_string(i) + "\n";
        editor::FoldLevelList levels;
        // The other document's entries are parsed straight into the shared list as document 2.
        editor::ParseSourceOutlineInto(others, 2, {}, list, levels);
        // A remark recorded for the document while its parse ran: the parse's own replace it.
        editor::RecordOpenRemark(list, 1, 0);
        // parsed begins with room default entries before document 1's three are parsed into it,
        // and the same room count is passed to ReplaceOutlineEntries.
        editor::OutlineEntryList parsed(c.room);
        editor::ParseSourceOutlineInto("Global a\nGlobal b\nGlobal c\n", 1, {}, parsed, levels);
        // Whatever the room and the count of others, the result must be the others in their order
        // followed by a, b and c, and the remark recorded before the parse must be gone.
        editor::ReplaceOutlineEntries(list, 1, std::move(parsed), c.room);
        std::vector<std::string> names;
        for (const editor::OutlineEntry& entry : list)
            names.push_back(std::to_string(entry.document) + ":" + std::string(entry.name));
        std::vector<std::string> expected;
        for (int i = 0; i < c.others; ++i) expected.push_back("2:o" + std::to_string(i));
        for (const char* name : {"a", "b", "c"}) expected.push_back(std::string("1:") + name);
        EXPECT_EQ(names, expected);
    }
}

// ParseSourceOutlineInto replaces only the given document's entries in the shared list and
// overwrites the level list with the new text's levels. Its return value is true for the source
// with Main and false for the globals.
TEST(OutlineEntries, ParseIntoReusedStorageReplacesOnlyThatDocument) {
    editor::OutlineEntryList list;
    editor::FoldLevelList levels{99, 99, 99, 99, 99};
    EXPECT_TRUE(editor::ParseSourceOutlineInto("Function Main()\nEnd\n", 1, {}, list, levels));
    EXPECT_EQ(levels, (editor::FoldLevelList{B | H, B + 1, B}));
    editor::ParseSourceOutlineInto("Class Foo\n  Field a:Int\nEnd\n", 2, {}, list, levels);
    EXPECT_FALSE(editor::ParseSourceOutlineInto("Global g:Int\nGlobal h:Int\n", 1, {}, list, levels));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, "Foo");
    EXPECT_EQ(list[1].ownerStart, list[0].start);  // owners refer to entries of their own parse
    EXPECT_EQ(list[2].name, "g");
    EXPECT_EQ(list[3].name, "h");
    EXPECT_EQ(list[3].document, 1);
    // Three levels for two lines and the trailing empty one replace the earlier levels entirely.
    EXPECT_EQ(levels, (editor::FoldLevelList{B, B, B}));
}

// Entry text is kept in place up to 15 bytes and on the heap beyond: names and types of
// both forms, and the border between them, survive the parse and copies and moves of
// the entries.
TEST(OutlineEntries, TextKeepsShortAndLongNames) {
    // fifteen and sixteen sit on either side of the in-place limit; the long name is also used as
    // a type, which is expected in lowercase.
    const std::string fifteen = "Exactly15Chars_";
    const std::string sixteen = "Exactly16Chars__";
    const std::string longName = "AVeryLongClassNameThatNeedsTheHeap";
    const std::string text = "Class " + fifteen + "\nClass " + sixteen + "\nGlobal " + longName + ":" +
                             longName + "\n'?" + longName + " note\n";
    const OutlineParse parse = Parse(text);
    // The size is asserted first, so the indexed checks below stay inside the entries.
    ASSERT_EQ(parse.entries.size(), 4u);
    EXPECT_EQ(parse.entries[0].name, fifteen);
    EXPECT_EQ(parse.entries[1].name, sixteen);
    EXPECT_EQ(parse.entries[2].name, longName);
    EXPECT_EQ(parse.entries[2].type, "averylongclassnamethatneedstheheap");
    // The marked entry is named by its text after '?, here the long name plus " note".
    EXPECT_EQ(parse.entries[3].name, longName + " note");

    // The list is copied and then moved, and every name and type must survive both, in either
    // storage form.
    editor::OutlineEntryList copy = parse.entries;
    editor::OutlineEntryList moved = std::move(copy);
    for (std::size_t i = 0; i < parse.entries.size(); ++i) {
        EXPECT_EQ(moved[i].name, parse.entries[i].name);
        EXPECT_EQ(moved[i].type, parse.entries[i].type);
    }
}

}  // namespace

// Class headers that are never closed nest ever deeper: the owners kept for them stay
// few, so the checkpoints taken every few lines stay small, and the innermost classes
// still own their members.
TEST(OutlineEntries, UnclosedClassesKeepTheCheckpointsSmall) {
    // Each class line opens a header that nothing closes, so the nesting grows by one per line.
    // Last is the only class with an End, and g after that End falls back to the class before
    // Last.
    std::string text;
    for (int i = 0; i < 20 * editor::kOutlineCheckpointLines; ++i)
        text += "Class C" + std::to_string(i) + "\n";
    text += "Class Last\n  Field f:Int\nEnd\nField g:Int\n";
    editor::OutlineEntryList list;
    editor::FoldLevelList levels;
    editor::OutlineCheckpoints checkpoints;
    editor::ParseSourceOutlineInto(text, 7, {}, list, levels, &checkpoints);
    // 21 checkpoints are expected for this text, and none may keep more outer owners than
    // kMostOuterOwners, however deep the nesting goes.
    ASSERT_EQ(checkpoints.list.size(), 21u);
    for (const auto& checkpoint : checkpoints.list)
        EXPECT_LE(checkpoint.block.outerOwners.size(), editor::kMostOuterOwners);
    ASSERT_GE(list.size(), 4u);
    // The last four entries are the class before Last, Last, f and g.
    const auto& f = list[list.size() - 2];
    const auto& g = list.back();
    EXPECT_EQ(f.ownerStart, list[list.size() - 3].start);  // Last
    EXPECT_EQ(g.ownerStart, list[list.size() - 4].start);  // the class before Last
}

// A parse on a worker thread is stopped by its owner's flag, and runs whole without it.
TEST(OutlineEntries, ParseIntoStopsOnceCancelled) {
    std::string text;
    // Four checkpoint spans of global lines make a parse long enough to be cut short.
    for (int i = 0; i < 4 * editor::kOutlineCheckpointLines; ++i)
        text += "Global g" + std::to_string(i) + "\n";
    const OutlineParse whole = Parse(text);
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        // With the flag already set, the parse stops after its first checkpoint span, so the
        // levels cover kOutlineCheckpointLines lines and one checkpoint is kept. Without the flag,
        // the levels and the entry count match a full Parse.
        const std::atomic<bool> cancel{cancelled};
        editor::OutlineEntryList list;
        editor::FoldLevelList levels;
        editor::OutlineCheckpoints checkpoints;
        editor::ParseSourceOutlineInto(text, 7, {}, list, levels, &checkpoints, &cancel);
        if (cancelled) {
            EXPECT_EQ(levels.size(), static_cast<std::size_t>(editor::kOutlineCheckpointLines));
            EXPECT_EQ(checkpoints.list.size(), 1u);
        } else {
            EXPECT_EQ(levels, whole.foldLevels);
            EXPECT_EQ(list.size(), whole.entries.size());
        }
    }
}
