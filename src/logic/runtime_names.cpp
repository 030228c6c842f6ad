/*
 * Keeps one process-wide table that maps names to an integer and an optional procedure pointer.
 * Both registering and looking up fold the name through ToLowerText, so "#Foo" and "#foo" reach
 * the same entry. Registering a name again replaces its entry. A bound procedure's value is its
 * 1-based position in a side vector, so it is never 0. ClearRuntimeNames empties the table and the
 * side vector together.
 */
#include "logic/runtime_names.h"

#include <unordered_map>
#include <vector>

#include "logic/ids.h"
#include "logic/text_helpers.h"

namespace core {
namespace {

// Only a capacity hint for the map: more names than this still fit, and the map simply grows.
inline constexpr std::size_t kRuntimeNameSlots = 1024;

struct RuntimeEntry {
    int value = 0;
    RuntimeProcedure procedure = nullptr;
};

struct RuntimeNameState {
    std::unordered_map<std::string, RuntimeEntry> entries = [] {
        std::unordered_map<std::string, RuntimeEntry> map;
        map.reserve(kRuntimeNameSlots);
        return map;
    }();
    std::vector<RuntimeProcedure> procedures;  // index + 1 is a procedure's value
};

// A function-local static, so the table is built on the first call from any of the functions here.
RuntimeNameState& State() {
    static RuntimeNameState state;
    return state;
}

std::string FoldName(const std::string& name) {
    return ToLowerText(name);
}

const RuntimeEntry* Find(const std::string& name) {
    auto& entries = State().entries;
    auto it = entries.find(FoldName(name));
    return it == entries.end() ? nullptr : &it->second;
}

}  // namespace

void RegisterRuntimeName(const std::string& name, int value) {
    State().entries[FoldName(name)] = RuntimeEntry{value, nullptr};
}

void RegisterRuntimeProcedure(const std::string& name, RuntimeProcedure procedure) {
    auto& s = State();
    int value = 0;
    // A null procedure is not stored and keeps the value 0. With two procedures already stored,
    // the next is pushed as the third and gets the value 3.
    if (procedure) {
        s.procedures.push_back(procedure);
        value = static_cast<int>(s.procedures.size());
    }
    s.entries[FoldName(name)] = RuntimeEntry{value, procedure};
}

bool HasRuntimeName(const std::string& name) {
    return Find(name) != nullptr;
}

int GetRuntimeValue(const std::string& name) {
    const auto* e = Find(name);
    return e ? e->value : 0;
}

bool CallRuntimeProcedure(const std::string& name) {
    const auto* e = Find(name);
    if (!e || !e->procedure) return false;
    e->procedure();
    return true;
}

int CountRuntimeNames() {
    return static_cast<int>(State().entries.size());
}

void RegisterFixedRuntimeNames() {
// The "#" #name pair stringizes each id, so an id named Open is registered as "#Open".
#define VOSTREL_REGISTER_ID(name, value) RegisterRuntimeName("#" #name, value);
    VOSTREL_MENU_COMMANDS(VOSTREL_REGISTER_ID)
    VOSTREL_IMAGE_IDS(VOSTREL_REGISTER_ID)
    VOSTREL_LEXER_STYLES(VOSTREL_REGISTER_ID)
    VOSTREL_FLAGS(VOSTREL_REGISTER_ID)
#undef VOSTREL_REGISTER_ID
}

void ClearRuntimeNames() {
    auto& s = State();
    s.entries.clear();
    s.procedures.clear();
}

}  // namespace core
