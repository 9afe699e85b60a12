/*
 * Computes the MD5 digest incrementally. reset sets the initial chaining words. append buffers
 * bytes and sends each full 64-byte block to processBlock. finish pads the message, appends the
 * 64-bit bit count and writes the state out as the 16-byte digest. All of these share the buffer,
 * count and state, so append belongs between reset and finish, and hexText reads the digest only
 * after finish. The one-argument constructor and md5Hex run the whole sequence over a string.
 */
#include "MD5.h"

#include <cstring>

namespace {
// Padding source: one 0x80 byte followed by zeros, and finish never asks for more than 64 of them.
const uint8_t kPadding[64] = {0x80};

// Shift amounts of RFC 1321.
enum {
    S11 = 7,
    S12 = 12,
    S13 = 17,
    S14 = 22,
    S21 = 5,
    S22 = 9,
    S23 = 14,
    S24 = 20,
    S31 = 4,
    S32 = 11,
    S33 = 16,
    S34 = 23,
    S41 = 6,
    S42 = 10,
    S43 = 15,
    S44 = 21
};
} // namespace

MD5::MD5() {
    reset();
}

MD5::MD5(const std::string& text) {
    reset();
    append(text.data(), text.size());
    finish();
}

void MD5::reset() {
    m_finished = false;
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_digest, 0, sizeof m_digest);
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
}

void MD5::append(const void* bytes, size_t length) {
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    // The number of bytes already waiting in m_buffer, taken from the bit count as count/8 mod 64.
    size_t index = (m_count[0] >> 3) & 0x3F;

    // Bit count, modulo 2^64, carrying into the high word.
    uint64_t bits = (static_cast<uint64_t>(m_count[1]) << 32) | m_count[0];
    bits += static_cast<uint64_t>(length) << 3;
    m_count[0] = static_cast<uint32_t>(bits);
    m_count[1] = static_cast<uint32_t>(bits >> 32);

    // This is the room left in the buffer. With 60 bytes buffered and 10 appended, partLen is 4,
    // and those 4 bytes complete the buffered block. The loop then hashes no full block, since
    // 4+63 is not below 10, and the last 6 bytes go to the start of the buffer.
    size_t partLen = 64 - index;
    size_t i = 0;
    if (length >= partLen) {
        std::memcpy(&m_buffer[index], input, partLen);
        processBlock(m_buffer);
        // Whole blocks are hashed straight from the input instead of being copied through the
        // buffer.
        for (i = partLen; i + 63 < length; i += 64) {
            processBlock(&input[i]);
        }
        index = 0;
    }
    if (length > i) {
        std::memcpy(&m_buffer[index], &input[i], length - i);
    }
}

void MD5::finish() {
    if (m_finished) {
        return;
    }
    uint8_t bits[8];
    // The length is captured before padding, because the appends below also raise the count.
    wordsToBytes(bits, m_count, 8);

    size_t index = (m_count[0] >> 3) & 0x3f;
    // Pads until the buffered length reaches 56 mod 64, which leaves 8 bytes for the length. With
    // 3 bytes buffered the pad is 53, and at 56 or more it wraps into the next block, so 60
    // buffered gives a pad of 60.
    size_t padLen = (index < 56) ? (56 - index) : (120 - index);
    append(kPadding, padLen);
    // These 8 bytes fill the block exactly, so it is processed and nothing stays buffered.
    append(bits, 8);

    wordsToBytes(m_digest, m_state, 16);

    // Clears the buffered message bytes. After this, finish returns early, and reset is needed
    // before hashing anything new.
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_count[0] = m_count[1] = 0;
    m_finished = true;
}

std::string MD5::hexText() const {
    if (!m_finished) {
        return std::string();
    }
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (int i = 0; i < 16; ++i) {
        // High nibble first, so the byte 0xa5 becomes "a5".
        out.push_back(kHex[m_digest[i] >> 4]);
        out.push_back(kHex[m_digest[i] & 0x0f]);
    }
    return out;
}

// Packs each group of 4 bytes into one word, little-endian. The length counts bytes and is read in
// steps of 4.
void MD5::bytesToWords(uint32_t* output, const uint8_t* input, size_t length) {
    for (size_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[i] = static_cast<uint32_t>(input[j]) | (static_cast<uint32_t>(input[j + 1]) << 8) |
                    (static_cast<uint32_t>(input[j + 2]) << 16) | (static_cast<uint32_t>(input[j + 3]) << 24);
    }
}

// The inverse of bytesToWords. The length counts output bytes, so 16 writes all four state words.
void MD5::wordsToBytes(uint8_t* output, const uint32_t* input, size_t length) {
    for (size_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = static_cast<uint8_t>(input[i] & 0xff);
        output[j + 1] = static_cast<uint8_t>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<uint8_t>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<uint8_t>((input[i] >> 24) & 0xff);
    }
}

