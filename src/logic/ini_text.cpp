/*
 * Parses settings-style INI bytes into groups of name/value pairs, reads typed values from them,
 * and writes such text back in a fixed layout. ParseIniText decodes the bytes and hands each line
 * to ParseLine. It then builds the lower-cased-name hash indexes that FindNamed searches. A reader
 * selects one group with SelectIniGroup before the Read functions look up keys in it; they fall
 * back to the caller's value when the group or key is missing. The writer holds a pending group
 * line that FlushGroup puts out just before that group's first entry or comment.
 */
#include "logic/ini_text.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "logic/colors.h"
#include "logic/text_helpers.h"

namespace core {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// FormatIniFloat writes this many decimals, e.g. 1.5 becomes "1.500000".
constexpr int kFloatDecimals = 6;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Checks each lead byte's form and that the matching number of continuation bytes (10xxxxxx)
// follows; lead bytes 0xC0, 0xC1 and those above 0xF4 are rejected outright.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // A sequence cut off by the end of the text makes the whole text invalid.
        if (extra > 0 && i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// Each Latin-1 byte is the code point of equal value, so bytes from 0x80 on become two UTF-8
// bytes: 0xE9 gives 0xC3 0xA9.
std::string Latin1ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string_view SkipLeadingBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view TrimTrailingBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Lines starting with ';' after leading blanks are comments; a line that is neither a group, a
// comment nor holds '=' is dropped.
void ParseLine(std::string_view line, IniFile& file) {
    line = SkipLeadingBlanks(line);
    if (line.empty() || line.front() == ';') return;
    if (line.front() == '[') {
        const std::string_view rest = TrimTrailingBlanks(line);
        // The last ']' of the trimmed line closes the name, so text after it is dropped and inner
        // blanks stay: "[ a ]" is named " a ".
        const std::size_t close = rest.rfind(']');
        if (close == std::string_view::npos || close == 0) return;
        file.groups.push_back({std::string(rest.substr(1, close - 1)), {}, {}});
        return;
    }
    // The first '=' splits the line, so values may hold '=': "a = b=c" gives key "a" and value
    // "b=c".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    if (file.groups.empty()) file.groups.push_back({std::string(), {}, {}});
    file.groups.back().keys.push_back({std::string(TrimTrailingBlanks(line.substr(0, eq))),
                                       std::string(SkipLeadingBlanks(line.substr(eq + 1)))});
}

std::size_t HashLowered(std::string_view name) {
    // Lower-casing before hashing puts names that differ only in case in one bucket; FindNamed
    // still compares the names, so hash collisions cannot give a wrong match.
    return std::hash<std::string>{}(ToLowerText(name));
}

void AddToIndex(IniNameIndex& index, std::string_view name, std::size_t at) {
    index.emplace(HashLowered(name), at);
}

// The first of `items` (file order) whose name equals `name` ignoring case: through the
// index when there is one, else by walking them.
template <typename Item>
const Item* FindNamed(const std::vector<Item>& items, const IniNameIndex& index, std::string_view name) {
    if (index.empty()) {
        for (const Item& item : items)
            if (EqualsNoCase(item.name, name)) return &item;
        return nullptr;
    }
    const Item* first = nullptr;
    // The order inside an equal range is not specified, so the lowest address, which is the lowest
    // vector index, is kept to return the first item in file order.
    const auto [begin, end] = index.equal_range(HashLowered(name));
    for (auto it = begin; it != end; ++it) {
        const Item& item = items[it->second];
        if ((!first || &item < first) && EqualsNoCase(item.name, name)) first = &item;
    }
    return first;
}

void AppendLine(IniWriter& writer, std::string_view line) {
    writer.text.append(line);
    writer.text += writer.lineEnd;
}

// Puts out the pending group line before the first key or comment it receives.
void FlushGroup(IniWriter& writer) {
    if (!writer.groupPending) return;
    // Every group line but the first is preceded by an empty line.
    if (writer.anyGroupWritten) AppendLine(writer, "");
    AppendLine(writer, "[" + writer.pendingGroup + "]");
    writer.groupPending = false;
    writer.anyGroupWritten = true;
}

}  // namespace

IniFile ParseIniText(std::string_view bytes) {
    std::string converted;
    // After a byte-order mark the rest is used as it stands; only text without one is checked and,
    // when it is not valid UTF-8, re-encoded from Latin-1.
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        bytes.remove_prefix(kUtf8Bom.size());
    } else if (!IsValidUtf8(bytes)) {
        converted = Latin1ToUtf8(bytes);
        bytes = converted;
    }
    IniFile file;
    std::size_t start = 0;
    while (start < bytes.size()) {
        // Each CR and each LF ends a line; the empty line between the CR and LF of a pair is
        // skipped by ParseLine.
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        ParseLine(bytes.substr(start, end - start), file);
        start = end + 1;
    }
    // The indexes hold vector positions, so they match the groups and keys only as long as those
    // vectors are not changed after parsing.
    file.groupIndex.reserve(file.groups.size());
    for (std::size_t g = 0; g < file.groups.size(); ++g) {
        IniGroup& group = file.groups[g];
        AddToIndex(file.groupIndex, group.name, g);
        group.keyIndex.reserve(group.keys.size());
        for (std::size_t k = 0; k < group.keys.size(); ++k) AddToIndex(group.keyIndex, group.keys[k].name, k);
    }
    return file;
}

