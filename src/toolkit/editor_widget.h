// The editing component (Scintilla) as a numbered widget; its messages are sent through
// toolkit/editor_messages.h, which only the toolkit and the typed layer see.
// Notifications are delivered synchronously to one callback per widget.
#pragma once

#include <functional>
#include <string>

#include "toolkit/widgets.h"

namespace tk {

// Unless `shown`, the component is made hidden and shows when HideWidget(…, false) asks.
int CreateEditorWidget(int number, const WidgetParent& parent, const Rect& rect, bool shown = true);
bool IsEditorWidget(int widget);

// A notification as the editing component reports it.
struct EditorNotification {
    int code = 0;  // SCN_*
    int position = 0;
    int ch = 0;
    int modifiers = 0;
    int modificationType = 0;
    std::string text;  // a list's chosen item; a change's text is not carried
    int length = 0;
    int linesAdded = 0;
    int message = 0;
    int line = 0;
    int foldLevelNow = 0;
    int foldLevelPrev = 0;
    int margin = 0;
    int listType = 0;
    int x = 0;
    int y = 0;
    int updated = 0;
};
using EditorNotifyCallback = std::function<void(int widget, const EditorNotification&)>;
void SetEditorNotifyCallback(int widget, EditorNotifyCallback callback);

// Editors draw their text through the toolkit's own text layer (on from the start);
// off, they draw it through wx's own drawing context, to compare the two.
void SetEditorTextLayer(bool on);

}  // namespace tk
