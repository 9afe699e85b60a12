// Where the remembered password lives: never in the user defaults. One account is remembered
// at a time (a put forgets every other account). The process's store is chosen once: the
// desktop secret service when its default collection is there and unlocked, else an encrypted
// file in the writable directory.
#pragma once

#include <memory>
#include <string>

class CredentialStore {
public:
    virtual ~CredentialStore();

    // False when the account has no entry or the store cannot be read (both mean "not
    // remembered").
    virtual bool get(const std::string& account, std::string& password) = 0;
    // Remembers the password of `account` and forgets every other entry. False on failure.
    virtual bool put(const std::string& account, const std::string& password) = 0;
    // Forgets every entry. False when an entry could not be removed.
    virtual bool eraseAll() = 0;
    // "secret-service", "encrypted-file" or a test's name.
    virtual const char* backendName() const = 0;

    // The process's store (chosen on first use).
    static CredentialStore* shared();
    // Replaces the process's store (tests; null goes back to choosing on the next use).
    static void setShared(std::unique_ptr<CredentialStore> store);
    // The choice itself: the secret service when usable, else the encrypted file.
    static std::unique_ptr<CredentialStore> choose();
};
