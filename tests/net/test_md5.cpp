// MD5 against the RFC 1321 test suite and against OpenSSL's EVP MD5.
#include "MD5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

namespace {

// Computes the reference digest with OpenSSL's EVP interface and turns it into lowercase hex in
// the same format as md5Hex.
std::string opensslMd5Hex(const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    EVP_DigestUpdate(ctx, data.data(), data.size());
    EVP_DigestFinal_ex(ctx, out, &len);
    EVP_MD_CTX_free(ctx);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < len; ++i) {
        // The high nibble comes first, then the low one. For example, byte 0xd4 gives "d4".
        hex.push_back(kHex[out[i] >> 4]);
        hex.push_back(kHex[out[i] & 15]);
    }
    return hex;
}

TEST(MD5, Rfc1321TestSuite) {
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", md5Hex(""));
    EXPECT_EQ("0cc175b9c0f1b6a831c399e269772661", md5Hex("a"));
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", md5Hex("abc"));
    EXPECT_EQ("f96b697d7cb7938d525a2f31aaf161d0", md5Hex("message digest"));
    EXPECT_EQ("c3fcd3d76192e4007dfb496cca67e13b", md5Hex("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ("d174ab98d277d9f5a5611c2c9f419d9f",
              md5Hex("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"));
    EXPECT_EQ("57edf4a22be3c955ac49da2e2107b67a",
              md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"));
}

TEST(MD5, BlockBoundaryLengthsMatchOpenSsl) {
    std::mt19937 rng(20140601);
    std::uniform_int_distribution<int> byte(0, 255);
    // MD5 works on 64-byte blocks and pads with one byte plus an 8-byte length. So 55 is the
    // longest input whose padding fits in the same block, 56 spills into another block, and the
    // lengths around 64, 120 and 128 repeat this one block later.
    for (size_t len : {0, 1, 54, 55, 56, 57, 62, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4096, 65537}) {
        // Four random inputs per length, from a fixed seed so that failures can be reproduced.
        for (int rep = 0; rep < 4; ++rep) {
            std::string data;
            for (size_t i = 0; i < len; ++i) {
                data.push_back(static_cast<char>(byte(rng)));
            }
            EXPECT_EQ(opensslMd5Hex(data), md5Hex(data)) << "length " << len;
        }
    }
}

TEST(MD5, RandomLengthsMatchOpenSsl) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 3000);
    for (int rep = 0; rep < 300; ++rep) {
        std::string data(static_cast<size_t>(length(rng)), '\0');
        for (auto& c : data) {
            c = static_cast<char>(byte(rng));
        }
        EXPECT_EQ(opensslMd5Hex(data), md5Hex(data)) << "length " << data.size();
    }
}

TEST(MD5, IncrementalAppendInPiecesEqualsOneShot) {
    std::string data(1000, 'x');
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 7 + 3);
    }
    // These piece sizes split the input so that appends leave partial blocks buffered, fill
    // exactly one block, or cross a block boundary.
    for (size_t piece : {1, 3, 63, 64, 65, 999}) {
        MD5 m;
        for (size_t pos = 0; pos < data.size(); pos += piece) {
            // The last piece is shortened to what remains. For example, with 64-byte pieces over
            // 1000 bytes, the final one is 40.
            size_t n = std::min(piece, data.size() - pos);
            m.append(data.data() + pos, n);
        }
        m.finish();
        EXPECT_EQ(opensslMd5Hex(data), m.hexText()) << "piece " << piece;
    }
}

TEST(MD5, MultiByteTextIsHashedAsBytes) {
    // The literal's encoded bytes are hashed one by one, with no character conversion, just as
    // OpenSSL does.
    std::string text = "密码 é&#";
    EXPECT_EQ(opensslMd5Hex(text), md5Hex(text));
}

TEST(MD5, HexTextEmptyUntilFinished) {
    MD5 m;
    // hexText stays empty until finish, and reset empties it again.
    EXPECT_EQ("", m.hexText());
    m.append("abc", 3);
    EXPECT_EQ("", m.hexText());
    m.finish();
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", m.hexText());
    m.reset();
    EXPECT_EQ("", m.hexText());
}

TEST(MD5, FinishTwiceLeavesDigestUnchanged) {
    // Building from a string finishes at once, so the digest is readable straight away, and a
    // later finish does not change it.
    MD5 m("message digest");
    std::string first = m.hexText();
    m.finish();
    EXPECT_EQ(first, m.hexText());
    EXPECT_EQ("f96b697d7cb7938d525a2f31aaf161d0", first);
}

TEST(MD5, ResultIsLowerCaseHex) {
    std::string h = md5Hex("Tang Seng");
    ASSERT_EQ(32u, h.size());
    for (char c : h) {
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << h;
    }
}

} // namespace
