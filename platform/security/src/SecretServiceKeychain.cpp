/*
 * Stores generic-password keychain items in the desktop Secret Service through libsecret. Each
 * item is tagged with service, account, access-group and accessibility attributes under one
 * schema. Every operation takes the mutex and connects lazily, first checking that a session bus
 * and a running service already exist. It then searches with the query's attributes and acts on
 * the items found. Several items with one service, account and access group are resolved by age:
 * reads pick the newest, while add and update delete the older ones. Other item classes are never
 * stored, and an absent or failing service is reported as errSecNotAvailable.
 */
#include "security/KeychainBackend.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace security {

namespace {

// Our own schema: items of other programs never match its searches.
const SecretSchema* schema() {
    // The schema is built once on first use. Zero-initialising it leaves the rest of the attribute
    // array empty, which ends the list after the four string attributes.
    static const SecretSchema ours = [] {
        SecretSchema s{};
        s.name = "org.quoril.Keychain";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[2] = {"accessGroup", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[3] = {"accessible", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &ours;
}

// Owns one reference to a GObject and drops it on destruction. Copying is deleted so that each
// reference is dropped once.
template <class T> struct GObjectPtr {
    T* p = nullptr;
    GObjectPtr() = default;
    explicit GObjectPtr(T* object)
        : p(object) {}
    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    ~GObjectPtr() {
        if (p) g_object_unref(p);
    }
};

struct Attributes {
    // The table frees the keys and values, which g_strdup copies in.
    GHashTable* table = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
    ~Attributes() { g_hash_table_unref(table); }
    void put(const char* name, const std::optional<std::string>& value) {
        // An absent value adds no attribute, so a search leaves that attribute unconstrained
        // rather than requiring a value for it.
        if (value) g_hash_table_insert(table, g_strdup(name), g_strdup(value->c_str()));
    }
};

struct ItemList {
    GList* items = nullptr;
    // Frees the list and drops one reference per item, so item pointers taken from it are valid
    // only while it lives.
    ~ItemList() { g_list_free_full(items, g_object_unref); }
};

// Without a session bus there is nothing to ask, and asking could start one.
bool sessionBusExists() {
    // A set bus address is enough. Otherwise the bus socket under XDG_RUNTIME_DIR is looked for,
    // and a filesystem error counts as no bus.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

// A running Secret Service, asked without activating one (which could prompt).
bool secretServiceRuns() {
    if (!sessionBusExists()) return false;
    GError* error = nullptr;
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!bus.p) {
        g_clear_error(&error);
        return false;
    }
    // NameHasOwner only asks whether the name has an owner, so it activates nothing. The call
    // waits at most 2000 ms, and any failure counts as not running.
    GVariant* reply = g_dbus_connection_call_sync(
        bus.p, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000,
        nullptr, &error);
    if (!reply) {
        g_clear_error(&error);
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

std::optional<std::string> attribute(SecretItem* item, const char* name) {
    // The returned table is a new reference, dropped once the value has been copied out.
    GHashTable* table = secret_item_get_attributes(item);
    std::optional<std::string> value;
    if (const auto* text = static_cast<const char*>(g_hash_table_lookup(table, name))) value = text;
    g_hash_table_unref(table);
    return value;
}

// The later written of two items: by modification time, then creation time (both in whole
// seconds), then by object path, which the service numbers as it creates.
bool isNewer(SecretItem* item, SecretItem* than) {
    const auto modified = secret_item_get_modified(item), thanModified = secret_item_get_modified(than);
    if (modified != thanModified) return modified > thanModified;
    const auto created = secret_item_get_created(item), thanCreated = secret_item_get_created(than);
    if (created != thanCreated) return created > thanCreated;
    const std::string_view path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(item));
    const std::string_view thanPath = g_dbus_proxy_get_object_path(G_DBUS_PROXY(than));
    // Paths of equal length compare as strings, and a longer path ranks later. So a path ending in
    // 10 is newer than one with the same prefix ending in 9, which plain string order would call
    // newer.
    return path.size() != thanPath.size() ? path.size() > thanPath.size() : path > thanPath;
}

SecretItem* newest(GList* items) {
    // Returns null for an empty list; otherwise it compares each item with the newest found so
    // far.
    SecretItem* found = nullptr;
    for (GList* node = items; node; node = node->next)
        if (!found || isNewer(SECRET_ITEM(node->data), found)) found = SECRET_ITEM(node->data);
    return found;
}

// What tells the items of two keys apart: service, account and access group.
std::tuple<std::optional<std::string>, std::optional<std::string>, std::optional<std::string>>
primaryKey(SecretItem* item) {
    return {attribute(item, "service"), attribute(item, "account"), attribute(item, "accessGroup")};
}

// One key, one item: of several items with one key (as writers of older builds could leave),
// all but the newest go; one that will not is tried again at the next write. The items left.
std::vector<SecretItem*> withoutDuplicates(GList* items) {
    std::vector<SecretItem*> kept;
    for (GList* node = items; node; node = node->next) {
        auto* item = SECRET_ITEM(node->data);
        bool duplicate = false;
        // An item is dropped when some other item with the same key is newer, so the newest item
        // of each key stays.
        for (GList* other = items; other && !duplicate; other = other->next)
            duplicate = other != node && primaryKey(SECRET_ITEM(other->data)) == primaryKey(item) &&
                        isNewer(SECRET_ITEM(other->data), item);
        if (!duplicate) {
            kept.push_back(item);
            continue;
        }
        GError* error = nullptr;
        // A failed delete is ignored, and the item is still left out of the result.
        secret_item_delete_sync(item, nullptr, &error);
        g_clear_error(&error);
    }
    return kept;
}

class SecretServiceKeychain : public KeychainBackend {
public:
    OSStatus add(const ItemQuery& query) override {
        std::lock_guard lock(mutex_);
        SecretService* service = connect();
        // Other classes are refused before any search.
        if (!service || query.attributes.itemClass != kSecClassGenericPassword) return errSecNotAvailable;
        // The primary key: class, service, account and access group, an absent group included.
        ItemQuery key;
        key.attributes = query.attributes;
        // Accessibility is not part of the key, so an item that differs only there still counts as
        // a duplicate.
        key.attributes.accessible.reset();
        ItemList found;
        if (!search(service, key, SECRET_SEARCH_ALL, found)) return errSecNotAvailable;
        for (SecretItem* item : withoutDuplicates(found.items))
            if (attribute(item, "accessGroup") == query.attributes.accessGroup) return errSecDuplicateItem;

        GError* error = nullptr;
        GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
            service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
        g_clear_error(&error);
        // A locked default collection is not unlocked here; the add fails instead.
        if (!collection.p || secret_collection_get_locked(collection.p)) return errSecNotAvailable;
        // A query without data stores an empty secret.
        const auto& bytes = query.valueData ? *query.valueData : foundation::Data{};
        SecretValue* value = secret_value_new(reinterpret_cast<const gchar*>(bytes.data()),
                                              gssize(bytes.size()), "application/octet-stream");
        // An absent service or account becomes an empty string in the label; the label plays no
        // part in searches.
        const std::string label = query.attributes.service.value_or("") + " " + account(query).value_or("");
        // Another process may have created the item since the search: the service replaces an
        // item of the very same attributes rather than adding a second one.
        GObjectPtr<SecretItem> item(secret_item_create_sync(collection.p, schema(), attributes(query).table,
                                                            label.c_str(), value, SECRET_ITEM_CREATE_REPLACE,
                                                            nullptr, &error));
        secret_value_unref(value);
        g_clear_error(&error);
        return item.p ? errSecSuccess : errSecNotAvailable;
    }

    OSStatus update(const ItemQuery& match, const ItemQuery& changes) override {
        std::lock_guard lock(mutex_);
        SecretService* service = connect();
        if (!service) return errSecNotAvailable;
        ItemList found;
        if (!search(service, match, SECRET_SEARCH_ALL, found)) return errSecNotAvailable;
        // An empty search, which is also the result for any class other than generic passwords,
        // gives errSecItemNotFound.
        if (!found.items) return errSecItemNotFound;
        // Without new data the call succeeds without writing anything.
        if (!changes.valueData) return errSecSuccess;
        // Older duplicates are deleted first, and each remaining match gets the new secret. A
        // locked item or a failed write ends the call with errSecNotAvailable.
        for (SecretItem* item : withoutDuplicates(found.items)) {
            if (secret_item_get_locked(item)) return errSecNotAvailable;
            SecretValue* value =
                secret_value_new(reinterpret_cast<const gchar*>(changes.valueData->data()),
                                 gssize(changes.valueData->size()), "application/octet-stream");
            GError* error = nullptr;
            const bool written = secret_item_set_secret_sync(item, value, nullptr, &error);
            secret_value_unref(value);
            g_clear_error(&error);
            if (!written) return errSecNotAvailable;
        }
        return errSecSuccess;
    }

    CopyResult copyMatching(const ItemQuery& query) override {
        std::lock_guard lock(mutex_);
        SecretService* service = connect();
        if (!service) return {errSecNotAvailable, {}, {}};
        ItemList found;
        // All of them, to give the newest when a key has several.
        const auto flags = query.returns == ItemQuery::Return::data
                               ? SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS)
                               : SECRET_SEARCH_ALL;
        if (!search(service, query, flags, found)) return {errSecNotAvailable, {}, {}};
        if (!found.items) return {};
        // Reads delete no duplicates; they simply choose the newest.
        SecretItem* item = newest(found.items);
        CopyResult result{errSecSuccess, {}, {}};
        switch (query.returns) {
        case ItemQuery::Return::data: {
            SecretValue* value = secret_item_get_secret(item);
            if (!value) return {errSecNotAvailable, {}, {}}; // locked
            gsize length = 0;
            const gchar* bytes = secret_value_get(value, &length);
            result.data = foundation::Data(bytes, bytes + length);
            secret_value_unref(value);
            break;
        }
        case ItemQuery::Return::persistentRef: {
            // The item's D-Bus object path, as bytes, serves as its persistent reference.
            const std::string path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(item));
            result.data = foundation::Data(path.begin(), path.end());
            break;
        }
        case ItemQuery::Return::attributes: {
            ItemAttributes attributes;
            attributes.service = attribute(item, "service");
            attributes.account = attribute(item, "account");
            // generic mirrors account, because writing and searching fall back to generic when
            // account is absent.
            attributes.generic = attributes.account;
            attributes.accessGroup = attribute(item, "accessGroup");
            attributes.accessible = attribute(item, "accessible");
            result.attributes = std::move(attributes);
            break;
        }
        case ItemQuery::Return::nothing:
            break;
        }
        return result;
    }

    OSStatus remove(const ItemQuery& query) override {
        std::lock_guard lock(mutex_);
        SecretService* service = connect();
        if (!service) return errSecNotAvailable;
        ItemList found;
        if (!search(service, query, SECRET_SEARCH_ALL, found)) return errSecNotAvailable;
        if (!found.items) return errSecItemNotFound;
        // Every match is deleted, duplicates included. The first failure stops the loop with
        // errSecNotAvailable and leaves the rest in place.
        for (GList* node = found.items; node; node = node->next) {
            GError* error = nullptr;
            const bool deleted = secret_item_delete_sync(SECRET_ITEM(node->data), nullptr, &error);
            g_clear_error(&error);
            if (!deleted) return errSecNotAvailable;
        }
        return errSecSuccess;
    }

private:
    static std::optional<std::string> account(const ItemQuery& query) {
        // account takes precedence and generic is its fallback, so both fill the same attribute.
        return query.attributes.account ? query.attributes.account : query.attributes.generic;
    }

    static Attributes attributes(const ItemQuery& query) {
        Attributes table;
        table.put("service", query.attributes.service);
        table.put("account", account(query));
        table.put("accessGroup", query.attributes.accessGroup);
        table.put("accessible", query.attributes.accessible);
        return table;
    }

    // Only generic passwords live here; other classes find nothing. False when the service fails.
    static bool search(SecretService* service, const ItemQuery& query, SecretSearchFlags flags,
                       ItemList& found) {
        // Returns success with an empty list, which callers read as nothing found.
        if (query.attributes.itemClass != kSecClassGenericPassword) return true;
        GError* error = nullptr;
        const Attributes table = attributes(query);
        found.items = secret_service_search_sync(service, schema(), table.table, flags, nullptr, &error);
        // Failure is judged by the error, since a search that finds nothing also returns a null
        // list.
        const bool failed = error != nullptr;
        g_clear_error(&error);
        return !failed;
    }

    SecretService* connect() {
        // Once connected, the service is kept for the backend's lifetime. A failed connection is
        // not remembered, so the next call tries again.
        if (service_.p) return service_.p;
        if (!secretServiceRuns()) return nullptr;
        GError* error = nullptr;
        // SECRET_SERVICE_OPEN_SESSION also opens the session through which secrets are loaded and
        // set.
        service_.p = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
        g_clear_error(&error);
        return service_.p;
    }

    // Serializes every operation and guards the lazily set service_.
    std::mutex mutex_;
    GObjectPtr<SecretService> service_;
};

} // namespace

std::shared_ptr<KeychainBackend> makeSecretServiceKeychain() {
    return std::make_shared<SecretServiceKeychain>();
}

} // namespace security
