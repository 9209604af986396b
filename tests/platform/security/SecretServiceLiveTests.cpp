// Runs only inside scripts/secret-service-test (a session bus of its own with an unlocked
// keyring daemon), which sets QUORIL_SECRET_SERVICE_TEST.
#include "ChildProcess.h"

#include "security/KeychainBackend.h"

#include <libsecret/secret.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace security;

namespace {

// Names one key by service and account and leaves every other field at its default, so a query
// built from it, with nothing added, matches only that key's items.
ItemQuery item(std::string service, std::string account) {
    ItemQuery query;
    query.attributes.service = std::move(service);
    query.attributes.account = std::move(account);
    return query;
}

// Copies the string's bytes as the item's value and gives it the when-unlocked level; every item
// these tests add goes through here, so all of them carry that level.
ItemQuery withValue(ItemQuery query, std::string value) {
    query.valueData = foundation::Data(value.begin(), value.end());
    query.attributes.accessible = std::string(kSecAttrAccessibleWhenUnlocked);
    return query;
}

// Every read in these tests goes through this: at most one match, and the kind of result named by
// `returns` (data, attributes or a persistent reference).
ItemQuery returning(ItemQuery query, ItemQuery::Return returns) {
    query.matchLimitOne = true;
    query.returns = returns;
    return query;
}

// Another program's schema: another name and only a service attribute, so its item can share the
// service name "org.quoril.one" with ours. The zeroed slots after the one set end the attribute
// list.
const SecretSchema otherProgram = [] {
    SecretSchema s{};
    s.name = "org.example.OtherProgram";
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
}();

// Ours, as the keychain writes its items.
const SecretSchema ours = [] {
    // The four attributes, in the order the keychain's own schema is expected to list them, so
    // `itemsFor` and `createBeside` see and make the same items the keychain does.
    SecretSchema s{};
    s.name = "org.quoril.Keychain";
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[2] = {"accessGroup", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[3] = {"accessible", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
}();

// How many items of ours the service holds for the key, whatever the level.
int itemsFor(const char* service, const char* account) {
    // SECRET_SEARCH_ALL returns every match, not only the first. Only service and account are
    // searched, so items of any accessible level are counted.
    GError* error = nullptr;
    GList* items = secret_password_search_sync(&ours, SECRET_SEARCH_ALL, nullptr, &error, "service", service,
                                               "account", account, nullptr);
    // Any search error is dropped; a failed search leaves `items` null, and `g_list_length` of
    // null is 0, so a failure reads as no items.
    g_clear_error(&error);
    const int count = int(g_list_length(items));
    g_list_free_full(items, g_object_unref);
    return count;
}

// An item of ours for the key beside those there are, as an older build could leave it.
void createBeside(const char* service, const char* account, const char* value) {
    // Writes straight through libsecret with SECRET_ITEM_CREATE_NONE, which does not replace an
    // item with the same attributes, so two calls for one key leave two items.
    GError* error = nullptr;
    SecretService* secrets = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    ASSERT_TRUE(secrets);
    SecretCollection* collection = secret_collection_for_alias_sync(secrets, SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, nullptr, &error);
    ASSERT_TRUE(collection);
    GHashTable* attributes =
        secret_attributes_build(&ours, "service", service, "account", account, "accessible",
                                std::string(kSecAttrAccessibleWhenUnlocked).c_str(), nullptr);
    // A length of -1 takes the value as a NUL-terminated string, so "first" is stored as its five
    // bytes.
    SecretValue* secret = secret_value_new(value, -1, "application/octet-stream");
    SecretItem* item = secret_item_create_sync(collection, &ours, attributes, "older", secret,
                                               SECRET_ITEM_CREATE_NONE, nullptr, &error);
    // On failure the service's message is shown; the item is then null, hence the guarded unref
    // below.
    EXPECT_TRUE(item) << (error ? error->message : "");
    g_clear_error(&error);
    if (item) g_object_unref(item);
    secret_value_unref(secret);
    g_hash_table_unref(attributes);
    g_object_unref(collection);
    g_object_unref(secrets);
}

// Gives "none" when the read returns no data, so a missing item fails a comparison instead of
// being dereferenced.
std::string valueOf(KeychainBackend& keychain, const char* service, const char* account) {
    const auto data = keychain.copyMatching(returning(item(service, account), ItemQuery::Return::data)).data;
    return data ? std::string(data->begin(), data->end()) : "none";
}

} // namespace

// One key added, refused again, updated, read three ways and removed twice; then removal by
// service alone; then the wipe. Throughout, another program's item under the same service name
// must survive.
TEST(SecretServiceLiveTest, ItemsLiveInTheDefaultCollection) {
    // Every live test skips outside the dedicated script, since it needs its own session bus and
    // an unlocked keyring.
    if (!std::getenv("QUORIL_SECRET_SERVICE_TEST")) GTEST_SKIP() << "needs scripts/secret-service-test";
    const auto keychain = makeSecretServiceKeychain();
    GError* error = nullptr;
    // Stored first, in the same default collection and under the same service as our items, so the
    // removals below could reach it if they matched on service alone.
    ASSERT_TRUE(secret_password_store_sync(&otherProgram, SECRET_COLLECTION_DEFAULT, "other", "secret",
                                           nullptr, &error, "service", "org.quoril.one", nullptr));

    EXPECT_EQ(keychain->add(withValue(item("org.quoril.one", "k"), "1")), errSecSuccess);
    // A second add of an existing key is refused with errSecDuplicateItem and does not overwrite:
    // the value changes only through the update, as the read of '3' shows.
    EXPECT_EQ(keychain->add(withValue(item("org.quoril.one", "k"), "2")), errSecDuplicateItem);
    // The changes are a query holding only a value and a level; the key to change comes from the
    // first query.
    EXPECT_EQ(keychain->update(item("org.quoril.one", "k"), withValue({}, "3")), errSecSuccess);
    EXPECT_EQ(keychain->copyMatching(returning(item("org.quoril.one", "k"), ItemQuery::Return::data)).data,
              foundation::Data{'3'});
    const auto attributes =
        keychain->copyMatching(returning(item("org.quoril.one", "k"), ItemQuery::Return::attributes));
    ASSERT_TRUE(attributes.attributes);
    EXPECT_EQ(attributes.attributes->accessible, std::string(kSecAttrAccessibleWhenUnlocked));
    // A persistent reference comes back in the `data` field; only its presence is checked.
    EXPECT_TRUE(
        keychain->copyMatching(returning(item("org.quoril.one", "k"), ItemQuery::Return::persistentRef))
            .data);

    EXPECT_EQ(keychain->remove(item("org.quoril.one", "k")), errSecSuccess);
    // The key is gone after the first removal, so the second finds nothing.
    EXPECT_EQ(keychain->remove(item("org.quoril.one", "k")), errSecItemNotFound);

    // Statuses are not checked here; these two items only set up the removals below.
    keychain->add(withValue(item("org.quoril.one", "a"), "1"));
    keychain->add(withValue(item("org.quoril.two", "b"), "2"));
    // A query with only a service set removes every account under it, here "a", and leaves
    // "org.quoril.two" untouched.
    ItemQuery service;
    service.attributes.service = "org.quoril.one";
    EXPECT_EQ(keychain->remove(service), errSecSuccess);
    EXPECT_EQ(keychain->copyMatching(returning(item("org.quoril.two", "b"), ItemQuery::Return::data)).status,
              errSecSuccess);
    // An empty query matches every item of our schema, but it must not match the other program's
    // item.
    EXPECT_EQ(keychain->remove(ItemQuery{}), errSecSuccess); // the wipe: every item of ours
    EXPECT_EQ(keychain->copyMatching(returning(item("org.quoril.two", "b"), ItemQuery::Return::data)).status,
              errSecItemNotFound);

    // Looked up through the other program's schema; it still holds "secret" after both removals
    // matched its service name.
    gchar* survivor =
        secret_password_lookup_sync(&otherProgram, nullptr, &error, "service", "org.quoril.one", nullptr);
    ASSERT_NE(survivor, nullptr);
    EXPECT_STREQ(survivor, "secret");
    secret_password_free(survivor);
}

// Eight processes race an add of one key, and the loser retries with an update. Exactly one item
// must remain, holding one writer's value.
TEST(SecretServiceLiveTest, EightWritersOfOneKeyAtOnceLeaveOneItem) {
    if (!std::getenv("QUORIL_SECRET_SERVICE_TEST")) GTEST_SKIP() << "needs scripts/secret-service-test";
    // Every writer waits on the barrier's read end until the last write end closes.
    int barrier[2];
    // Made before the writers start, so each inherits both ends. The read end only reports its end
    // once every copy of the write end is closed: each writer's, then the test's.
    ASSERT_EQ(pipe(barrier), 0);
    // The values handed out, so the value left behind can be checked against them.
    std::set<std::string> written;
    std::vector<std::unique_ptr<testing_support::ChildProcess>> writers;
    for (int i = 0; i < 8; ++i) {
        const std::string value = "writer " + std::to_string(i);
        written.insert(value);
        writers.push_back(std::make_unique<testing_support::ChildProcess>(
            KEYCHAIN_WRITER_PATH,
            std::vector<std::string>{"org.quoril.race", "shared", value, std::to_string(barrier[0]),
                                     std::to_string(barrier[1])}));
    }
    // Each "ready" comes after that writer connected and closed its write end, so once all eight
    // have answered, only the test's copy keeps the barrier shut.
    for (auto& writer : writers)
        EXPECT_EQ(writer->readLine(), "ready");
    // Closing the last write end makes every writer's read return 0 together, starting all the
    // writes at once.
    close(barrier[1]);
    // A writer exits with 0 only when its add, or its update after errSecDuplicateItem, succeeded.
    for (auto& writer : writers)
        EXPECT_EQ(writer->finish(), 0);
    close(barrier[0]);

    // Racing adds must not leave more than one item for the key, whatever order they ran in.
    EXPECT_EQ(itemsFor("org.quoril.race", "shared"), 1);
    const auto keychain = makeSecretServiceKeychain();
    // `valueOf` gives "none" when nothing is read, and "none" is not in the set, so a missing item
    // fails here too.
    EXPECT_TRUE(written.count(valueOf(*keychain, "org.quoril.race", "shared"))) << "one writer's value";
    // Cleanup: the race key would otherwise stay in the test's keyring.
    EXPECT_EQ(keychain->remove(item("org.quoril.race", "shared")), errSecSuccess);
}

// Two items for one key, as an older build could leave them: a read must take the newer one, and
// the next write must leave a single item.
TEST(SecretServiceLiveTest, OfItemsLeftTwiceTheNewestIsReadAndTheNextWriteKeepsOne) {
    if (!std::getenv("QUORIL_SECRET_SERVICE_TEST")) GTEST_SKIP() << "needs scripts/secret-service-test";
    // Two items for "k" and one for "other"; the third shows that merging one key leaves other
    // keys alone.
    createBeside("org.quoril.older", "k", "first");
    createBeside("org.quoril.older", "k", "second");
    createBeside("org.quoril.older", "other", "kept");
    // A hard stop: if the service had merged the two creates, the rest would prove nothing.
    ASSERT_EQ(itemsFor("org.quoril.older", "k"), 2);
    const auto keychain = makeSecretServiceKeychain();
    // "second" was created last, so it is the one read.
    EXPECT_EQ(valueOf(*keychain, "org.quoril.older", "k"), "second");

    // An add still counts the key as present when two items exist; the update after it leaves one
    // item.
    EXPECT_EQ(keychain->add(withValue(item("org.quoril.older", "k"), "third")), errSecDuplicateItem);
    EXPECT_EQ(keychain->update(item("org.quoril.older", "k"), withValue({}, "third")), errSecSuccess);
    EXPECT_EQ(itemsFor("org.quoril.older", "k"), 1);
    EXPECT_EQ(valueOf(*keychain, "org.quoril.older", "k"), "third");
    EXPECT_EQ(itemsFor("org.quoril.older", "other"), 1) << "another key keeps its item";

    // The same by an update alone.
    createBeside("org.quoril.older", "k", "fourth");
    // This time a single update, with no add first, meets the old item plus a new one beside it
    // and must still leave one.
    EXPECT_EQ(keychain->update(item("org.quoril.older", "k"), withValue({}, "fifth")), errSecSuccess);
    EXPECT_EQ(itemsFor("org.quoril.older", "k"), 1);
    EXPECT_EQ(valueOf(*keychain, "org.quoril.older", "k"), "fifth");
    // A service-only query removes "k" and "other" together, leaving the keyring as the test found
    // it.
    ItemQuery service;
    service.attributes.service = "org.quoril.older";
    EXPECT_EQ(keychain->remove(service), errSecSuccess);
}
