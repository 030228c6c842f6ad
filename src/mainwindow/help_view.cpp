#include "mainwindow/help_view.h"

#include "compile/build_state.h"
#include "compile/compiler_box.h"
#include "compile/compilers.h"
#include "controls/canvas_button.h"
#include "core/deferred_jobs.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "logic/context_help.h"
#include "logic/help_favorites.h"
#include "logic/help_navigation.h"
#include "logic/ids.h"
#include "logic/menu_text.h"
#include "logic/paths.h"
#include "logic/translations.h"
#include "mainwindow/layout.h"
#include "mainwindow/menus.h"
#include "mainwindow/window_hooks.h"
#include "platform/linux/desktop_shell.h"
#include "platform/platform_roles.h"
#include "toolkit/dialogs.h"
#include "toolkit/file_system.h"
#include "toolkit/menus.h"
#include "toolkit/toolkit.h"
#include "toolkit/webview.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

constexpr const char* kVersionsFile = "versions.txt";
// The program has no home page of its own: the website command opens nothing.
constexpr const char* kProgramHomePage = "";
// Nor does it name a public page for the languages: without an address of the user's,
// the language's website and forums open nothing.
constexpr const char* kLanguagePublicPage = "";
constexpr int kHelpRowPadding = 4;
constexpr const char* kNoInstallationPageKey = "Sidebar.HelpNoInstall";
constexpr const char* kNoHelpKey = "Messages.NoHelpFound";
constexpr const char* kNoLanguagePageKey = "Messages.NoLanguagePage";
constexpr const char* kNoWebsiteKey = "Messages.NoWebsite";
constexpr const char* kLoadingKey = "Sidebar.HelpLoading";
constexpr int kStartSize = 100;

const std::string& CompilerPath() {
    return compile::GetCompilerPath();
}

HelpCompiler CurrentHelpCompiler() {
    HelpCompiler compiler;
    compiler.path = CompilerPath();
    if (!compiler.path.empty()) {
        compiler.newStyle = compile::IsNewStyleCompiler(compiler.path);
        compiler.cerberus = compile::IsCerberusCompiler(compiler.path);
    }
    return compiler;
}

// The index as context help looks it up.
editor::HelpSource CurrentHelpSource() {
    editor::HelpSource source;
    if (HelpView().help.available) {
        source.documentationFolder = HelpView().help.docsFolder;
        source.homePage = HelpView().help.startPage;
        source.newStyle = HelpView().help.newStyle;
    } else if (const std::string& compiler = compile::GetCompilerPath(); !compiler.empty()) {
        // Before the index is first built (it waits for the first idle pass) the
        // installation's documentation is still found by its compiler.
        const bool newStyle = compile::IsNewStyleCompiler(compiler);
        const std::string folder = FindHelpDocsFolder(compiler, newStyle);
        const std::string home = folder.empty() ? std::string() : FindHelpStartPage(folder, newStyle);
        if (!home.empty()) {
            source.documentationFolder = folder;
            source.homePage = home;
            source.newStyle = newStyle;
        }
    }
    source.index.findPage = [](std::string_view keyword) {
        const auto found = HelpView().help.index.find(std::string(keyword));
        return found == HelpView().help.index.end() ? std::string() : found->second;
    };
    return source;
}

// Says why a help or web command could not do its work.
void SayWhy(const char* key) {
    tk::MessageBox(core::kProductName, core::Translate(key), tk::MessageWarning);
}

// The translated text with its line breaks ("|") as HTML, its markup characters escaped.
std::string TextAsHtml(const std::string& text) {
    std::string html;
    for (char c : text) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '|':
                html += "<br>";
                break;
            default:
                html += c;
        }
    }
    return html;
}

// What the help shows while no installation is chosen: how to choose one.
std::string NoInstallationPage() {
    return "<html><head><meta charset='utf-8'></head><body style='font-family:sans-serif;"
           "background-color:#FFFFFF;color:#555555;font-size:11pt;'>" +
           TextAsHtml(core::Translate(kNoInstallationPageKey)) + "</body></html>";
}

