/*
 * Tests that makeSharedModelContainer opens the program's store at the default location. When the
 * store is empty it seeds one default collection, saves it and selects it; otherwise it selects
 * the first stored collection. When the store is a folder, is read-only or has a newer format
 * version, it ends the process with a "Fatal error" message. Each test points XDG_DATA_HOME at a
 * temporary folder of its own, so store::ModelConfiguration::defaultURL() lies inside that folder.
 * Tests that need an existing store first create it with a plain store::ModelContainer, in a block
 * that closes before the call under test.
 */
#include "App/SelectionManager.h"
#include "App/SharedModelContainer.h"
#include "Model/ItemCollection.h"

#include "PrivateMounts.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include "store/ModelContext.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

using namespace quoril;

namespace {

class SharedModelContainerTest : public testing::Test {
protected:
    // The selection lives in a process-wide singleton, so a collection chosen by an earlier test
    // would otherwise make the selection checks pass or fail for the wrong reason.
    SharedModelContainerTest() { SelectionManager::shared()->setSelectedCollection(nullptr); }

    // Reads the whole file as raw bytes, so the test can show that a refused store is left byte
    // for byte as it was.
    std::string bytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testing_support::TemporaryFolder data;
    // Declared after data because members are initialised in declaration order, so data.path() is
    // ready when it is read here.
    testing_support::ScopedEnvironment xdg{"XDG_DATA_HOME", data.path().c_str()};
};

TEST_F(SharedModelContainerTest, AnEmptyStoreGetsTheDefaultCollectionSavedAndSelected) {
    auto container = makeSharedModelContainer();
    ASSERT_TRUE(container);
    const auto& context = container->mainContext();
    ASSERT_TRUE(context->undoManager());
    // A seed left as an undoable insert would let the user's first undo remove the only
    // collection, so the seed must leave no undo step and no pending change.
    EXPECT_FALSE(context->undoManager()->canUndo()) << "undo would delete the collection";
    EXPECT_FALSE(context->hasChanges());
    auto collections = context->fetch<ItemCollection>();
    ASSERT_EQ(collections.size(), 1u);
    EXPECT_EQ(collections[0], ItemCollection::defaultCollection());
    EXPECT_EQ(collections[0]->title(), "Quoril");
    EXPECT_EQ(SelectionManager::shared()->selectedCollection(), collections[0]);
    EXPECT_TRUE(std::filesystem::exists(store::ModelConfiguration::defaultURL()));
}

TEST_F(SharedModelContainerTest, StoredCollectionsAreKeptAndTheFirstIsSelected) {
    {
        // The block ends before makeSharedModelContainer runs, so this container has saved and let
        // go of the file before the program opens it.
        store::ModelContainer earlier(quorilSchema());
        earlier.mainContext()->insert(std::make_shared<ItemCollection>("first"));
        earlier.mainContext()->insert(std::make_shared<ItemCollection>("second"));
        earlier.mainContext()->save();
    }
    auto container = makeSharedModelContainer();
    EXPECT_EQ(container->mainContext()->fetchCount<ItemCollection>(), 2u);
    ASSERT_TRUE(SelectionManager::shared()->selectedCollection());
    // With two stored collections, the one inserted and saved first is the one selected.
    EXPECT_EQ(SelectionManager::shared()->selectedCollection()->title(), "first");
}

TEST_F(SharedModelContainerTest, AStoreThatCannotBeOpenedStopsTheProgram) {
    // A directory at the store's path makes the open fail; EXPECT_DEATH runs the call in a child
    // process and matches the child's error output against the pattern.
    std::filesystem::create_directories(store::ModelConfiguration::defaultURL()); // a folder in its place
    EXPECT_DEATH(makeSharedModelContainer(), "^Fatal error: Could not create ModelContainer: .+");
}

TEST_F(SharedModelContainerTest, AStoreThatCannotBeWrittenStopsTheProgramSayingSo) {
    testing_support::PrivateMounts mounts;
    // A read-only file needs PrivateMounts, which may be unavailable here; the test then skips
    // with the reason instead of failing.
    if (!mounts.available()) GTEST_SKIP() << "nothing can be made read-only for root: " << mounts.reason();
    const auto file = store::ModelConfiguration::defaultURL();
    { store::ModelContainer earlier(quorilSchema()); }
    ASSERT_TRUE(mounts.makeReadOnly(file));
    EXPECT_DEATH(
        makeSharedModelContainer(),
        "^Fatal error: Could not create ModelContainer: The store file .*default.store is read-only");
}

TEST_F(SharedModelContainerTest, ANewerStoreStopsTheProgramAndIsLeftUnchanged) {
    const auto file = store::ModelConfiguration::defaultURL();
    { store::ModelContainer earlier(quorilSchema()); }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Raises SQLite's user_version to 7, above the highest format version the program knows (1),
    // so the file looks like a store written by a newer program.
    sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = bytes(file);
    EXPECT_DEATH(
        makeSharedModelContainer(),
        "^Fatal error: Could not create ModelContainer: The store at .*default.store has format version 7; "
        "this program knows up to 1");
    // The newer store must be neither migrated nor rewritten: its bytes after the failed open
    // match those before.
    EXPECT_EQ(bytes(file), before);
}

} // namespace