IniReader MakeIniReader(const IniFile* file) {
    return IniReader{file, nullptr};
}

bool SelectIniGroup(IniReader& reader, std::string_view name) {
    // A reader without a file selects nothing, and every read then gives its fallback.
    reader.group = reader.file ? FindNamed(reader.file->groups, reader.file->groupIndex, name) : nullptr;
    return reader.group != nullptr;
}

bool HasIniGroup(const IniReader& reader, std::string_view name) {
    // A separate probe keeps the caller's selected group as it was.
    IniReader probe{reader.file, nullptr};
    return SelectIniGroup(probe, name);
}

const IniKeyValue* FindIniKey(const IniReader& reader, std::string_view key) {
    return reader.group ? FindNamed(reader.group->keys, reader.group->keyIndex, key) : nullptr;
}

bool HasIniKey(const IniReader& reader, std::string_view key) {
    return FindIniKey(reader, key) != nullptr;
}

bool HasIniValue(const IniReader& reader, std::string_view key) {
    const IniKeyValue* kv = FindIniKey(reader, key);
    // Leading blanks were removed at parse time, so after trimming the end only an all-blank value
    // is empty.
    return kv && !TrimTrailingBlanks(kv->value).empty();
}

std::string ReadIniText(const IniReader& reader, std::string_view key, const std::string& fallback) {
    const IniKeyValue* kv = FindIniKey(reader, key);
    return kv ? std::string(TrimTrailingBlanks(kv->value)) : fallback;
}

namespace {

constexpr char kPathQuote = '"';

bool IsQuoted(std::string_view text) {
    // A lone '"' does not count as quoted, since at least two characters are needed.
    return text.size() >= 2 && text.front() == kPathQuote && text.back() == kPathQuote;
}

// Paths that the plain form would change: blanks at either end are trimmed, and a quoted
// path would be taken for the quoted form.
bool NeedsPathQuotes(std::string_view path) {
    // " a" and "\"x\"" need quotes, "a b" does not, and an empty path never does.
    return !path.empty() && (IsBlank(path.front()) || IsBlank(path.back()) || IsQuoted(path));
}

}  // namespace

std::string FormatIniPath(std::string_view path) {
    if (!NeedsPathQuotes(path)) return std::string(path);
    std::string quoted;
    quoted.reserve(path.size() + 2);
    quoted += kPathQuote;
    quoted.append(path);
    // " a" is stored as "\" a\"".
    quoted += kPathQuote;
    return quoted;
}

std::string ParseIniPathValue(std::string_view value) {
    const std::string_view trimmed = TrimTrailingBlanks(value);
    // Only what FormatIniPath writes is unquoted: a quoted value whose inside needs no
    // quotes is a name of its own, as an older file holds it.
    if (IsQuoted(trimmed)) {
        // "\"\"x\"\"" reads as "\"x\"", while "\"abc\"" reads unchanged because "abc" needs no
        // quotes.
        const std::string_view inside = trimmed.substr(1, trimmed.size() - 2);
        if (NeedsPathQuotes(inside)) return std::string(inside);
    }
    return std::string(trimmed);
}

std::string ReadIniPath(const IniReader& reader, std::string_view key, const std::string& fallback) {
    const IniKeyValue* kv = FindIniKey(reader, key);
    return kv ? ParseIniPathValue(kv->value) : fallback;
}

constexpr std::string_view kTrueWords[] = {"1", "on", "yes", "y", "true", "enable", "enabled", "en"};

bool ParseBool(std::string_view text, bool defaultValue) {
    // " Yes " reads true, "no" or "2" false, and an empty or all-blank text gives the default.
    const std::string word = ToLowerText(TrimBlanks(text));
    if (word.empty()) return defaultValue;
    for (std::string_view trueWord : kTrueWords) {
        if (word == trueWord) return true;
    }
    return false;
}

