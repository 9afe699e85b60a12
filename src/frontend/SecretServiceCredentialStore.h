// The desktop's secret service (through libsecret) as the credential store: the password is
// kept in the default collection, encrypted at rest under the user's login. It is used only
// when a session bus offers the service and the default collection is unlocked; it never asks
// to unlock and never lets an operation prompt, since a prompt would stall the frame loop.
#pragma once

#include <string>

#include "CredentialStore.h"

class SecretServiceCredentialStore : public CredentialStore {
public:
    // The attribute value that marks this game's entries.
    static const char* const kApplication;  // "tangseng-defence"

    // application: the "app" attribute of the entries (tests use their own, so that they never
    // touch the game's entry in a real keyring).
    explicit SecretServiceCredentialStore(const std::string& application = kApplication);
    ~SecretServiceCredentialStore() override;

    bool get(const std::string& account, std::string& password) override;
    bool put(const std::string& account, const std::string& password) override;
    bool eraseAll() override;
    const char* backendName() const override { return "secret-service"; }

    // Checks now, without starting a service or prompting: a session bus address, the name
    // "org.freedesktop.secrets" owned on it, and an unlocked default collection.
    static bool probe();
    // probe(), once per process.
    static bool isAvailable();

private:
    void* m_service;  // SecretService*, kept for the process
    std::string m_application;
};
