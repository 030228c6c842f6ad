/*
 * Keeps the process-wide English and selected-language documents, parses language file text into
 * key entries and resolves each entry's placeholders into display text. ParseLanguageText splits
 * the text into lines, ParseLanguageLine turns each line into a lower-case "group.key" entry, and
 * ExpandAllPlaceholders then fills every entry's resolved text. Lookups read only resolved text,
 * so a placeholder set later shows only once its entry is resolved again. Translate and its
 * variants look in the selected document first, then English, then fall back to the key; the
 * variant and form functions split the found text at line feeds or "~".
 */
#include "logic/translations.h"

#include <algorithm>
#include <array>

#include "logic/text_helpers.h"

namespace core {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsLineBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A "|" in raw text becomes a line feed when resolved; TranslateFilter writes line breaks back as
// "|".
constexpr char kLineBreakMark = '|';
constexpr char kFormSeparator = '~';
constexpr std::size_t kMonthCount = 12;
// Index 0 is January; TranslateMonth checks the index against kMonthCount before reading.
constexpr std::array<const char*, kMonthCount> kMonthKeys = {
    "Months.Jan", "Months.Feb", "Months.Mar", "Months.Apr", "Months.May", "Months.Jun",
    "Months.Jul", "Months.Aug", "Months.Sep", "Months.Oct", "Months.Nov", "Months.Dec",
};

// One pass over the raw text: each "{name}" whose name (in any letter case) is a
// placeholder of the document gives way to its value, and each "|" to a line feed (also
// one that a value brings in). Values are not scanned again, so a value that holds a
// placeholder name stays as it is, and a text full of placeholders costs no more than
// its length.
void ResolveEntry(const IniDocument& document, IniEntry& entry) {
    const std::string& raw = entry.raw;
    std::string& out = entry.resolved;
    out.clear();
    out.reserve(raw.size());
    std::size_t pos = 0;
    while (pos < raw.size()) {
        // With no placeholders at all, the brace search is skipped and the rest of the text is
        // copied in one append.
        const std::size_t open = document.placeholders.empty() ? std::string::npos : raw.find('{', pos);
        out.append(raw, pos, open == std::string::npos ? std::string::npos : open - pos);
        if (open == std::string::npos) break;
        // The name ends at the next brace of either kind. If that brace is "{", this one opened
        // nothing: "{a{b}" copies "{a" literally and then treats "{b}" as a name.
        const std::size_t close = raw.find_first_of("{}", open + 1);
        if (close == std::string::npos || raw[close] == '{') {
            // No name here; a later "{" may still start one.
            out += '{';
            pos = open + 1;
            continue;
        }
        const auto found =
            document.placeholders.find(ToLowerText(std::string_view(raw).substr(open + 1, close - open - 1)));
        if (found != document.placeholders.end()) {
            out += found->second;
        } else {
            // An unknown name stays in the text together with its braces.
            out.append(raw, open, close - open + 1);
        }
        pos = close + 1;
    }
    // This runs after substitution, so a "|" brought in by a value also becomes a line feed.
    for (char& c : out) {
        if (c == kLineBreakMark) c = '\n';
    }
}

// Field n (from 0) of the text split at `separator`; empty when there are fewer.
std::string SplitField(std::string_view text, char separator, int n) {
    // Example: "a~b~c" with n 1 gives "b"; n 3 gives empty; "a~" with n 1 gives empty as well.
    if (n < 0) return {};
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        std::size_t next = text.find(separator, start);
        if (next == std::string_view::npos) return {};
        start = next + 1;
    }
    std::size_t end = text.find(separator, start);
    return std::string(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// The two process-wide language documents.
struct TranslationState {
    IniDocumentPtr english;
    IniDocumentPtr selected;
};

TranslationState& Translations() {
    // A function-local static, created on first use and shared by every caller.
    static TranslationState state;
    return state;
}

}  // namespace

void ResetTranslations() {
    FreeLanguageDocuments();
}

IniDocument* EnglishLanguageDocument() {
    return Translations().english.get();
}
IniDocument* SelectedLanguageDocument() {
    return Translations().selected.get();
}
void SetEnglishLanguageDocument(IniDocumentPtr document) {
    Translations().english = std::move(document);
}
void SetSelectedLanguageDocument(IniDocumentPtr document) {
    Translations().selected = std::move(document);
}

std::string NormaliseTranslationKey(std::string_view key) {
    return ToLowerText(TrimBlanks(key));
}

const IniEntry* FindIniEntry(std::string_view key, const IniDocument* document) {
    if (!document) return nullptr;
    const std::string wanted = NormaliseTranslationKey(key);
    // A key that is blank after normalising finds nothing.
    if (wanted.empty()) return nullptr;
    // First occurrence wins: a key written twice in a file is found where it first stands.
    for (const IniEntry& entry : document->entries) {
        if (entry.key == wanted) return &entry;
    }
    return nullptr;
}

IniEntry* FindIniEntry(std::string_view key, IniDocument* document) {
    // The const overload does the search; the entry found belongs to the non-const document passed
    // in.
    return const_cast<IniEntry*>(FindIniEntry(key, static_cast<const IniDocument*>(document)));
}

std::string LookupTranslation(const IniDocument* document, std::string_view key) {
    const IniEntry* entry = FindIniEntry(key, document);
    // Returns the resolved text, not the raw one, so placeholders appear as their values.
    return entry ? entry->resolved : std::string();
}

std::string GetIniText(std::string_view key, const IniDocument* document) {
    return LookupTranslation(document, key);
}

std::string Translate(std::string_view key, bool keepEmpty) {
    std::string text = LookupTranslation(SelectedLanguageDocument(), key);
    // An empty selected-language value counts as missing and falls through to English, as does a
    // null selected document.
    if (text.empty()) text = LookupTranslation(EnglishLanguageDocument(), key);
    // With keepEmpty the caller gets an empty string and can tell a missing text from a found one.
    if (text.empty() && !keepEmpty) text = std::string(key);
    return text;
}

std::string TranslateWithValues(std::string_view key, std::initializer_list<PlaceholderValue> values) {
    // A null document makes FindIniEntry return null, and the loop moves on to English.
    for (const IniDocument* document : {SelectedLanguageDocument(), EnglishLanguageDocument()}) {
        const IniEntry* entry = FindIniEntry(key, document);
        if (!entry) continue;
        // Resolved with the language's placeholders and the values together, as if they
        // had been set, in a scratch document: the language keeps none of them.
        IniDocument scratch;
        scratch.placeholders = document->placeholders;
        for (const PlaceholderValue& v : values) {
            const std::string name = NormaliseTranslationKey(v.name);
            // A value overrides a language placeholder with the same normalised name; values with
            // blank names are skipped.
            if (!name.empty()) scratch.placeholders[name] = std::string(v.value);
        }
        // The entry is copied, so the document's own resolved text stays untouched.
        IniEntry resolved{entry->key, entry->raw, {}};
        ResolveEntry(scratch, resolved);
        // An empty result tries English next; when both give nothing the key itself is returned.
        if (!resolved.resolved.empty()) return resolved.resolved;
    }
    return std::string(key);
}

std::string TranslateWithValue(std::string_view name, std::string_view value, std::string_view key) {
    return TranslateWithValues(key, {{name, value}});
}

std::string TranslateVariant(std::string_view key, int n) {
    // Lines come from "|" in the language file, which ResolveEntry turned into line feeds: "One
    // file|{N} files" with n 1 gives the second line. A missing key gives the key for n 0 and
    // empty text otherwise.
    return SplitField(Translate(key), '\n', n);
}

std::string TranslateVariantWithValues(std::string_view key, int n,
                                       std::initializer_list<PlaceholderValue> values) {
    return SplitField(TranslateWithValues(key, values), '\n', n);
}

std::string TranslateForm(std::string_view key, int n) {
    // Forms are split after resolving, so a "~" inside a placeholder value also splits the text.
    return SplitField(Translate(key), kFormSeparator, n);
}

std::string TranslateFormWithValues(std::string_view key, int n,
                                    std::initializer_list<PlaceholderValue> values) {
    return SplitField(TranslateWithValues(key, values), kFormSeparator, n);
}

std::string TranslatePlain(std::string_view key) {
    const std::string text = Translate(key);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A single "&" is dropped, including one at the very end, and "&&" gives one "&": "Save
        // &As && Close" becomes "Save As & Close".
        if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}

std::string TranslateFilter(std::string_view key) {
    const std::string text = Translate(key);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += kLineBreakMark;
            // CR LF counts as one break and produces a single "|".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += kLineBreakMark;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string TranslateMonth(int month) {
    if (month < 0 || month >= static_cast<int>(kMonthCount)) return {};
    return Translate(kMonthKeys[static_cast<std::size_t>(month)]);
}

std::string FormatLanguageDate(std::string_view date) {
    constexpr std::size_t kDateLength = 8;  // yyyymmdd
    constexpr std::size_t kMonthAt = 4, kDayAt = 6, kPartLength = 2;
    if (date.empty()) return Translate("Misc.Unknown");
    // Only exactly eight characters can be a date; anything else is returned as written.
    if (date.size() != kDateLength) return std::string(date);
    for (char c : date)
        if (c < '0' || c > '9') return std::string(date);
    // Digits at positions 4 and 5: "20210226" gives month 2, so "Months.Feb" is looked up and the
    // result is "26 " + name + " 2021". Month 00 or 13 makes TranslateMonth return empty, and the
    // digits are shown as written.
    const int month = (date[kMonthAt] - '0') * 10 + (date[kMonthAt + 1] - '0');
    const std::string monthName = TranslateMonth(month - 1);
    if (monthName.empty()) return std::string(date);
    return std::string(date.substr(kDayAt, kPartLength)) + " " + monthName + " " +
           std::string(date.substr(0, kMonthAt));
}

bool HasTranslation(std::string_view key) {
    // The same two-document order as Translate, but the key fallback is never counted as a
    // translation.
    if (!LookupTranslation(SelectedLanguageDocument(), key).empty()) return true;
    return !LookupTranslation(EnglishLanguageDocument(), key).empty();
}

void SetPlaceholder(IniDocument* document, std::string_view name, std::string_view value, bool reexpand) {
    if (!document) return;
    const std::string normalised = NormaliseTranslationKey(name);
    // A name that is blank after normalising is ignored.
    if (normalised.empty()) return;
    document->placeholders[normalised] = std::string(value);
    // Without reexpand the value takes effect only when an entry is resolved again, for example
    // through ResolveTranslation.
    if (reexpand) ExpandAllPlaceholders(document);
}

void ResolveTranslation(IniDocument* document, std::string_view key) {
    IniEntry* entry = FindIniEntry(key, document);
    if (entry) ExpandPlaceholders(document, entry);
}

void ExpandPlaceholders(IniDocument* document, IniEntry* entry) {
    // An empty document returns before resolving anything, even a given entry.
    if (!document || document->entries.empty()) return;
    if (entry) {
        ResolveEntry(*document, *entry);
        return;
    }
    for (IniEntry& e : document->entries) ResolveEntry(*document, e);
}

void ExpandAllPlaceholders(IniDocument* document) {
    ExpandPlaceholders(document, nullptr);
}

IniDocumentPtr NewIniDocument() {
    return std::make_unique<IniDocument>();
}

void FreeIniDocument(IniDocumentPtr& document) {
    document.reset();
}

void FreeLanguageDocuments() {
    FreeIniDocument(Translations().english);
    FreeIniDocument(Translations().selected);
}

void ParseLanguageLine(std::string line, bool& haveGroup, std::string& group, IniDocument& document) {
    // Tabs become blanks first, so tabs inside names and values are stored as blanks.
    std::replace(line.begin(), line.end(), '\t', ' ');
    const int first = GetFirstNonBlank(line);
    // 0 means an all-blank line; ";" starts a comment line.
    if (first == 0 || first == ';') return;
    if (first == '[') {
        const std::size_t open = line.find('[');
        const std::size_t close = line.find(']', open + 1);
        // A "[" line without "]" is no group line and no key line either.
        if (close == std::string::npos) return;
        // Any text after "]" is ignored; the group keeps its letter case until the key is lowered.
        group = std::string(TrimBlanks(std::string_view(line).substr(open + 1, close - open - 1)));
        haveGroup = true;
        return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    const std::string_view name = TrimBlanks(std::string_view(line).substr(0, equals));
    if (name.empty()) return;
    IniEntry entry;
    // Before any group line the key is the bare name. The whole key is lower-cased: "[Messages]"
    // followed by "FileNotCreated = x" gives "messages.filenotcreated".
    entry.key = ToLowerText(haveGroup ? group + "." + std::string(name) : std::string(name));
    // An empty value is still stored, and Translate then treats it as missing.
    entry.raw = std::string(TrimBlanks(std::string_view(line).substr(equals + 1)));
    document.entries.push_back(std::move(entry));
}

int GetFirstNonBlank(std::string_view line) {
    for (char c : line) {
        // The cast to unsigned char keeps high bytes positive, so 0 can only mean that no
        // character was found.
        if (!IsLineBlank(c)) return static_cast<unsigned char>(c);
    }
    return 0;
}

int ParseLanguageText(std::string_view text, IniDocument& document) {
    document.entries.clear();
    // The position is reset along with the entries.
    document.position = 0;
    // Editors on some systems save UTF-8 with a byte-order mark; the mark is not part
    // of the first line, or the "[Language]" line (and with it the file) would be lost.
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) text.remove_prefix(kUtf8Mark.size());
    bool haveGroup = false;
    std::string group;
    std::size_t start = 0;
    while (start < text.size()) {
        // CR, LF and CR LF each end one line; CR LF is skipped as one break, so no empty line is
        // parsed between them.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        ParseLanguageLine(std::string(text.substr(start, end - start)), haveGroup, group, document);
        start = end;
        if (start < text.size() && text[start] == '\r') ++start;
        if (start < text.size() && text[start] == '\n') ++start;
    }
    // Placeholders already set on the document survive the clear and are applied to the new
    // entries.
    ExpandAllPlaceholders(&document);
    return static_cast<int>(document.entries.size());
}

}  // namespace core
