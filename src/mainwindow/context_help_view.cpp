/*
 * Builds the help source from the current compiler's documentation and carries out the
 * context-help choice the editor makes from it.
 */
#include "mainwindow/context_help_view.h"

#include "compile/compiler_box.h"
#include "compile/compilers.h"
#include "editor/documents.h"
#include "editor/text_commands.h"
#include "mainwindow/help_index.h"
#include "mainwindow/help_navigation.h"
#include "mainwindow/layout.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/process.h"
#include "toolkit/webview.h"

namespace mainwindow {

editor::HelpSource CurrentHelpSource() {
    editor::HelpSource help;
    const std::string& compiler = compile::GetCompilerPath();
    // No compiler path, no docs folder or no start page each yield an empty HelpSource; the fields
    // are filled only after both the folder and the page are found.
    if (compiler.empty()) return help;
    const bool newStyle = compile::IsNewStyleCompiler(compiler);
    std::string folder = FindHelpDocsFolder(compiler, newStyle);
    std::string home = folder.empty() ? std::string() : FindHelpStartPage(folder, newStyle);
    if (home.empty()) return help;  // no documentation there
    help.documentationFolder = std::move(folder);
    help.homePage = std::move(home);
    help.newStyle = newStyle;
    return help;
}

void OpenContextHelp() {
    const editor::ContextHelpChoice choice = editor::ChooseContextHelp(editor::ActiveDocument(), CurrentHelpSource());
    switch (choice.action) {
        case editor::ContextHelpAction::ShowHelpTab: ShowSidebarTab(kSidebarHelpTab); break;
        case editor::ContextHelpAction::OpenHomeWithSystem: tk::OpenWithSystem(choice.target); break;
        case editor::ContextHelpAction::ShowPage:
            ShowSidebarTab(kSidebarHelpTab);
            // The page loads only if the help view is a web view; the help tab is shown either
            // way.
            if (tk::IsWebView(kHelpView)) tk::WebViewLoadUrl(kHelpView, MakeFileUrl(choice.target));
            break;
    }
}

}  // namespace mainwindow
