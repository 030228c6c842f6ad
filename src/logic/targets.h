// Targets and configurations: the table of targets the program knows and what a
// compiler reports about its targets and version, as a value (the program's own is
// kept by compile/target_state.h), and the pure choices of which row to select and
// where stepping goes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace compile {

// TargetEntry flags bit: offered by the current compiler.
inline constexpr std::uint32_t kTargetAvailable = 0x1;

struct TargetEntry {
    std::string reportedName;  // the id as the compiler last reported it; what a build passes
    std::string acceptedIds;   // "," + lower-case ids + ","
    std::string displayName;
    int imageId = 0;  // 0: no image
    std::uint32_t flags = 0;
    // Its sub-folder in a build folder as the installation names it; "" until an
    // installation's target folders were read (then the first accepted id is used).
    std::string buildFolder;
};

struct BuiltinTarget {
    const char* acceptedIds;  // as written; normalised when the table is made
    const char* displayName;
    int imageId;
};

inline constexpr int kBuiltinTargetCount = 22;
inline constexpr int kTargetAndroid = 0;
inline constexpr int kTargetGlfw = 4;
inline constexpr int kTargetGlfw3 = 5;
inline constexpr int kTargetGlfw3Angle = 6;
inline constexpr int kTargetHtml5 = 7;  // the default target
inline constexpr int kTargetStdcpp = 11;
inline constexpr int kTargetDesktop = 15;
inline constexpr int kTargetEmscripten = 16;
inline constexpr int kTargetWindows = 17;
inline constexpr int kTargetLinux = 18;
inline constexpr int kTargetMacOS = 19;

// The built-in rows; the macOS build shows rows 4 and 5 as "GLFW (Mac)" and "GLFW3 (Mac)".
const std::array<BuiltinTarget, kBuiltinTargetCount>& BuiltinTargets();

// "Release" (index 0) and "Debug" (index 1): the state of the Debug box.
inline constexpr std::array<const char*, 2> kBuildConfigTable = {"Release", "Debug"};

struct TargetState {
    std::vector<TargetEntry> table;  // TargetTable: 22 built-in rows, then reported unknown ids
    int availableCount = 0;          // AvailableTargetCount
    int rememberedTarget = kTargetHtml5;
    std::string rememberedTargetId;
    std::string compilerVersionText;
    std::int64_t compilerVersionNumber = 0;
    bool compilerListsTargets = false;
    bool compilerIsWake = false;
};

// The table of the 22 built-in rows with normalised ids only, nothing available, as at
// start-up.
TargetState FreshTargetState();

// ",a,b," in lower case from "a,B" (leading and trailing "," trimmed first).
std::string NormaliseAcceptedIds(const std::string& ids);
// Row count back to 22, nothing available.
void ResetTargets(TargetState& targets);
// The first row whose accepted ids hold the id (lower-cased); -1 when none.
int FindTargetById(const TargetState& targets, const std::string& id);
// Marks the row of a reported id available (appending a row for an unknown id) and
// stores the id as reported. Returns the row, or -1 for an empty id.
int RegisterTarget(TargetState& targets, const std::string& id);
// The rows offered, in table order.
std::vector<int> AvailableTargetRows(const TargetState& targets);
// Whether an old-style compiler launching the row's target runs the program it built
// itself, straight after building it and without a line saying so: the desktop (GLFW)
// and the C++ tool targets.
bool RunsBuiltProgramUnannounced(int row);
// The first accepted id of a row (the name of its sub-folder in a build folder unless
// the installation names another).
std::string TargetFolderName(const TargetState& targets, int row);
// The row's sub-folder in a build folder: the folder of the installation's target that
// it was reported as, else its first accepted id.
std::string TargetBuildFolderName(const TargetState& targets, int row);

// A target folder of an old-style installation ("targets/<folder>/TARGET.MONKEY") and
// the target name its file gives.
struct InstalledTarget {
    std::string folder;
    std::string name;
};
// The target name a TARGET.MONKEY text gives on its TARGET_NAME line (with or without
// the leading "#", the value with or without double quotes); "" when it has none.
std::string ParseInstalledTargetName(const std::string& targetFileText);
// Whether an installed target's name is the id the compiler reported: letter case
// ignored, a blank of the name being reported as "_".
bool IsInstalledTargetNamed(const std::string& installedName, const std::string& reportedId);
// Gives every reported row the folder of the installed target of its reported name;
// rows without one keep their first accepted id.
void ApplyInstalledTargets(TargetState& targets, const std::vector<InstalledTarget>& installed);

// Settings: remembers the stored target id (RememberedTarget is its row, else HTML5).
void RememberTargetSetting(TargetState& targets, const std::string& id);

// What a new-style compiler's usage text says.
struct NewStyleTargetReport {
    bool isWake = false;
    bool listsTargets = false;  // printed "target, one of:"
    std::vector<std::string> ids;
};
NewStyleTargetReport ParseNewStyleTargets(const std::string& usageText);

// What an old-style compiler's output says, line by line.
struct OldStyleTargetReport {
    std::optional<std::string> versionText;  // from a "monkey compiler" / "cerberus compiler" line
    std::optional<std::int64_t> versionNumber;
    std::vector<std::string> ids;
};
OldStyleTargetReport ParseOldStyleTargets(const std::string& output);
// 100 times the number after the first "V" (letter case ignored), rounded.
std::optional<std::int64_t> ParseMonkeyVersionNumber(const std::string& versionText);
// "V%yyyy-%mm-%dd" as seconds since 1970-01-01 (UTC days); nothing when it does not fit.
std::optional<std::int64_t> ParseCerberusVersionDate(const std::string& versionText);

// Applies a report to the table: resets it and registers the ids. A new-style compiler
// that lists no targets offers Desktop and Emscripten and its box starts on Desktop:
// then the row to treat as the previous selection is returned, else -1 (keep the
// caller's own).
int ApplyNewStyleTargets(TargetState& targets, const NewStyleTargetReport& report);
void ApplyOldStyleTargets(TargetState& targets, const OldStyleTargetReport& report);

// The table row to select after a refresh: `previous` when offered, else GLFW, else
// GLFW3, else Desktop (a new-style compiler's own default), else the first offered row;
// -1 when nothing is offered.
int ChooseTargetAfterRefresh(const std::vector<int>& offeredRows, int previous);
// The box row after stepping from `currentRow` by direction (+1 / -1), wrapping; -1 when
// there are no rows.
int StepTargetRow(int currentRow, int direction, int rowCount);

// The configuration name of the Debug box state.
const char* BuildConfigName(bool debug);

}  // namespace compile
