/*
 * Holds the process's one credential store: shared() fills an empty slot with choose(), which
 * takes the secret service when it reports itself available and otherwise the encrypted file, and
 * setShared() swaps what the slot holds.
 */
#include "CredentialStore.h"

#include "FileCredentialStore.h"
#include "SecretServiceCredentialStore.h"

#include "engine.h"

namespace {
// The slot is a function-local static, so it is built on the first call; an empty pointer makes
// the next shared() choose again.
std::unique_ptr<CredentialStore>& sharedSlot() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}
} // namespace

CredentialStore::~CredentialStore() {}

CredentialStore* CredentialStore::shared() {
    std::unique_ptr<CredentialStore>& slot = sharedSlot();
    if (!slot) slot = choose();
    return slot.get();
}

void CredentialStore::setShared(std::unique_ptr<CredentialStore> store) { sharedSlot() = std::move(store); }

std::unique_ptr<CredentialStore> CredentialStore::choose() {
    if (SecretServiceCredentialStore::isAvailable()) {
        cc::CCLog("credential store: desktop secret service");
        return std::unique_ptr<CredentialStore>(new SecretServiceCredentialStore());
    }
    cc::CCLog("credential store: encrypted file in the writable directory");
    return std::unique_ptr<CredentialStore>(new FileCredentialStore());
}