void ShowHelpTabUnlessPoppedOut() {
    if (!HelpView().poppedOut) ShowSidebarTab(kSidebarHelpTab);
}

// A button of the bookmarks loses its pressed look before the menu takes the mouse.
void ReleaseButton(int widget) {
    if (auto* button = controls::FindCanvasButton(widget)) {
        button->state = 0;
        controls::DrawCanvasButton(widget);
    }
}

}  // namespace

HelpViewState& HelpView() {
    static HelpViewState state;
    return state;
}

void ResetHelpView() {
    HelpView() = HelpViewState{};
}

void ResetHelpViewKeepingFavorites() {
    std::vector<std::string> favorites = std::move(HelpView().favorites);
    ResetHelpView();
    HelpView().favorites = std::move(favorites);
}

void NoteHelpPoppedOut(bool poppedOut) {
    HelpView().poppedOut = poppedOut;
}

void MarkHelpNavigationOwn() {
    HelpView().passMark = true;
}

int ActiveHelpView() {
    return HelpView().poppedOut ? kHelpWindowView : kHelpView;
}

bool IsHelpPoppedOut() {
    return HelpView().poppedOut;
}

namespace {

bool MakeWebViewNow(int view, const tk::WidgetParent& parent, const tk::Rect& rect) {
    if (tk::CreateWebView(view, parent, rect) >= 0) {
        WatchHelpView(view);
        return true;
    }
    // The message stands in the view's place (and is laid out as it would be), so the
    // help does not try again each time it is shown.
    const std::string reason = tk::WebViewModuleError();
    const std::string message = reason.empty()
                                    ? core::Translate("Sidebar.HelpNoEngine")
                                    : core::TranslateWithValue("REASON", reason, "Sidebar.HelpNoModule");
    tk::CreateLabel(view, parent, rect, message);
    return false;
}

// Puts a web view in place of its loading text once the engine is ready, one view a
// pass; true while there is more to do at the next pass.
bool PlaceLoadedHelpViews() {
    if (HelpView().loadingViews.empty()) return false;
    const tk::WebViewEngineStep step = tk::PrepareWebViewEngine();
    if (step != tk::WebViewEngineStep::Ready) return step == tk::WebViewEngineStep::MoreToDo;
    const auto [view, parent] = *HelpView().loadingViews.begin();
    HelpView().loadingViews.erase(HelpView().loadingViews.begin());
    // The text may have gone with its window meanwhile.
    if (tk::IsWidget(view)) {
        const tk::Rect rect{tk::WidgetX(view), tk::WidgetY(view), tk::WidgetWidth(view),
                            tk::WidgetHeight(view)};
        tk::FreeWidget(view);
        // The view takes the place the layout gave the text that stood for it.
        MakeWebViewNow(view, parent, rect);
        if (view == kHelpView) LayoutSidebar();
    }
    return !HelpView().loadingViews.empty();
}

}  // namespace

bool MakeHelpView(int view, const tk::WidgetParent& parent, const tk::Rect& rect) {
    if (tk::PrepareWebViewEngine() == tk::WebViewEngineStep::Ready) return MakeWebViewNow(view, parent, rect);
    // The engine's first load takes long: meanwhile a text says so where the view will
    // be (laid out as it would be), the window answers, and what the view is to show
    // waits; the idle task puts the view in its place.
    tk::CreateLabel(view, parent, rect, core::Translate(kLoadingKey));
    HelpView().loadingViews[view] = parent;
    return true;
}

bool IsHelpViewLoading(int view) {
    return HelpView().loadingViews.count(view) > 0 && tk::IsWidget(view);
}

bool EnsureHelpView() {
    if (tk::IsWebView(kHelpView) || IsHelpViewLoading(kHelpView)) return true;
    // The view could not be made: its message is shown instead.
    if (tk::IsWidget(kHelpView) || !tk::IsWidget(kSidebar)) return false;
    const tk::WidgetParent page{kMainWindow, kSidebar, kSidebarHelpTab};
    const int row = tk::IsWidget(kHelpOpenButton) ? tk::WidgetHeight(kHelpOpenButton) + kHelpRowPadding : 0;
    const bool made = MakeHelpView(kHelpView, page, tk::Rect{0, row, kStartSize, kStartSize});
    LayoutSidebar();
    return made;
}

