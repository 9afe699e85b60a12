/*
 * Keeps one account's password sealed with AES-256-GCM in a file in the writable folder (or a
 * folder given to the constructor), under a random 32-byte key kept in a second file. The blob is
 * the header (a version byte, the account's length in two bytes, then the account), a 12-byte
 * nonce, the ciphertext and a 16-byte tag. The header is also authenticated, so a blob that
 * belongs to another account or was altered will not open. Each put overwrites the blob; eraseAll
 * removes only the blob.
 */
#include "FileCredentialStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine.h"

USING_NS_CC;

const char* const FileCredentialStore::kKeyFile = "credentials.key";
const char* const FileCredentialStore::kBlobFile = "credentials.bin";

namespace {
const size_t kKeyBytes = 32;
const size_t kNonceBytes = 12;
const size_t kTagBytes = 16;
// A read stops once it passes this size, so an oversized file is turned down after at most 64 KiB
// plus one 4096-byte buffer.
const size_t kMaxBlobBytes = 64 * 1024;

bool readFile(const std::string& path, std::vector<unsigned char>& out, size_t limit) {
    // With O_NOFOLLOW the open fails when the path is a symbolic link.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    out.clear();
    unsigned char buf[4096];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
        // Any size over the limit fails the whole read; for the key file this means anything
        // longer than 32 bytes.
        if (out.size() > limit) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= (size_t)n;
    }
    return true;
}

// Writes `data` to `path` through a temporary file, fsync and rename; mode 0600.
bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& data) {
    std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    // close runs even when an earlier step failed, and a failing close also makes the write fail.
    ok = (::close(fd) == 0) && ok;
    // rename replaces the old blob in a single step, so a reader finds either the old file or the
    // complete new one.
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// The account's length is written in two bytes, high byte first: an account of 300 bytes gives
// 0x01, 0x2C.
std::vector<unsigned char> header(const std::string& account) {
    std::vector<unsigned char> h;
    h.push_back(FileCredentialStore::kVersion);
    h.push_back((unsigned char)((account.size() >> 8) & 0xFF));
    h.push_back((unsigned char)(account.size() & 0xFF));
    h.insert(h.end(), account.begin(), account.end());
    return h;
}
} // namespace

FileCredentialStore::FileCredentialStore(const std::string& dir) : m_dir(dir) {}

std::string FileCredentialStore::folder() const {
    if (!m_dir.empty()) return m_dir;
    return CCFileUtils::sharedFileUtils()->getWritablePath();
}

std::string FileCredentialStore::keyPath() const { return folder() + kKeyFile; }
std::string FileCredentialStore::blobPath() const { return folder() + kBlobFile; }

bool FileCredentialStore::loadKey(std::vector<unsigned char>& key, bool create) {
    std::string path = keyPath();
    // A key is only accepted when the file holds exactly 32 bytes; a shorter, longer or unreadable
    // file falls through to the code below.
    if (readFile(path, key, kKeyBytes) && key.size() == kKeyBytes) return true;
    OPENSSL_cleanse(key.data(), key.size());
    key.clear();
    // get passes create as false: a newly made key could not open anything that is already stored.
    if (!create) return false;

    // A key of the wrong size cannot have sealed anything readable: replace it.
    struct stat st;
    // lstat rather than stat, so a symbolic link at the key path is also found and unlinked.
    if (::lstat(path.c_str(), &st) == 0) {
        CCLog("credential store: the key file is damaged, making a new one");
        ::unlink(path.c_str());
    }
    key.resize(kKeyBytes);
    if (RAND_bytes(key.data(), (int)kKeyBytes) != 1) {
        CCLog("credential store: no random bytes for a key");
        key.clear();
        return false;
    }
    // O_EXCL lets only one process create the key file; a process that loses the race reads the
    // winner's key instead.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        OPENSSL_cleanse(key.data(), key.size());
        key.clear();
        // Another writer may have made it meanwhile.
        if (errno == EEXIST && readFile(path, key, kKeyBytes) && key.size() == kKeyBytes) return true;
        CCLog("credential store: cannot create the key file (%s)", strerror(errno));
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // A partly written key file is unlinked and the key is wiped from memory; the caller gets
    // false and no key.
    if (!ok) {
        CCLog("credential store: cannot write the key file");
        ::unlink(path.c_str());
        OPENSSL_cleanse(key.data(), key.size());
        key.clear();
    }
    return ok;
}

