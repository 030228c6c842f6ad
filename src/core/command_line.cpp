/*
 * Finds options and file names among the program's parameters. SplitOptionNames turns a list of
 * option names into bare lowercase names, and FindCommandLineOption compares each lowered argument
 * against their dash and slash forms. FindDelayOption locates the delay switch: CommandLineDelay
 * reads its value, and CollectCommandLineFiles skips the switch, its value and the restart switch.
 */
#include "core/command_line.h"

#include <algorithm>
#include <charconv>

#include "logic/text_helpers.h"
#include "toolkit/file_system.h"
#include "toolkit/toolkit.h"

namespace core {
namespace {

std::vector<std::string> SplitOptionNames(std::string names) {
    std::replace_if(
        names.begin(), names.end(),
        [](char c) { return c == '|' || c == ';' || c == ',' || c == '/' || c == '\n'; }, ' ');
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < names.size()) {
        while (i < names.size() && names[i] == ' ') ++i;
        std::size_t end = names.find(' ', i);
        if (end == std::string::npos) end = names.size();
        std::string field = names.substr(i, end - i);
        i = end;
        // Leading dashes are stripped first, then leading slashes, so "--/x" gives "x" but "/-x"
        // gives "-x"; a field made only of dashes becomes empty and is dropped.
        field.erase(0, field.find_first_not_of('-') == std::string::npos ? field.size()
                                                                         : field.find_first_not_of('-'));
        field.erase(0, field.find_first_not_of('/') == std::string::npos ? field.size()
                                                                         : field.find_first_not_of('/'));
        if (!field.empty()) fields.push_back(ToLowerText(field));
    }
    return fields;
}

}  // namespace

int FindCommandLineOption(const std::vector<std::string>& args, const std::string& names, int start) {
    if (args.empty() || names.empty()) return -1;
    // Names form the outer loop, so with names "a|b" and args {"-b", "-a"} the result is 1: the
    // match for "a" wins although "-b" comes first.
    for (const auto& field : SplitOptionNames(names)) {
        for (int i = std::max(start, 0); i < static_cast<int>(args.size()); ++i) {
            std::string arg = ToLowerText(args[static_cast<std::size_t>(i)]);
            if (arg == "-" + field || arg == "--" + field || arg == "/" + field) return i;
        }
    }
    return -1;
}

int FindCommandLineOption(const std::string& names, int start) {
    return FindCommandLineOption(ProgramArgs(), names, start);
}

int FindDelayOption(const std::vector<std::string>& args) {
    // Searching only up to the last element keeps index + 1 inside args for CommandLineDelay. For
    // an empty list, last equals end and the result is -1.
    const auto last = args.empty() ? args.end() : args.end() - 1;  // the last one has no number after it
    const auto it = std::find(args.begin(), last, kDelayOption);
    return it == last ? -1 : static_cast<int>(it - args.begin());
}

int CommandLineDelay(const std::vector<std::string>& args) {
    const int index = FindDelayOption(args);
    if (index < 0) return 0;
    const std::string& value = args[static_cast<std::size_t>(index + 1)];
    int ms = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
    // from_chars takes the leading digits, so "250ms" gives 250. A value too large for int, or one
    // with no digits, gives 0, and "-5" parses and is then clamped to 0.
    if (ec != std::errc() || ptr == value.data()) return 0;
    return std::max(ms, 0);
}

std::vector<std::string> CollectCommandLineFiles(const std::vector<std::string>& args) {
    const int delayIndex = FindDelayOption(args);
    std::vector<std::string> files;
    for (int i = 0; i < static_cast<int>(args.size()); ++i) {
        if (delayIndex >= 0 && (i == delayIndex || i == delayIndex + 1)) continue;
        // Wrapping the single argument in a one-element list reuses the option matching, so
        // "-restarted", "--RESTARTED" and "/restarted" are all skipped.
        if (FindCommandLineOption({args[static_cast<std::size_t>(i)]}, kRestartedOption) == 0) continue;
        const auto& arg = args[static_cast<std::size_t>(i)];
        // Only an argument whose stamp reports a regular file is kept; anything else is dropped.
        if (tk::ReadFileStamp(arg).regular) files.push_back(arg);
    }
    return files;
}

std::vector<std::string> ProgramArgs() {
    std::vector<std::string> args;
    for (int i = 0; i < tk::ProgramArgCount(); ++i) args.push_back(tk::ProgramArg(i));
    return args;
}

}  // namespace core
