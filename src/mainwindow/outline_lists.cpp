/*
 * Keeps a table from each document's id to its outline list, held in a function-local static map
 * that is made on first use. Lookups give 0 when a document has no list. DocumentOutlines follows
 * the documents' order and skips zeros, while OutlineListsByDocument copies the map in its hash
 * order.
 */
#include "mainwindow/outline_lists.h"

#include <unordered_map>

namespace mainwindow {
namespace {

std::unordered_map<editor::DocumentId, controls::TreeListId>& Lists() {
    static std::unordered_map<editor::DocumentId, controls::TreeListId> state;
    return state;
}

}  // namespace

void ForgetOutlineLists() {
    Lists().clear();
}

void KeepOutlineList(editor::DocumentId id, controls::TreeListId list) {
    // A second list for the same document replaces the first here without freeing it.
    Lists()[id] = list;
}

controls::TreeListId TakeOutlineList(editor::DocumentId id) {
    auto& lists = Lists();
    const auto it = lists.find(id);
    // 0 means the document has no list.
    if (it == lists.end()) return 0;
    const controls::TreeListId list = it->second;
    lists.erase(it);
    return list;
}

controls::TreeListId DocumentOutline(editor::DocumentId id) {
    const auto& lists = Lists();
    const auto it = lists.find(id);
    return it == lists.end() ? 0 : it->second;
}

controls::TreeListId ActiveOutline() {
    const editor::EditorDocument* active = editor::ActiveDocument();
    return active ? DocumentOutline(active->id) : 0;
}

std::vector<controls::TreeListId> DocumentOutlines() {
    std::vector<controls::TreeListId> lists;
    for (editor::DocumentId id : editor::DocumentIds())
        if (const controls::TreeListId list = DocumentOutline(id)) lists.push_back(list);
    return lists;
}

std::vector<std::pair<editor::DocumentId, controls::TreeListId>> OutlineListsByDocument() {
    return {Lists().begin(), Lists().end()};
}

}  // namespace mainwindow