bool FileCredentialStore::get(const std::string& account, std::string& password) {
    password.clear();
    std::vector<unsigned char> blob;
    // A missing blob is the ordinary "not remembered" case and logs nothing.
    if (!readFile(blobPath(), blob, kMaxBlobBytes)) return false;
    std::vector<unsigned char> key;
    if (!loadKey(key, false)) {
        CCLog("credential store: no key for the stored password");
        return false;
    }
    bool ok = false;
    std::vector<unsigned char> expected = header(account);
    // The blob must be long enough for the header, the nonce and the tag, and must begin with this
    // account's header; a blob made for any other account returns false without any decryption.
    if (blob.size() >= expected.size() + kNonceBytes + kTagBytes &&
        std::memcmp(blob.data(), expected.data(), expected.size()) == 0) {
        const unsigned char* nonce = blob.data() + expected.size();
        const unsigned char* cipher = nonce + kNonceBytes;
        // The ciphertext is whatever lies between the nonce and the tag; an empty password gives a
        // cipherLen of 0.
        size_t cipherLen = blob.size() - expected.size() - kNonceBytes - kTagBytes;
        const unsigned char* tag = cipher + cipherLen;
        std::vector<unsigned char> plain(cipherLen + 1);
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int len = 0, total = 0;
        ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
             EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, (int)kNonceBytes, nullptr) == 1 &&
             EVP_DecryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
             EVP_DecryptUpdate(ctx, nullptr, &len, expected.data(), (int)expected.size()) == 1 &&
             EVP_DecryptUpdate(ctx, plain.data(), &len, cipher, (int)cipherLen) == 1;
        total = len;
        if (ok) {
            // The tag is only checked in DecryptFinal; until it passes, the decrypted bytes are
            // not copied into password.
            ok = EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, (int)kTagBytes, const_cast<unsigned char*>(tag)) == 1 &&
                 EVP_DecryptFinal_ex(ctx, plain.data() + total, &len) == 1;
            total += len;
        }
        EVP_CIPHER_CTX_free(ctx);
        if (ok) password.assign((const char*)plain.data(), (size_t)total);
        OPENSSL_cleanse(plain.data(), plain.size());
        if (!ok) CCLog("credential store: the stored password does not decrypt; taken as absent");
    }
    OPENSSL_cleanse(key.data(), key.size());
    return ok;
}

bool FileCredentialStore::put(const std::string& account, const std::string& password) {
    // An account longer than 65535 bytes would not fit in the header's two-byte length.
    if (account.size() > 0xFFFF || password.size() > kMaxBlobBytes / 2) return false;
    std::vector<unsigned char> key;
    if (!loadKey(key, true)) return false;

    std::vector<unsigned char> blob = header(account);
    size_t aadLen = blob.size();
    unsigned char nonce[kNonceBytes];
    // Each put draws a fresh random nonce, since GCM must never use the same nonce twice under one
    // key.
    bool ok = RAND_bytes(nonce, (int)kNonceBytes) == 1;
    std::vector<unsigned char> cipher(password.size() + 16);
    unsigned char tag[kTagBytes];
    int len = 0, total = 0;
    EVP_CIPHER_CTX* ctx = ok ? EVP_CIPHER_CTX_new() : nullptr;
    ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, (int)kNonceBytes, nullptr) == 1 &&
         EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
         EVP_EncryptUpdate(ctx, nullptr, &len, blob.data(), (int)aadLen) == 1 &&
         EVP_EncryptUpdate(ctx, cipher.data(), &len, (const unsigned char*)password.data(), (int)password.size()) == 1;
    total = len;
    if (ok) {
        ok = EVP_EncryptFinal_ex(ctx, cipher.data() + total, &len) == 1;
        total += len;
    }
    if (ok) ok = EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, (int)kTagBytes, tag) == 1;
    if (ctx) EVP_CIPHER_CTX_free(ctx);
    // The key is wiped as soon as encryption is finished, before the file is written.
    OPENSSL_cleanse(key.data(), key.size());
    if (ok) {
        blob.insert(blob.end(), nonce, nonce + kNonceBytes);
        blob.insert(blob.end(), cipher.begin(), cipher.begin() + total);
        blob.insert(blob.end(), tag, tag + kTagBytes);
        // This replaces any earlier blob, whatever account it belonged to, which is how a put
        // forgets every other account.
        ok = writeFileAtomically(blobPath(), blob);
    }
    OPENSSL_cleanse(cipher.data(), cipher.size());
    if (!ok) CCLog("credential store: the password could not be stored");
    return ok;
}

bool FileCredentialStore::eraseAll() {
    // A blob that is already gone counts as erased; the key file stays in place for later puts.
    if (::unlink(blobPath().c_str()) == 0 || errno == ENOENT) return true;
    CCLog("credential store: cannot remove the stored password (%s)", strerror(errno));
    return false;
}