void WatchHelpView(int view) {
    // Where the system's own policy tells of the view's navigations, the toolkit's
    // callback would hand each one over a second time.
    if (!platform::Roles().helpViewCreated(tk::NativeWidgetId(view)))
        tk::SetWebViewNavigationCallback(view, HandleHelpNavigation);
    const auto found = HelpView().waiting.find(view);
    if (found == HelpView().waiting.end()) return;
    const HelpViewState::Page page = found->second;
    HelpView().waiting.erase(found);
    if (!page.url.empty())
        tk::WebViewLoadUrl(view, page.url);
    else if (!page.html.empty())
        tk::WebViewSetHtml(view, page.html);
}

void ShowHelpPage(int view, const std::string& url) {
    if (url.empty()) return;
    if (tk::IsWebView(view))
        tk::WebViewLoadUrl(view, url);
    else
        HelpView().waiting[view] = HelpViewState::Page{url, {}};
}

void ShowHelpHtml(int view, const std::string& html) {
    if (tk::IsWebView(view))
        tk::WebViewSetHtml(view, html);
    else
        HelpView().waiting[view] = HelpViewState::Page{{}, html};
}

std::string GetHelpViewUrl(int view) {
    if (tk::IsWebView(view)) return tk::WebViewCurrentUrl(view);
    const auto found = HelpView().waiting.find(view);
    return found == HelpView().waiting.end() ? std::string() : found->second.url;
}

std::string GetHelpStartUrl() {
    if (!HelpView().help.available) return {};
    return MakeFileUrl(HelpView().help.docsFolder + HelpView().help.startPage);
}

void RequestHelpIndex() {
    HelpView().indexWanted = true;
}

bool RunHelpIdleStep() {
    if (HelpView().indexWanted) {
        HelpView().indexWanted = false;
        BuildHelpIndex(ActiveHelpView());
    }
    if (!HelpView().poppedOut && tk::IsWidget(kSidebar) && tk::GetWidgetState(kSidebar) == kSidebarHelpTab)
        EnsureHelpView();
    return PlaceLoadedHelpViews();
}

void BuildHelpIndex(int view) {
    HelpIndexUpdate update = BuildHelpIndex(HelpView().help, CurrentHelpCompiler());
    if (update.wordsReplaced || !update.words.empty()) {
        // Each reading gives all of its documentation's words.
        HelpView().words = std::move(update.words);
        // The words of a documentation left behind go with it.
        if (update.wordsReplaced) editor::BuildKeywordMaps();
        AddHelpCompletionWords();
    }
    if (update.navigateToStart) ShowHelpPage(view, GetHelpStartUrl());
    if (update.showNotFound)
        ShowHelpHtml(view, CompilerPath().empty() ? NoInstallationPage() : kHelpNotFoundPage);
}

void AddHelpCompletionWords() {
    if (HelpView().words.empty()) return;
    editor::AddCompletionWords(HelpView().words);
}

void ShowHelpUrl(const std::string& url, bool external, bool keepTab) {
    if (external) {
        platform::OpenWithShell(url, false);
        return;
    }
    if (HelpView().poppedOut) {
        ShowHelpPage(kHelpWindowView, url);
        return;
    }
    const bool helpShown = tk::IsWidget(kSidebar) && tk::GetWidgetState(kSidebar) == kSidebarHelpTab;
    ShowHelpPage(kHelpView, url);
    if (!keepTab && !helpShown) {
        const int current = tk::IsWidget(kSidebar) ? tk::GetWidgetState(kSidebar) : -1;
        RememberSidebarTab(current);
        ShowSidebarTab(kSidebarHelpTab);
    }
}

