// Translation lookup. Every interface text is found by a key, a group and a key name
// joined by a dot ("Messages.FileNotCreated"), first in the selected language, then in
// the built-in English language, else the key itself is shown.
//
// Texts may carry placeholders ("{NAME}"), replaced by run-time values; "|" stands for
// a line break; "~" separates two forms of one message; several lines may be variants
// of one message (singular, plural) picked with TranslateVariant.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// One key of a language file.
struct IniEntry {
    std::string key;       // group + "." + key name, lower case ("messages.filenotcreated")
    std::string raw;       // the value as read (after the load-time edits)
    std::string resolved;  // raw with placeholders replaced and "|" turned into line feeds
};

// One loaded language file.
struct IniDocument {
    std::vector<IniEntry> entries;                    // in the order of the file
    std::size_t position = 0;                         // current position while the entries are walked
    std::map<std::string, std::string> placeholders;  // trimmed lower-case name -> value
};

using IniDocumentPtr = std::unique_ptr<IniDocument>;

// The two process-wide language documents, English and the selected language's:
// English is present from start-up until exit, the selected one may be missing.
// Frees both (tests start from here).
void ResetTranslations();

IniDocument* EnglishLanguageDocument();
IniDocument* SelectedLanguageDocument();
void SetEnglishLanguageDocument(IniDocumentPtr document);
void SetSelectedLanguageDocument(IniDocumentPtr document);

// The text of the key: the selected language, else English, else the key exactly as
// passed (an empty text when keepEmpty is set). An empty value counts as missing.
std::string Translate(std::string_view key, bool keepEmpty = false);
// A run-time value for one placeholder of a text ("NAME", "main.monkey").
struct PlaceholderValue {
    std::string_view name;
    std::string_view value;
};
// The text of the key (as Translate finds it) with its placeholders set to the values,
// besides the language's own; nothing is kept for later lookups.
std::string TranslateWithValues(std::string_view key, std::initializer_list<PlaceholderValue> values);
std::string TranslateWithValue(std::string_view name, std::string_view value, std::string_view key);
// Line n + 1 (n from 0) of the translated text; empty when the text has fewer lines.
std::string TranslateVariant(std::string_view key, int n);
// The same of the text with its placeholders set to the values.
std::string TranslateVariantWithValues(std::string_view key, int n,
                                       std::initializer_list<PlaceholderValue> values);
// Form n + 1 (n from 0) of a text holding "~"-separated forms of one message; empty
// when the text has fewer forms.
std::string TranslateForm(std::string_view key, int n);
std::string TranslateFormWithValues(std::string_view key, int n,
                                    std::initializer_list<PlaceholderValue> values);
// The translated text without "&" mnemonic marks; "&&" becomes "&".
std::string TranslatePlain(std::string_view key);
// The translated text with each line break (CR LF, CR, LF) turned into "|", the form
// file dialogs take their pattern lists in.
std::string TranslateFilter(std::string_view key);
// Short month name for index 0 (January) to 11; empty for any other index.
std::string TranslateMonth(int month);
// A language file's date as shown: "yyyymmdd" becomes the day, a blank, the short month
// name and the year ("26 Feb 2021"); any other text, and eight characters that are no
// such date (a month 00 or 13, letters), are shown as written; an empty date is
// "Misc.Unknown".
std::string FormatLanguageDate(std::string_view date);
// True when the selected or the English document holds a non-empty text for the key.
bool HasTranslation(std::string_view key);

// The resolved text of the key in the document; empty for no document or no key.
std::string LookupTranslation(const IniDocument* document, std::string_view key);
std::string GetIniText(std::string_view key, const IniDocument* document);
// The first entry of the key (matched ignoring letter case and surrounding blanks).
IniEntry* FindIniEntry(std::string_view key, IniDocument* document);
const IniEntry* FindIniEntry(std::string_view key, const IniDocument* document);

// Sets or replaces one placeholder; with reexpand every entry is resolved again.
void SetPlaceholder(IniDocument* document, std::string_view name, std::string_view value, bool reexpand);
// Resolves the placeholders of that key's entry only.
void ResolveTranslation(IniDocument* document, std::string_view key);
// Resolves one entry, or every entry when entry is null.
void ExpandPlaceholders(IniDocument* document, IniEntry* entry);
void ExpandAllPlaceholders(IniDocument* document);

IniDocumentPtr NewIniDocument();

// Code of the first character that is not a blank, TAB, CR or LF; 0 when none.
int GetFirstNonBlank(std::string_view line);
// Adds the entry of one line of a language file (a "[group]" line changes the group;
// blank, comment and malformed lines add nothing).
void ParseLanguageLine(std::string line, bool& haveGroup, std::string& group, IniDocument& document);
// Replaces the document's entries with those of a language file's text (placeholders
// are kept and every entry is resolved). Returns the number of entries.
int ParseLanguageText(std::string_view text, IniDocument& document);
// Empties and frees the document; the pointer is left empty.
void FreeIniDocument(IniDocumentPtr& document);
// Frees the English and the selected document; Translate then returns keys.
void FreeLanguageDocuments();

// The normalised form keys are stored and matched in: trimmed of blanks, lower case.
std::string NormaliseTranslationKey(std::string_view key);

}  // namespace core
