// The text of the settings-style INI files the program writes itself (settings,
// themes): a reader that never fails and a writer with the exact layout the program
// stores (core/ini_file reads and writes the files). The language files have their own
// parser; this one keeps groups and keys as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logic/platform_rules.h"

namespace core {

struct IniKeyValue {
    std::string name;   // trimmed at its end
    std::string value;  // leading blanks and TABs removed; trailing ones kept
};

// Where names of one lower-cased form stand: the hash of the form to the indices in file
// order. ParseIniText builds it so that each lookup costs the same however long the file
// is; a file put together by hand, without it, is searched from its start.
using IniNameIndex = std::unordered_multimap<std::size_t, std::size_t>;

struct IniGroup {
    std::string name;
    std::vector<IniKeyValue> keys;  // file order
    IniNameIndex keyIndex;
};

struct IniFile {
    std::vector<IniGroup> groups;  // keys before the first group go to a group named ""
    IniNameIndex groupIndex;
};

// Parses the bytes. A UTF-8 byte-order mark is skipped; text without one is taken as
// UTF-8 when it is valid UTF-8 and as Latin-1 otherwise.
IniFile ParseIniText(std::string_view bytes);

// Reading from one group at a time; every read of a missing group or key gives the
// caller's default. Names match ignoring letter case; the first key of a name wins.
struct IniReader {
    const IniFile* file = nullptr;
    const IniGroup* group = nullptr;
};
IniReader MakeIniReader(const IniFile* file);
// Selects the group; false (and every read gives its default) when the file lacks it.
bool SelectIniGroup(IniReader& reader, std::string_view name);
bool HasIniGroup(const IniReader& reader, std::string_view name);
const IniKeyValue* FindIniKey(const IniReader& reader, std::string_view key);
bool HasIniKey(const IniReader& reader, std::string_view key);
// True when the key exists and its trimmed value is not empty.
bool HasIniValue(const IniReader& reader, std::string_view key);
std::string ReadIniText(const IniReader& reader, std::string_view key, const std::string& fallback = {});
// Paths keep every byte, blanks and TABs at either end included: a value that would lose
// them (or that would read as such a form itself) is stored between double quotes, and a
// value in that form reads as what stands between them. Any other value reads as
// ReadIniText reads it, so files written before read as they did.
std::string FormatIniPath(std::string_view path);
std::string ParseIniPathValue(std::string_view value);
std::string ReadIniPath(const IniReader& reader, std::string_view key, const std::string& fallback = {});
// The decimal number at the start of a present value (0 when there is none).
int ReadIniInt(const IniReader& reader, std::string_view key, int fallback);
std::int64_t ReadIniInt64(const IniReader& reader, std::string_view key, std::int64_t fallback);
// Decimal numbers, "+Infinity", "-Infinity" and "NaN"; read the same in every locale.
double ReadIniFloat(const IniReader& reader, std::string_view key, double fallback);
bool ReadIniBool(const IniReader& reader, std::string_view key, bool fallback);
int ReadIniColor(const IniReader& reader, std::string_view key, int fallback);

// The decimal number at the start of the text, as "%d" reads it (0 when there is none).
std::int64_t ParseLeadingInteger(std::string_view text);
// After trimming blanks and lower-casing, "1", "on", "yes", "y", "true", "enable",
// "enabled" and "en" are true and any other non-empty text is false; an empty text
// gives the default.
bool ParseBool(std::string_view text, bool defaultValue);
// Six decimals, independent of the locale.
std::string FormatIniFloat(double value);

// Writing: the file starts with a byte-order mark and a line end; a group line is put
// out only when the group gets a key or a comment; every group but the first is
// preceded by an empty line; keys are "name=value".
// A line break inside a value would end its line and let the rest of the value stand as
// lines of their own (a group, keys of another group): an entry whose key or value holds
// a CR or LF is left out and noted in `dropped` as "Group.Key"; the line breaks of a
// comment become blanks.
struct IniWriter {
    std::string text;
    std::string lineEnd = "\n";
    std::string pendingGroup;
    bool groupPending = false;
    bool anyGroupWritten = false;
    std::vector<std::string> dropped;
};
IniWriter BeginIniText(const PlatformRules& rules);
// True when the text can stand inside one INI line: it holds no CR and no LF.
bool IsIniStorable(std::string_view text);
// Notes an entry the caller left out because it could not be stored.
void NoteDroppedIniEntry(IniWriter& writer, std::string_view key);
void WriteIniComment(IniWriter& writer, std::string_view comment);
void WriteIniGroup(IniWriter& writer, std::string_view name);
// False (and nothing written) when the key or the value holds a line break.
bool WriteIniText(IniWriter& writer, std::string_view key, std::string_view value);
// WriteIniText with the path in FormatIniPath's form.
bool WriteIniPath(IniWriter& writer, std::string_view key, std::string_view path);
void WriteIniInt(IniWriter& writer, std::string_view key, std::int64_t value);
void WriteIniFloat(IniWriter& writer, std::string_view key, double value);
void WriteIniBool(IniWriter& writer, std::string_view key, bool value);
void WriteIniColor(IniWriter& writer, std::string_view key, int color);

}  // namespace core
