/*
 * Checks Md5Hex against a table of known digests, among them the empty text and two bytes starting
 * with a zero, which need an explicit length.
 */
#include <gtest/gtest.h>

#include "platform/Md5.h"

TEST(Md5Test, KnownAnswers) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {std::string("\0\xff", 2), "d07d34efac6328007ad67c7e0a985e00"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::Md5Hex(c.text), c.digest) << c.text;
}
