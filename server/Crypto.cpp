/*
 * Thin wrappers over OpenSSL for the server. They provide MD5 and SHA-256 digests as lowercase
 * hex, random bytes, PBKDF2-HMAC-SHA256 keys of 32 bytes, and equality checks whose time does not
 * depend on the content when the lengths match. Every OpenSSL failure becomes a
 * std::runtime_error.
 */
#include "Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace tsserver {

namespace {
std::string toHex(const unsigned char* p, size_t n) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // High nibble first, then low; e.g. byte 0x3a becomes "3a".
        out.push_back(kHex[p[i] >> 4]);
        out.push_back(kHex[p[i] & 15]);
    }
    return out;
}
} // namespace

std::string md5HexOf(const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx || EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx, data.data(), data.size()) != 1 || EVP_DigestFinal_ex(ctx, out, &len) != 1) {
        // The context is freed on the failure path too; EVP_MD_CTX_free accepts a null context.
        EVP_MD_CTX_free(ctx);
        throw std::runtime_error("MD5 failed");
    }
    EVP_MD_CTX_free(ctx);
    return toHex(out, len);
}

std::string sha256HexOf(const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), out, &len, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return toHex(out, len);
}

std::vector<unsigned char> randomBytes(size_t n) {
    std::vector<unsigned char> out(n);
    // A request for zero bytes returns an empty vector without calling RAND_bytes.
    if (n > 0 && RAND_bytes(out.data(), static_cast<int>(n)) != 1) {
        throw std::runtime_error("random generator failed");
    }
    return out;
}

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> b = randomBytes(bytes);
    return toHex(b.data(), b.size());
}

std::vector<unsigned char> pbkdf2(const std::string& password, const std::vector<unsigned char>& salt,
                                  int iterations) {
    // Key length is fixed at 32 bytes, the size of a SHA-256 output.
    std::vector<unsigned char> out(32);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return out;
}

bool constantTimeEquals(const std::string& a, const std::string& b) {
    // A length mismatch returns at once; only the byte comparison takes constant time.
    if (a.size() != b.size()) {
        return false;
    }
    // Two empty inputs are equal without calling CRYPTO_memcmp.
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool constantTimeEquals(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace tsserver
