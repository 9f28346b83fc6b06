/*
 * Checks the clipboard with and without SDL's video subsystem, and how addresses are screened and
 * logged before anything is opened. The clipboard text and the list of requested addresses outlive
 * a single call, so the tests empty them again.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/Browser.h"
#include "runtime/Clipboard.h"

TEST(ClipboardTest, HeadlessClipboardKeepsTextInMemory) {
    rt::Clipboard::setText("");
    EXPECT_FALSE(rt::Clipboard::hasText());
    EXPECT_EQ(rt::Clipboard::text(), "");
    rt::Clipboard::setText("AbCd1234");
    EXPECT_TRUE(rt::Clipboard::hasText());
    EXPECT_EQ(rt::Clipboard::text(), "AbCd1234");
    rt::Clipboard::setText("");
}

TEST(ClipboardTest, UsesSdlWhileVideoIsUp) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    rt::Clipboard::setText("QmKey123");
    EXPECT_EQ(rt::Clipboard::text(), "QmKey123");
    // Writing through SDL directly bypasses rt::Clipboard, so the next read matches only if text()
    // asks SDL instead of returning the last string it was given.
    SDL_SetClipboardText("from elsewhere");
    EXPECT_EQ(rt::Clipboard::text(), "from elsewhere");
    rt::Clipboard::setText("");
    EXPECT_FALSE(rt::Clipboard::hasText());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(BrowserTest, RecordsAddressesAndOpensNothingUnlessEnabled) {
    rt::Browser::clearRequested();
    EXPECT_FALSE(rt::Browser::openURL("https://example.invalid/api_v1/review.php?app_id=106"));
    EXPECT_FALSE(rt::Browser::openURL("file:///etc/passwd"));
    // Both addresses are listed in call order although both calls returned false: being recorded
    // does not depend on being opened.
    EXPECT_EQ(rt::Browser::requested(),
              (std::vector<std::string>{"https://example.invalid/api_v1/review.php?app_id=106", "file:///etc/passwd"}));
    rt::Browser::clearRequested();
    EXPECT_TRUE(rt::Browser::requested().empty());

    for (const char* good : {"https://a.b/x?y=1&z=%20", "HTTP://host:8080/"})
        EXPECT_TRUE(rt::Browser::isWebAddress(good));
    for (const char* bad : {"", "https://", "http:///path", "javascript:alert(1)", "ftp://h/", "https://a b",
                            "https://a\nb", "-https://a", "itms-apps://x"})
        EXPECT_FALSE(rt::Browser::isWebAddress(bad)) << bad;
}
