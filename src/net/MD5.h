// The MD5 message digest of RFC 1321 over the bytes of a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MD5 {
  public:
    MD5();
    // reset, append the text's bytes, finish.
    explicit MD5(const std::string& text);

    void reset();
    void append(const void* bytes, size_t length);
    void finish();
    // 32 lower-case hexadecimal digits when finished; the empty string otherwise.
    std::string hexText() const;
    // The 16-byte digest (valid when finished).
    const uint8_t* digest() const { return m_digest; }
    bool isFinished() const { return m_finished; }

  private:
    void processBlock(const uint8_t block[64]);

    static void bytesToWords(uint32_t* output, const uint8_t* input, size_t length);
    static void wordsToBytes(uint8_t* output, const uint32_t* input, size_t length);

    static inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
    static inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
    static inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
    static inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }
    static inline uint32_t rotate_left(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
    static inline void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
        a = rotate_left(a + F(b, c, d) + x + ac, s) + b;
    }
    static inline void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
        a = rotate_left(a + G(b, c, d) + x + ac, s) + b;
    }
    static inline void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
        a = rotate_left(a + H(b, c, d) + x + ac, s) + b;
    }
    static inline void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
        a = rotate_left(a + I(b, c, d) + x + ac, s) + b;
    }

    bool m_finished;
    uint8_t m_buffer[64];
    uint32_t m_count[2]; // bit count, low word first
    uint32_t m_state[4];
    uint8_t m_digest[16];
};

// The digest of text as 32 lower-case hexadecimal digits; what the request threads sign with.
std::string md5Hex(const std::string& text);
