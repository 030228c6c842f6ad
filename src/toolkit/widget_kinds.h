// The kinds of numbered widgets, apart from the operations on them (widgets.h) so the
// toolkit's shared records can name a kind without the whole widget interface.
#pragma once

namespace tk {

enum WidgetKind : int {
    NoWidget = 0,
    ContainerWidget,
    LabelWidget,
    ButtonWidget,
    CheckBoxWidget,
    EntryWidget,
    ComboBoxWidget,
    TabbedPanelWidget,
    EditorWidget,
    CanvasWidget,
    WebViewWidget,
    ListBoxWidget,
    SplitterWidget,
    ScrollBarWidget,
};

}  // namespace tk
