// Throughput of the lexer and the outline parser on a generated Monkey-like source of
// about 20 MB and 490,000 lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/identifier_classes.h"
#include "editor/keywords.h"
#include "editor/lexer.h"
#include "editor/outline_parser.h"

namespace {

constexpr std::size_t kSourceBytes = 20u * 1024u * 1024u;

// One class per round: declarations, blocks, strings, comments, numbers, a remark.
// The dense variant leaves out the plain statements: a declaration every 40 bytes.
std::string MakeSource(bool dense) {
    {
        std::string text;
        text.reserve(kSourceBytes + 4096);
        text += "Strict\n\nImport mojo\n\n";
        for (int n = 0; text.size() < kSourceBytes; ++n) {
            std::string id = std::to_string(n);
            text += "'#Region Actor" + id + " - movement and drawing helpers\n";
            text += "Global actorCount" + id + ":Int = $FF ' number of actors alive\n";
            text += "Const LIMIT" + id + "# = 1.5 ' vertical limit before wrapping around\n";
            text += "Class Actor" + id + " Extends Sprite Implements IUpdatable\n";
            text += "\tField x:Float, y:Float, vx:Float = 0.0, vy:Float = 0.0\n";
            text += "\tField name$ = \"actor " + id + "\", score:Int = %1010\n";
            text += "\tField items:IntList = New IntList\n";
            text += "\tMethod New(px:Float, py:Float = 0.0)\n";
            text += "\t\tx = px; y = py ' start position of the actor\n";
            text += "\t\tvx = Rnd(-1.0, 1.0) * 2.5; vy = Rnd(-1.0, 1.0) * 2.5\n";
            text += "\tEnd\n";
            text += "\tMethod Update:Int(delta:Float)\n";
            text += "\t\tLocal speed:Float = delta * 2.5 + Sin(x * 0.01)\n";
            text += "\t\tIf x > 640 Then x = 0 Else x += vx * speed\n";
            text += "\t\tIf name = \"hero\" Print \"Hero at \" + x + \", \" + y\n";
            text += "\t\tFor Local i:Int = 0 Until items.Count() Step 2\n";
            text += "\t\t\tx += speed * %1010 + i - items.Get(i) * 0.5\n";
            text += "\t\t\tDrawText \"item \" + i + \": \" + items.Get(i), x, y\n";
            text += "\t\tNext\n";
            text += "\t\tWhile y < LIMIT" + id + " And Not paused\n";
            text += "\t\t\ty += 1.0 ' \xC3\xA9tape suivante, un peu plus loin\n";
            text += "\t\tWend\n";
            if (!dense) {
                // Statements between declarations, as in typical game code.
                text += "\t\tSetColor 255, 128 + Int(x) Mod 127, 64 ' tint the actor by its position\n";
                text += "\t\tDrawImage image, x - image.HandleX(), y - image.HandleY(), frame Mod 8\n";
                text += "\t\tIf KeyHit(KEY_SPACE) And Not jumping Then vy = -8.0; jumping = True\n";
                text += "\t\tcollisions.AddLast(New Collision(Self, other, x + vx, y + vy))\n";
                text += "\t\tscore += Abs(vx) * 10 + Abs(vy) * 5 ' points for moving around\n";
                text += "\t\tIf score > highScore Then highScore = score; SaveState(\"scores\")\n";
                text += "\t\tframe = (frame + 1) Mod image.Frames() ' next animation frame\n";
                text += "\t\tPlaySound hitSound, 1 + (score Mod 3), 0 ' channel from the score\n";
            }
            text += "\t\tReturn actorCount" + id + " + score * 2 - $0F\n";
            text += "\tEnd\n";
            text += "End\n";
            text += "#Rem\n";
            text += "Notes for Actor" + id + ": \"old\" code kept for reference only.\n";
            text += "\tPrint \"this was the previous update loop\"\n";
            text += "#End\n";
            text += "Function MakeActor" + id + ":Actor" + id + "(px:Float = 1.0, py:Float = 2.0)\n";
            text += "\tReturn New Actor" + id + "(px, py)\n";
            text += "End\n";
            text += "'#End\n";
        }
        return text;
    }
}

const std::string& LargeSource() {
    static const std::string source = MakeSource(false);
    return source;
}

const std::string& DenseSource() {
    static const std::string source = MakeSource(true);
    return source;
}

void SetSourceCounters(benchmark::State& state, const std::string& text = LargeSource()) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_LexWholeText(benchmark::State& state) {
    const std::string& text = LargeSource();
    editor::KeywordTables tables;
    editor::BuildKeywordMaps(tables, "", "");
    editor::LexContext context;
    context.words = &tables.lexerWords;
    for (auto _ : state) {
        auto styles = editor::StyleText(text, context);
        benchmark::DoNotOptimize(styles.data());
    }
    SetSourceCounters(state);
}
BENCHMARK(BM_LexWholeText)->Unit(benchmark::kMillisecond);

void BM_LexWholeTextWithLineStates(benchmark::State& state) {
    const std::string& text = LargeSource();
    editor::KeywordTables tables;
    editor::BuildKeywordMaps(tables, "", "");
    editor::LexContext context;
    context.words = &tables.lexerWords;
    for (auto _ : state) {
        editor::LexLineStates states;
        auto chunk = editor::StyleLines(text, 0, 0, static_cast<int>(text.size()), &states, context);
        benchmark::DoNotOptimize(chunk.styles.data());
    }
    SetSourceCounters(state);
}
BENCHMARK(BM_LexWholeTextWithLineStates)->Unit(benchmark::kMillisecond);

void BM_LexWholeTextClassifyingIdentifiers(benchmark::State& state) {
    const std::string& text = LargeSource();
    editor::KeywordTables tables;
    editor::BuildKeywordMaps(tables, "", "");
    auto parse = editor::ParseSourceOutline(text, 1);
    editor::IdentifierIndex index = editor::BuildIdentifierIndex(parse.entries, 1);
    editor::LexContext context;
    context.words = &tables.lexerWords;
    context.identifiers = &index;
    for (auto _ : state) {
        auto styles = editor::StyleText(text, context);
        benchmark::DoNotOptimize(styles.data());
    }
    SetSourceCounters(state);
    state.counters["entries"] = static_cast<double>(parse.entries.size());
}
BENCHMARK(BM_LexWholeTextClassifyingIdentifiers)->Unit(benchmark::kMillisecond);

// Parses as the application does: into the process-wide list and the document's level
// vector, whose storage the previous parse left (another document's entries stay).
void ParseRepeatedly(benchmark::State& state, const std::string& text) {
    editor::OutlineEntryList list = editor::ParseSourceOutline("Global other:Int\n", 2).entries;
    std::vector<int> levels;
    editor::ParseSourceOutlineInto(text, 1, {}, list, levels);
    for (auto _ : state) {
        bool hasMain = editor::ParseSourceOutlineInto(text, 1, {}, list, levels);
        benchmark::DoNotOptimize(hasMain);
        benchmark::DoNotOptimize(levels.data());
    }
    SetSourceCounters(state, text);
    state.counters["entries"] = static_cast<double>(list.size() - 1);
}

void BM_ParseOutline(benchmark::State& state) {
    ParseRepeatedly(state, LargeSource());
}
BENCHMARK(BM_ParseOutline)->Unit(benchmark::kMillisecond);

void BM_ParseDeclarationDenseOutline(benchmark::State& state) {
    ParseRepeatedly(state, DenseSource());
}
BENCHMARK(BM_ParseDeclarationDenseOutline)->Unit(benchmark::kMillisecond);

// A first parse: every entry goes to fresh memory.
void BM_ParseOutlineIntoFreshStorage(benchmark::State& state) {
    const std::string& text = LargeSource();
    for (auto _ : state) {
        auto parse = editor::ParseSourceOutline(text, 1);
        benchmark::DoNotOptimize(parse.entries.data());
    }
    SetSourceCounters(state);
}
BENCHMARK(BM_ParseOutlineIntoFreshStorage)->Unit(benchmark::kMillisecond);

}  // namespace
