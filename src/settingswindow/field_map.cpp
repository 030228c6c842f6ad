/*
 * Builds, on first use, a list of Field rows that ties each window widget to a settings group and
 * key. The list comes from the settings table's widget column plus the compiler path entry.
 * LoadField moves a setting into its widget and TakeField writes the widget back into a Settings
 * copy. Bools and ints go through the key row's member pointers and text through its text member,
 * except the compiler path, which CompilerPathSetting picks per platform. Number texts are checked
 * against a row's limits, and font fields are parsed from and formatted as "name (size)".
 */
#include "settingswindow/field_map.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "core/settings_changes.h"
#include "logic/settings_keys.h"
#include "logic/text_helpers.h"
#include "settingswindow/settings_numbers.h"
#include "toolkit/widgets.h"

namespace settingswindow {
namespace {

using K = FieldKind;

// The compiler path entry edits the key of this build's platform; CompilerPathSetting
// picks it, so the map names it by this placeholder.
constexpr const char* kCompilerPathKey = "Path";

// Turns one table row into zero or more fields. A row of kind None adds nothing, and every field
// keeps the row's group and key, so loading and taking find the same row again.
void AddRowFields(const core::SettingsKey& row, std::vector<Field>& fields) {
    const core::SettingsWidget& w = row.widget;
    switch (w.kind) {
        case core::SettingsWidgetKind::None:
            break;
        case core::SettingsWidgetKind::Check:
            fields.push_back({w.widget, K::Check, row.group, row.key, 0, ""});
            break;
        // One field per radio button, all naming the same key; each carries the option value that
        // selects it, so the group's buttons together stand for one setting.
        case core::SettingsWidgetKind::Options:
            for (int i = 0; i < w.optionCount; ++i) {
                const core::SettingsOption& option = w.options[static_cast<std::size_t>(i)];
                fields.push_back({option.widget, K::Option, row.group, row.key, option.value, ""});
            }
            break;
        // The kTrimmed flag decides whether the entry's blanks are dropped when it is taken.
        case core::SettingsWidgetKind::Entry:
            fields.push_back(
                {w.widget, (w.flags & core::kTrimmed) ? K::Trimmed : K::Text, row.group, row.key, 0, ""});
            break;
        case core::SettingsWidgetKind::Digits:
            fields.push_back({w.widget, K::Number, row.group, row.key, 0, ""});
            break;
        case core::SettingsWidgetKind::Font:
            fields.push_back({w.widget, K::Font, row.group, row.key, 0, w.sizeKey});
            break;
    }
}

std::vector<Field> MakeFieldMap() {
    std::vector<Field> fields;
    for (const core::SettingsKey& row : core::SettingsKeyTable()) AddRowFields(row, fields);
    // The one field whose key depends on the platform the program runs on.
    fields.push_back({kCompilerPathEntry, K::Text, "Compiler", kCompilerPathKey, 0, ""});
    return fields;
}

const std::vector<Field>& Fields() {
    // A function-local static: the map is built on the first call and stays fixed for the
    // program's life, so pointers from FindField stay valid.
    static const std::vector<Field> fields = MakeFieldMap();
    return fields;
}

const core::SettingsKey& KeyOf(const char* group, const char* key) {
    const core::SettingsKey* row = core::FindSettingsKey(group, key);
    // The map only names keys of the table; a misspelt key is a programming error that
    // the field map test catches.
    static const core::SettingsKey kNone{};
    return row ? *row : kNone;
}

bool IsCompilerPath(const Field& field) {
    // Compares by text, not by pointer, so any field whose key reads "Path" goes through
    // CompilerPathSetting.
    return std::string_view(field.key) == kCompilerPathKey;
}

std::string Trim(const std::string& text) {
    return std::string(core::TrimBlanks(text));
}

int IntValue(const core::SettingsKey& row, const core::Settings& settings) {
    // A bool row reads as 0 or 1, so a bool radio button matches on option values 0 and 1; a text
    // row reads as 0.
    if (row.type == core::SettingType::Bool) return (settings.*row.boolMember) ? 1 : 0;
    if (row.type == core::SettingType::Int) return settings.*row.intMember;
    return 0;
}

// Any nonzero value stores true in a bool row; a text row is left untouched.
void SetIntValue(const core::SettingsKey& row, core::Settings& settings, int value) {
    if (row.type == core::SettingType::Bool)
        settings.*row.boolMember = value != 0;
    else if (row.type == core::SettingType::Int)
        settings.*row.intMember = value;
}

std::string TextValue(const Field& field, const core::Settings& settings) {
    if (IsCompilerPath(field)) return core::CompilerPathSetting(settings);
    const auto& row = KeyOf(field.group, field.key);
    return row.textMember ? settings.*row.textMember : std::string();
}

void SetTextValue(const Field& field, core::Settings& settings, const std::string& text) {
    if (IsCompilerPath(field)) {
        core::CompilerPathSetting(settings) = text;
        return;
    }
    const auto& row = KeyOf(field.group, field.key);
    if (row.textMember) settings.*row.textMember = text;
}

// The decimal value of a run of digits; nullopt-like -1 for anything else.
int DecimalValue(const std::string& text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Only a non-empty text that from_chars consumes entirely gives its value. Empty text, text
    // with a trailing non-digit such as "12a", or a value outside int gives 0.
    return (ec == std::errc() && ptr == end && !text.empty()) ? value : 0;
}

}  // namespace

std::span<const Field> FieldMap() {
    return Fields();
}

// A linear search of the static map; the pointer refers into it and never dangles.
const Field* FindField(int widget) {
    for (const Field& field : Fields())
        if (field.widget == widget) return &field;
    return nullptr;
}

NumberCheck CheckNumberText(const std::string& text, const core::SettingsLimits& limits, int* value) {
    if (text.empty()) return NumberCheck::Missing;
    // The overflow guard stops the loop as soon as the value passes the maximum, so n never grows
    // beyond one digit past it. Example with maximum 100: "250" gives 2, then 25, then 250 > 100,
    // which is Invalid. Signs and blanks are Invalid too.
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return NumberCheck::Invalid;
        n = n * 10 + (c - '0');
        if (n > limits.maximum) return NumberCheck::Invalid;
    }
    // Below the minimum is only possible after every digit was read, e.g. "0" or "000" with a
    // minimum of 1 gives AtLeast1. `value` is written only on Valid.
    if (n < limits.minimum) return NumberCheck::AtLeast1;
    if (value) *value = static_cast<int>(n);
    return NumberCheck::Valid;
}

