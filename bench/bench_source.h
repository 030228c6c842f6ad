// The generated Monkey-like sources the benchmarks run on: about 20 MB and 490,000 lines
// of classes with fields, methods, blocks, strings, comments, numbers and remarks, and
// sources made of nothing but functions.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

inline constexpr std::size_t kLargeSourceBytes = 20u * 1024u * 1024u;

// One class per round: declarations, blocks, strings, comments, numbers, a remark.
// The dense variant leaves out the plain statements: a declaration every 40 bytes.
inline std::string MakeLargeSource(bool dense = false) {
    std::string text;
    text.reserve(kLargeSourceBytes + 4096);
    text += "Strict\n\nImport mojo\n\n";
    for (int n = 0; text.size() < kLargeSourceBytes; ++n) {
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

// Functions one after another, each with a parameter list and a body of one line: one
// outline row each, about 70 bytes (700,000 of them make a 50 MB source).
inline std::string MakeFunctionsSource(int functions) {
    std::string text = "Strict\n\n";
    text.reserve(static_cast<std::size_t>(functions) * 72);
    for (int n = 0; n < functions; ++n) {
        const std::string id = std::to_string(n);
        text += "Function Compute" + id + ":Int(value:Int, scale:Float = 1.5)\n";
        text += "\tReturn value * " + id + "\n";
        text += "End\n";
    }
    return text;
}

}  // namespace bench