void MD5::processBlock(const uint8_t block[64]) {
    // Works on copies of the state so the block's result can be added back at the end. Each of the
    // four rounds has sixteen steps, and each step updates one of a, b, c, d in turn with its own
    // message word, shift and constant.
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], x[16];
    bytesToWords(x, block, 64);

    /* Round 1 */
    FF(a, b, c, d, x[0], S11, 0xd76aa478);
    FF(d, a, b, c, x[1], S12, 0xe8c7b756);
    FF(c, d, a, b, x[2], S13, 0x242070db);
    FF(b, c, d, a, x[3], S14, 0xc1bdceee);
    FF(a, b, c, d, x[4], S11, 0xf57c0faf);
    FF(d, a, b, c, x[5], S12, 0x4787c62a);
    FF(c, d, a, b, x[6], S13, 0xa8304613);
    FF(b, c, d, a, x[7], S14, 0xfd469501);
    FF(a, b, c, d, x[8], S11, 0x698098d8);
    FF(d, a, b, c, x[9], S12, 0x8b44f7af);
    FF(c, d, a, b, x[10], S13, 0xffff5bb1);
    FF(b, c, d, a, x[11], S14, 0x895cd7be);
    FF(a, b, c, d, x[12], S11, 0x6b901122);
    FF(d, a, b, c, x[13], S12, 0xfd987193);
    FF(c, d, a, b, x[14], S13, 0xa679438e);
    FF(b, c, d, a, x[15], S14, 0x49b40821);

    /* Round 2 */
    GG(a, b, c, d, x[1], S21, 0xf61e2562);
    GG(d, a, b, c, x[6], S22, 0xc040b340);
    GG(c, d, a, b, x[11], S23, 0x265e5a51);
    GG(b, c, d, a, x[0], S24, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], S21, 0xd62f105d);
    GG(d, a, b, c, x[10], S22, 0x2441453);
    GG(c, d, a, b, x[15], S23, 0xd8a1e681);
    GG(b, c, d, a, x[4], S24, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], S21, 0x21e1cde6);
    GG(d, a, b, c, x[14], S22, 0xc33707d6);
    GG(c, d, a, b, x[3], S23, 0xf4d50d87);
    GG(b, c, d, a, x[8], S24, 0x455a14ed);
    GG(a, b, c, d, x[13], S21, 0xa9e3e905);
    GG(d, a, b, c, x[2], S22, 0xfcefa3f8);
    GG(c, d, a, b, x[7], S23, 0x676f02d9);
    GG(b, c, d, a, x[12], S24, 0x8d2a4c8a);

    /* Round 3 */
    HH(a, b, c, d, x[5], S31, 0xfffa3942);
    HH(d, a, b, c, x[8], S32, 0x8771f681);
    HH(c, d, a, b, x[11], S33, 0x6d9d6122);
    HH(b, c, d, a, x[14], S34, 0xfde5380c);
    HH(a, b, c, d, x[1], S31, 0xa4beea44);
    HH(d, a, b, c, x[4], S32, 0x4bdecfa9);
    HH(c, d, a, b, x[7], S33, 0xf6bb4b60);
    HH(b, c, d, a, x[10], S34, 0xbebfbc70);
    HH(a, b, c, d, x[13], S31, 0x289b7ec6);
    HH(d, a, b, c, x[0], S32, 0xeaa127fa);
    HH(c, d, a, b, x[3], S33, 0xd4ef3085);
    HH(b, c, d, a, x[6], S34, 0x4881d05);
    HH(a, b, c, d, x[9], S31, 0xd9d4d039);
    HH(d, a, b, c, x[12], S32, 0xe6db99e5);
    HH(c, d, a, b, x[15], S33, 0x1fa27cf8);
    HH(b, c, d, a, x[2], S34, 0xc4ac5665);

    /* Round 4 */
    II(a, b, c, d, x[0], S41, 0xf4292244);
    II(d, a, b, c, x[7], S42, 0x432aff97);
    II(c, d, a, b, x[14], S43, 0xab9423a7);
    II(b, c, d, a, x[5], S44, 0xfc93a039);
    II(a, b, c, d, x[12], S41, 0x655b59c3);
    II(d, a, b, c, x[3], S42, 0x8f0ccc92);
    II(c, d, a, b, x[10], S43, 0xffeff47d);
    II(b, c, d, a, x[1], S44, 0x85845dd1);
    II(a, b, c, d, x[8], S41, 0x6fa87e4f);
    II(d, a, b, c, x[15], S42, 0xfe2ce6e0);
    II(c, d, a, b, x[6], S43, 0xa3014314);
    II(b, c, d, a, x[13], S44, 0x4e0811a1);
    II(a, b, c, d, x[4], S41, 0xf7537e82);
    II(d, a, b, c, x[11], S42, 0xbd3af235);
    II(c, d, a, b, x[2], S43, 0x2ad7d2bb);
    II(b, c, d, a, x[9], S44, 0xeb86d391);

    // Adds the block's result into the chaining state, modulo 2^32.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;

    // Wipes the word copy of the block from the stack.
    std::memset(x, 0, sizeof x);
}

std::string md5Hex(const std::string& text) {
    // The hashing constructor has already run finish, so hexText never takes its empty-string path
    // here.
    return MD5(text).hexText();
}