NumberCheck CheckNumberText(const std::string& text, int maximum, int* value) {
    return CheckNumberText(text, core::Between(1, maximum), value);
}

core::SettingsLimits FieldLimits(int widget) {
    const Field* field = FindField(widget);
    if (!field) return core::kNoLimits;
    // A font field's number is its size, so the limits come from the size key's row. A widget
    // missing from the map has no limits.
    return KeyOf(field->group, field->kind == K::Font ? field->sizeKey : field->key).limits;
}

NumberCheck CheckFieldNumber(int widget, const std::string& text, int* value) {
    return CheckNumberText(text, FieldLimits(widget), value);
}

std::string FormatFontFieldText(const std::string& name, int size) {
    const std::string trimmed = Trim(name);
    if (trimmed.empty()) return {};
    // "  Mono " with size 11 gives "Mono (11)"; size 0 gives "Mono"; a blank name gives ""
    // whatever the size.
    if (size <= 0) return trimmed;
    return trimmed + " (" + std::to_string(size) + ")";
}

std::string GetFontNameFromText(const std::string& text) {
    // The last '(' splits name from size, so "Sans (Cond) (9)" gives the name "Sans (Cond)" and
    // the size "9".
    const auto open = text.rfind('(');
    return Trim(open == std::string::npos ? text : text.substr(0, open));
}

std::string GetFontSizeFromText(const std::string& text) {
    const auto open = text.rfind('(');
    if (open == std::string::npos) return {};
    const auto close = text.find(')', open);
    // A missing ')' takes the rest of the text, so "Mono (11" still gives "11".
    return Trim(text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
}

void LoadField(const Field& field, const core::Settings& settings) {
    switch (field.kind) {
        case K::Check:
            tk::SetWidgetState(field.widget, IntValue(KeyOf(field.group, field.key), settings));
            break;
        case K::Option:
            // The button is set exactly when the setting equals this button's value.
            tk::SetWidgetState(field.widget,
                               IntValue(KeyOf(field.group, field.key), settings) == field.value);
            break;
        case K::Text:
        case K::Trimmed:
            tk::SetWidgetText(field.widget, TextValue(field, settings));
            break;
        case K::Number:
            tk::SetWidgetText(field.widget,
                              std::to_string(IntValue(KeyOf(field.group, field.key), settings)));
            break;
        case K::Font: {
            const auto& name = KeyOf(field.group, field.key);
            const auto& size = KeyOf(field.group, field.sizeKey);
            tk::SetWidgetText(field.widget,
                              FormatFontFieldText(settings.*name.textMember, settings.*size.intMember));
            break;
        }
    }
}

void TakeField(const Field& field, core::Settings& settings) {
    switch (field.kind) {
        case K::Check:
            SetIntValue(KeyOf(field.group, field.key), settings, tk::GetWidgetState(field.widget));
            break;
        case K::Option:
            // Only the chosen button writes its value; the unchosen ones of the group leave the
            // setting alone, whatever order the map holds them in.
            if (tk::GetWidgetState(field.widget) == 1)
                SetIntValue(KeyOf(field.group, field.key), settings, field.value);
            break;
        case K::Text:
            SetTextValue(field, settings, tk::GetWidgetText(field.widget));
            break;
        case K::Trimmed:
            SetTextValue(field, settings, Trim(tk::GetWidgetText(field.widget)));
            break;
        case K::Number: {
            const std::string text = tk::GetWidgetText(field.widget);
            // An empty entry keeps the previous setting, while text that is not a plain number is
            // stored as 0.
            if (!text.empty()) SetIntValue(KeyOf(field.group, field.key), settings, DecimalValue(text));
            break;
        }
        case K::Font: {
            const std::string text = tk::GetWidgetText(field.widget);
            const auto& name = KeyOf(field.group, field.key);
            const auto& size = KeyOf(field.group, field.sizeKey);
            settings.*name.textMember = GetFontNameFromText(text);
            // A text without "(size)" stores size 0, and an empty field stores an empty name with
            // size 0.
            settings.*size.intMember = DecimalValue(GetFontSizeFromText(text));
            break;
        }
    }
}

}  // namespace settingswindow