void NavigateHelpHome(int) {
    if (!HelpView().help.available) return;
    ShowHelpUrl(GetHelpStartUrl(), false, false);
}

namespace {
void StepHelpHistory(int view, bool back) {
    if (!tk::IsWebView(view)) return;
    // The mark is for the step only: without one to take, no later link may use it.
    if (back ? tk::WebViewCanGoBack(view) : tk::WebViewCanGoForward(view)) {
        HelpView().passMark = true;
        if (back)
            tk::WebViewGoBack(view);
        else
            tk::WebViewGoForward(view);
    }
    ShowHelpTabUnlessPoppedOut();
}
}  // namespace

void NavigateHelpBack(int view) {
    StepHelpHistory(view, true);
}
void NavigateHelpForward(int view) {
    StepHelpHistory(view, false);
}

void OpenFileInHelp(int view) {
    std::string start;
    const HelpUrl shown = ReadHelpUrl(GetHelpViewUrl(view));
    if (shown.kind == HelpUrlKind::Local) start = core::PathFolder(shown.path);
    if (start.empty() || !tk::ReadFileStamp(start).folder) start = HelpView().help.docsFolder;
    if (start.empty() || !tk::ReadFileStamp(start).folder) start = tk::CurrentFolder();
    const std::string chosen = editor::RequestOpenFile(core::Translate("Sidebar.HelpOpen"), start,
                                                       core::TranslateFilter("Filters.AllFiles"), 0, false);
    const tk::FileStamp stamp = tk::ReadFileStamp(chosen);
    if (chosen.empty() || !stamp.exists || stamp.folder || stamp.size == 0) return;
    if (view == kHelpView) EnsureHelpView();
    HelpView().passMark = true;
    ShowHelpPage(view, MakeFileUrl(chosen));
    ShowHelpTabUnlessPoppedOut();
}

void RunHelpCommand(int command) {
    const int view = ActiveHelpView();
    if (view == kHelpView) EnsureHelpView();
    switch (command) {
        case core::SWM_HelpHome:
            NavigateHelpHome(view);
            break;
        case core::SWM_HelpBack:
            NavigateHelpBack(view);
            break;
        case core::SWM_HelpForward:
            NavigateHelpForward(view);
            break;
        case core::SWM_HelpOpen:
            OpenFileInHelp(view);
            break;
        default:
            break;
    }
}

bool HandleHelpNavigation(int, const std::string& url) {
    const HelpNavigationDecision decision =
        DecideHelpNavigation(url, HelpView().passMark, core::SettingsStartup().sourceExtensionSet);
    if (decision.clearPassMark) HelpView().passMark = false;
    if (decision.action == HelpNavigationAction::OpenInEditor) {
        // The view is inside its own callback: the editor opens the file once it returned.
        core::QueueDeferredOpenFile(decision.path);
    }
    return DecideNavigationPolicy(decision);
}

void NoteHelpTabShown() {
    if (!HelpView().poppedOut) EnsureHelpView();
}

void ShowFavoritesMenu(int view) {
    const FavoritesMenu menu = BuildFavoritesMenu(HelpView().favorites, GetHelpViewUrl(view));
    ReleaseButton(kHelpBookmarksButton);
    ReleaseButton(kHelpWindowBookmarksButton);
    if (!menu.shown) return;
    if (tk::IsMenu(kBookmarksPopup)) tk::FreeMenu(kBookmarksPopup);
    if (!tk::CreatePopupMenu(kBookmarksPopup)) return;
    for (const FavoritesMenuItem& item : menu.bookmarks)
        tk::AddMenuItem(kBookmarksPopup, item.command, EscapeMenuText(item.text));
    if (menu.bar) tk::AddMenuSeparator(kBookmarksPopup);
    tk::AddMenuItem(kBookmarksPopup, menu.actionCommand, TranslatePopupText(menu.actionKey), "",
                    MenuImage(menu.actionImage));
    HelpView().bookmarkView = view;
    tk::ShowPopupMenu(kBookmarksPopup, kMainWindow);
}