std::int64_t ParseLeadingInteger(std::string_view text) {
    // Only leading blanks and tabs are skipped, then one optional sign, then digits up to the
    // first other character: "  -12px" gives -12, while "abc" and "-" give 0.
    text = SkipLeadingBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        if (value > kLimit) break;  // absurdly long numbers stop growing instead of overflowing
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::int64_t ReadIniInt64(const IniReader& reader, std::string_view key, std::int64_t fallback) {
    const IniKeyValue* kv = FindIniKey(reader, key);
    return kv ? ParseLeadingInteger(kv->value) : fallback;
}

int ReadIniInt(const IniReader& reader, std::string_view key, int fallback) {
    const std::int64_t v = ReadIniInt64(reader, key, fallback);
    // Values outside the int range are clamped to it; for a missing key the int fallback passes
    // through unchanged.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double ReadIniFloat(const IniReader& reader, std::string_view key, double fallback) {
    const IniKeyValue* kv = FindIniKey(reader, key);
    if (!kv) return fallback;
    std::string_view v = TrimTrailingBlanks(kv->value);
    // These words match exactly, case included, as FormatIniFloat writes them.
    if (v == "+Infinity") return std::numeric_limits<double>::infinity();
    if (v == "-Infinity") return -std::numeric_limits<double>::infinity();
    if (v == "NaN") return std::numeric_limits<double>::quiet_NaN();
    // from_chars does not take a leading '+', so it is removed here; a '-' is read by from_chars
    // itself.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    double value = 0.0;
    // from_chars reads the number at the start whatever the locale, so "2.5x" gives 2.5.
    auto result = std::from_chars(v.data(), v.data() + v.size(), value);
    // A present value that is not a number, or is out of range, gives 0.0 rather than the
    // fallback.
    return result.ec == std::errc() ? value : 0.0;
}

bool ReadIniBool(const IniReader& reader, std::string_view key, bool fallback) {
    const IniKeyValue* kv = FindIniKey(reader, key);
    // A present but blank value still gives the fallback, through ParseBool's default.
    return kv ? ParseBool(kv->value, fallback) : fallback;
}

int ReadIniColor(const IniReader& reader, std::string_view key, int fallback) {
    const IniKeyValue* kv = FindIniKey(reader, key);
    if (!kv) return fallback;
    const int color = ParseColor(kv->value);
    // When ParseColor returns kNoColor, the value is treated as missing.
    return color == kNoColor ? fallback : color;
}

std::string FormatIniFloat(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "+Infinity" : "-Infinity";
    // Large enough for the fixed form of any finite double: about 309 integer digits plus a sign,
    // a point and six decimals.
    char buffer[400];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, kFloatDecimals);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.000000");
}

IniWriter BeginIniText(const PlatformRules& rules) {
    IniWriter writer;
    writer.lineEnd = rules.lineEnding;
    // The mark and a first line end come before any group; on reading, ParseIniText skips the mark
    // and the empty line.
    writer.text.assign(kUtf8Bom);
    writer.text += writer.lineEnd;
    return writer;
}

bool IsIniStorable(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

void NoteDroppedIniEntry(IniWriter& writer, std::string_view key) {
    // The pending group's name is used even when its line was never put out; with an empty group
    // name the key stands alone.
    writer.dropped.push_back(writer.pendingGroup.empty() ? std::string(key)
                                                         : writer.pendingGroup + "." + std::string(key));
}

void WriteIniComment(IniWriter& writer, std::string_view comment) {
    // Flushing first keeps the comment below its group's line.
    FlushGroup(writer);
    std::string line = "; " + std::string(comment);
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    AppendLine(writer, line);
}

void WriteIniGroup(IniWriter& writer, std::string_view name) {
    // The group is only noted; another WriteIniGroup before any entry replaces it, and the earlier
    // group then leaves no line.
    writer.pendingGroup = std::string(name);
    writer.groupPending = true;
}

bool WriteIniText(IniWriter& writer, std::string_view key, std::string_view value) {
    // This is checked before FlushGroup, so a dropped entry alone does not put out its group line.
    if (!IsIniStorable(key) || !IsIniStorable(value)) {
        NoteDroppedIniEntry(writer, key);
        return false;
    }
    FlushGroup(writer);
    std::string line(key);
    line += '=';
    line.append(value);
    AppendLine(writer, line);
    return true;
}

bool WriteIniPath(IniWriter& writer, std::string_view key, std::string_view path) {
    return WriteIniText(writer, key, FormatIniPath(path));
}

void WriteIniInt(IniWriter& writer, std::string_view key, std::int64_t value) {
    WriteIniText(writer, key, std::to_string(value));
}

void WriteIniFloat(IniWriter& writer, std::string_view key, double value) {
    WriteIniText(writer, key, FormatIniFloat(value));
}

void WriteIniBool(IniWriter& writer, std::string_view key, bool value) {
    // "1" and "0" read back through ParseBool as true and false.
    WriteIniText(writer, key, value ? "1" : "0");
}

void WriteIniColor(IniWriter& writer, std::string_view key, int color) {
    WriteIniText(writer, key, FormatColor(color));
}

}  // namespace core
