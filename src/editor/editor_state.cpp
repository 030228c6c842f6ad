#include "editor/editor_state.h"

namespace editor {

EditorSubsystemState& EditorSubsystem() {
    static EditorSubsystemState state;
    return state;
}

DocumentState& Documents() {
    return EditorSubsystem().documents;
}

LanguageState& Language() {
    return EditorSubsystem().language;
}

EditorSetupState& EditorSetup() {
    return EditorSubsystem().setup;
}

RecentState& RecentLists() {
    return EditorSubsystem().recent;
}

DialogState& Dialogs() {
    return EditorSubsystem().dialogs;
}

FindReplaceState& FindReplace() {
    return EditorSubsystem().findReplace;
}

SlicedWorkRunner& ReplaceAllRunner() {
    return EditorSubsystem().slicedWorkRunner;
}

ClipboardHistoryState& ProgramClipboardHistory() {
    return EditorSubsystem().clipboardHistory;
}

ImportModuleList& ImportModuleStore() {
    return EditorSubsystem().importModules;
}

SessionRestore& SessionRestoreState() {
    return EditorSubsystem().sessionRestore;
}

BatchState& DocumentBatchState() {
    return EditorSubsystem().batch;
}

BriefSelection& LastBriefSelection() {
    return EditorSubsystem().briefSelection;
}

CaretStatusInputs& ShownCaretStatus() {
    return EditorSubsystem().shownCaretStatus;
}

ExportMemory& HtmlExportMemory() {
    return EditorSubsystem().exportMemory;
}

ExportJob& HtmlExportJob() {
    return EditorSubsystem().exportJob;
}

bool& CheckingExternalChanges() {
    return EditorSubsystem().checkingExternalChanges;
}

}  // namespace editor
