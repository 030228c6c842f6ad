// What the program loads at start: the browser engine and the HTTP library stay out of it
// (not even reached through another library) until help or a transfer needs them; the
// web view module is what brings the engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The shared libraries the loader maps for the file, one "name => path" line each.
std::string ListLinkedLibraries(const std::string& file) {
    std::string text;
    FILE* pipe = popen(("ldd '" + file + "' 2>&1").c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    return text;
}

TEST(ProgramLibraries, NeitherTheEngineNorTheHttpLibraryIsLinkedToTheProgram) {
    struct Case {
        const char* file;
        const char* library;
        bool linked;
    };
    const Case cases[] = {
        {VOSTREL_BINARY, "libwx_gtk3u_webview", false},
        {VOSTREL_BINARY, "libwebkit2gtk", false},
        {VOSTREL_BINARY, "libcurl", false},
        {VOSTREL_WEBVIEW_MODULE, "libwx_gtk3u_webview", true},
        {VOSTREL_WEBVIEW_MODULE, "libwebkit2gtk", true},
    };
    for (const Case& c : cases) {
        const std::string libraries = ListLinkedLibraries(c.file);
        SCOPED_TRACE(std::string(c.file) + " / " + c.library + "\n" + libraries);
        // The listing must be one: a file ldd cannot read would pass unseen.
        ASSERT_NE(libraries.find("libwx_baseu"), std::string::npos);
        EXPECT_EQ(libraries.find(c.library) != std::string::npos, c.linked);
    }
}

}  // namespace
