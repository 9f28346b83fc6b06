/*
 * Checks Base64 both ways: known pairs and every byte value must survive the round trip, and
 * malformed text must yield an error and no bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Base64.h"

using rt::Base64;

namespace {
std::vector<uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}
}  // namespace

TEST(Base64Test, EncodesAndDecodesTheRfcVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::encode(bytesOf(plain)), encoded);
        const auto d = Base64::decode(encoded);
        EXPECT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.bytes, bytesOf(plain));
    }
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    const std::string text = Base64::encode(all);
    // The vectors above contain neither of these two symbols, so this proves the round trip below
    // covers them.
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(Base64::decode(text).bytes, all);
}

TEST(Base64Test, RejectsTextThatIsNotCanonical) {
    // Zh== has valid length and padding, but h is 33 (100001) and its low four bits, which no byte
    // uses, must be zero as in Zg==.
    for (const char* bad : {"Zg=", "Zg", "Zg=a", "Z===", "====", "Zh==", "Zm9=", "Zm9v\n", "Zm 9v", "Zm9v!A==", "=Zm9",
                            "Zg==Zg==", "Zm-_"}) {
        SCOPED_TRACE(bad);
        const auto d = Base64::decode(bad);
        EXPECT_FALSE(d.ok);
        // Holds even when a valid group comes first, as in Zm9v!A==.
        EXPECT_TRUE(d.bytes.empty());
        EXPECT_FALSE(d.error.empty());
    }
}
