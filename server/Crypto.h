// Hashing helpers of the game server (OpenSSL): request signatures, password hashes, random keys.
#pragma once

#include <string>
#include <vector>

namespace tsserver {

// MD5 of the bytes, 32 lower-case hexadecimal digits (OpenSSL EVP; independent of the game's MD5).
std::string md5HexOf(const std::string& data);

// SHA-256 of the bytes, 64 lower-case hexadecimal digits (how the store keeps session keys).
std::string sha256HexOf(const std::string& data);

// Random bytes from the OpenSSL generator; throws std::runtime_error if it fails.
std::vector<unsigned char> randomBytes(size_t n);
// n random bytes as 2n lower-case hexadecimal digits.
std::string randomHex(size_t bytes);

// PBKDF2-HMAC-SHA256 of the password with the salt, 32 bytes.
std::vector<unsigned char> pbkdf2(const std::string& password, const std::vector<unsigned char>& salt,
                                  int iterations);

// Equality that takes the same time whatever the contents (for signatures and hashes).
bool constantTimeEquals(const std::string& a, const std::string& b);
bool constantTimeEquals(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);

} // namespace tsserver
