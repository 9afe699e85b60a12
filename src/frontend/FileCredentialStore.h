// The fallback credential store: the password encrypted with AES-256-GCM under a key of 32
// random bytes kept in "credentials.key", the blob in "credentials.bin", both mode 0600 in
// the writable directory. Every write takes a fresh nonce and the account as associated data,
// and goes through a temporary file and a rename. Anything that does not decrypt reads as absent.
//
// This keeps the password out of the defaults file and out of anything copied, synced or
// searched without the key; it does not stop someone who can read the user's own files.
#pragma once

#include <string>
#include <vector>

#include "CredentialStore.h"

class FileCredentialStore : public CredentialStore {
public:
    static const char* const kKeyFile;   // "credentials.key"
    static const char* const kBlobFile;  // "credentials.bin"
    static constexpr unsigned char kVersion = 1;

    // dir: the folder of the two files, ending in '/'; empty means the engine's writable
    // directory at the time of each call.
    explicit FileCredentialStore(const std::string& dir = std::string());

    bool get(const std::string& account, std::string& password) override;
    bool put(const std::string& account, const std::string& password) override;
    bool eraseAll() override;
    const char* backendName() const override { return "encrypted-file"; }

    std::string keyPath() const;
    std::string blobPath() const;

private:
    std::string folder() const;
    bool loadKey(std::vector<unsigned char>& key, bool create);
    std::string m_dir;
};