void AddHelpFavorite() {
    AddHelpFavorite(HelpView().favorites, GetHelpViewUrl(HelpView().bookmarkView));
}

void RemoveHelpFavorite(const std::string& url) {
    RemoveHelpFavorite(HelpView().favorites, url.empty() ? GetHelpViewUrl(HelpView().bookmarkView) : url);
}

bool ShowHelpFavorite(int command) {
    const int index = FavoriteIndexOfCommand(command, HelpView().favorites);
    if (index < 0) return false;
    ShowHelpUrl(HelpView().favorites[static_cast<std::size_t>(index)], false, false);
    return true;
}

editor::HelpSource ContextHelpSource() {
    return CurrentHelpSource();
}

void OpenMenuHelp() {
    if (HelpView().help.available && HelpView().help.newStyle) {
        platform::OpenWithShell(HelpView().help.docsFolder + HelpView().help.startPage, true);
        return;
    }
    EnsureHelpView();
    if (!HelpView().help.available) {
        // The help tab says how to choose an installation; the box says why no page came.
        ShowHelpTabUnlessPoppedOut();
        SayWhy(kNoHelpKey);
        return;
    }
    NavigateHelpHome(kHelpView);
}

void OpenProgramWebsite() {
    if (!*kProgramHomePage) {
        SayWhy(kNoWebsiteKey);
        return;
    }
    ShowHelpUrl(kProgramHomePage, true, false);
}

void OpenLanguagePage(bool forums) {
    const core::Settings& settings = core::CurrentSettings();
    const std::string& address = forums ? settings.CustomForums : settings.CustomWebsite;
    if (!address.empty()) {
        platform::OpenWithShell(address, false);
        return;
    }
    if (!*kLanguagePublicPage) {
        SayWhy(kNoLanguagePageKey);
        return;
    }
    ShowHelpUrl(kLanguagePublicPage, true, false);
}

void OpenVersionsFile() {
    for (const std::string& folder : {tk::CurrentFolder(), core::SettingsLocation().programFolder}) {
        if (folder.empty()) continue;
        const std::string path = core::EnsureTrailingBackslash(folder) + kVersionsFile;
        const tk::FileStamp stamp = tk::ReadFileStamp(path);
        if (stamp.exists && !stamp.folder) {
            editor::OpenDocumentFiles({path}, false);
            return;
        }
    }
    tk::MessageBox(core::kProductName,
                   core::TranslateWithValue("FILE", kVersionsFile, "Messages.FileNotFound"),
                   tk::MessageWarning);
}

namespace {
// A word chosen from the completion list shows its page, leaving the sidebar's tab as it is.
void FollowCompletionChoices(const editor::DocumentNotice& notice) {
    if (notice.event != editor::DocumentEvent::CompletionChosen) return;
    const std::string page = editor::OpenHelpForWord(CurrentHelpSource(), notice.text);
    if (!page.empty()) ShowHelpUrl(MakeHelpPageUrl(page), false, true);
}
}  // namespace

void RegisterHelpHooks() {
    editor::AddDocumentObserver(FollowCompletionChoices);
    auto& favorites = core::SettingsHooksTable().helpFavorites;
    favorites.load = [](const std::vector<std::string>& bookmarks) {
        HelpView().favorites.clear();
        for (const std::string& url : bookmarks) {
            if (static_cast<int>(HelpView().favorites.size()) >= kMaxHelpFavorites) break;
            if (!url.empty() && FindHelpFavorite(HelpView().favorites, url) < 0)
                HelpView().favorites.push_back(url);
        }
    };
    favorites.save = [] { return HelpView().favorites; };
    // During the start-up the first idle pass builds it for whichever compiler is chosen.
    compile::Builds().hooks.rebuildHelpIndex = [] {
        if (!HelpView().indexWanted) BuildHelpIndex(ActiveHelpView());
    };
    // The documentation builder ran: its home page is shown.
    compile::Builds().hooks.showHelpHome = [] { NavigateHelpHome(ActiveHelpView()); };
}

}  // namespace mainwindow
