// The runtime name table: lets data (the menu definition, the style preview) name the
// program's numbers and procedures. Names are compared ignoring letter case.
// Procedure names end in "()".
#pragma once

#include <string>

namespace core {

using RuntimeProcedure = void (*)();

void RegisterRuntimeName(const std::string& name, int value);
// Registers a procedure; a null procedure keeps the name known with the value 0, so a
// caller finds it and calls nothing.
void RegisterRuntimeProcedure(const std::string& name, RuntimeProcedure procedure);
bool HasRuntimeName(const std::string& name);
// The entry's integer; 0 when absent. Procedures give a non-zero value when bound.
int GetRuntimeValue(const std::string& name);
// Calls the procedure registered under the name (with "()"); false when there is none.
bool CallRuntimeProcedure(const std::string& name);
int CountRuntimeNames();

// Registers every fixed number of logic/ids.h under its "#" name.
void RegisterFixedRuntimeNames();
void ClearRuntimeNames();

}  // namespace core
