/*
 * Keeps an account password in the desktop keyring through libsecret's synchronous calls, under a
 * schema keyed by the "app" and "account" attributes. The constructor connects once and keeps the
 * service; each operation returns false without it. put checks that the default collection is
 * unlocked, erases every entry of the application, then stores the new one, so a successful put
 * leaves the new entry as the application's only one. Locked items are left alone or read as
 * absent instead of prompting.
 */
#include "SecretServiceCredentialStore.h"

#include <cstdlib>
#include <cstring>

#include <libsecret/secret.h>

#include "engine.h"

USING_NS_CC;

const char* const SecretServiceCredentialStore::kApplication = "tangseng-defence";

namespace {
// D-Bus calls of the probe give up after this long.
const int kProbeTimeoutMs = 1000;

// Built on the first call and kept; the zeroed tail after the two named attributes ends the
// attribute list.
const SecretSchema* schema() {
    static SecretSchema s;
    static bool made = false;
    if (!made) {
        std::memset(&s, 0, sizeof s);
        s.name = "org.tangseng.Defence.Account";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "app";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        s.attributes[1].name = "account";
        s.attributes[1].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        made = true;
    }
    return &s;
}

// Logs and frees the error, so callers must not use it afterwards.
void logError(const char* what, GError* error) {
    // The message of a D-Bus error names the call, never the secret.
    CCLog("credential store: %s failed (%s)", what, error && error->message ? error->message : "unknown");
    if (error) g_error_free(error);
}

GHashTable* attributes(const std::string& application, const std::string* account) {
    // The table borrows the key literals and the strings' buffers, so it must be released before
    // application or account change or go away.
    GHashTable* attrs = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attrs, (gpointer) "app", (gpointer)application.c_str());
    // Without an account the table matches every entry of the application, as eraseAll needs.
    if (account) g_hash_table_insert(attrs, (gpointer) "account", (gpointer)account->c_str());
    return attrs;
}

bool defaultCollectionUnlocked(SecretService* service) {
    GError* error = nullptr;
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    // A null result counts as locked; it is logged only when an error came with it.
    if (!collection) {
        if (error) logError("finding the default collection", error);
        return false;
    }
    bool unlocked = !secret_collection_get_locked(collection);
    g_object_unref(collection);
    return unlocked;
}
} // namespace

SecretServiceCredentialStore::SecretServiceCredentialStore(const std::string& application)
    : m_service(nullptr), m_application(application) {
    GError* error = nullptr;
    m_service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    // On failure m_service stays null and every operation then returns false.
    if (!m_service) logError("connecting to the secret service", error);
}

SecretServiceCredentialStore::~SecretServiceCredentialStore() {
    if (m_service) g_object_unref(static_cast<SecretService*>(m_service));
}

bool SecretServiceCredentialStore::probe() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Without a session bus address there is no bus to ask, and the probe stops before any D-Bus
    // call.
    if (!address || !*address) return false;

    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        logError("connecting to the session bus", error);
        return false;
    }
    // Asking who owns the name starts nothing, unlike a call to the service itself.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
        kProbeTimeoutMs, nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        logError("asking for the secret service", error);
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    if (!owned) return false;

    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        logError("connecting to the secret service", error);
        return false;
    }
    bool unlocked = defaultCollectionUnlocked(service);
    g_object_unref(service);
    return unlocked;
}

bool SecretServiceCredentialStore::isAvailable() {
    // A function-local static runs the probe on the first call only; later calls return that first
    // answer even if the keyring changes meanwhile.
    static const bool available = probe();
    return available;
}

bool SecretServiceCredentialStore::get(const std::string& account, std::string& password) {
    // Emptied first, so a false return never leaves an earlier password in the output.
    password.clear();
    if (!m_service) return false;
    SecretService* service = static_cast<SecretService*>(m_service);
    GError* error = nullptr;
    GHashTable* attrs = attributes(m_application, &account);
    // No SECRET_SEARCH_UNLOCK: a locked item reads as absent instead of prompting.
    GList* items = secret_service_search_sync(service, schema(), attrs, SECRET_SEARCH_LOAD_SECRETS, nullptr, &error);
    g_hash_table_unref(attrs);
    if (error) {
        logError("looking up the password", error);
        if (items) g_list_free_full(items, g_object_unref);
        return false;
    }
    bool found = false;
    // Stops at the first item with a loaded secret; items whose secret was not loaded, such as
    // locked ones, are skipped.
    for (GList* it = items; it && !found; it = it->next) {
        SecretItem* item = static_cast<SecretItem*>(it->data);
        SecretValue* value = secret_item_get_secret(item);
        if (!value) continue;
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        if (bytes) {
            password.assign(bytes, length);
            found = true;
        }
        secret_value_unref(value);
    }
    // The list holds a reference to each item; freeing it with g_object_unref releases them.
    if (items) g_list_free_full(items, g_object_unref);
    return found;
}

bool SecretServiceCredentialStore::eraseAll() {
    if (!m_service) return false;
    SecretService* service = static_cast<SecretService*>(m_service);
    GError* error = nullptr;
    GHashTable* attrs = attributes(m_application, nullptr);
    // SECRET_SEARCH_ALL returns every match rather than just the first, so no older entry is left
    // behind.
    GList* items = secret_service_search_sync(service, schema(), attrs, SECRET_SEARCH_ALL, nullptr, &error);
    g_hash_table_unref(attrs);
    if (error) {
        logError("listing the stored passwords", error);
        if (items) g_list_free_full(items, g_object_unref);
        return false;
    }
    // One locked or failed item makes the result false, but the loop still goes on to the rest.
    bool ok = true;
    for (GList* it = items; it; it = it->next) {
        SecretItem* item = static_cast<SecretItem*>(it->data);
        if (secret_item_get_locked(item)) {
            // Deleting a locked item would prompt.
            CCLog("credential store: a stored password is locked and stays");
            ok = false;
            continue;
        }
        GError* deleteError = nullptr;
        if (!secret_item_delete_sync(item, nullptr, &deleteError)) {
            logError("removing a stored password", deleteError);
            ok = false;
        }
    }
    if (items) g_list_free_full(items, g_object_unref);
    return ok;
}

bool SecretServiceCredentialStore::put(const std::string& account, const std::string& password) {
    if (!m_service) return false;
    SecretService* service = static_cast<SecretService*>(m_service);
    // Storing into a locked collection would prompt.
    if (!defaultCollectionUnlocked(service)) {
        CCLog("credential store: the default collection is locked; the password is not stored");
        return false;
    }
    // A failed erase stops the store, so a new password never sits beside entries that could not
    // be removed.
    if (!eraseAll()) return false;
    GError* error = nullptr;
    GHashTable* attrs = attributes(m_application, &account);
    // Built from the bytes and their size, so an embedded zero byte is kept.
    SecretValue* value = secret_value_new(password.data(), (gssize)password.size(), "text/plain");
    gboolean ok = secret_service_store_sync(service, schema(), attrs, SECRET_COLLECTION_DEFAULT,
                                            "Tangseng Defence account", value, nullptr, &error);
    secret_value_unref(value);
    g_hash_table_unref(attrs);
    if (!ok) logError("storing the password", error);
    return ok;
}
