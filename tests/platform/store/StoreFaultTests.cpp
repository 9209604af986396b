// The store under the faults a hostile user or a failing machine brings: files that are not its
// own, rows deleted by another program, old logs, a full disk, a read-only file, the file
// deleted or replaced while it is open.
#include "RawFile.h"
#include "TestModels.h"

#include "PrivateMounts.h"
#include "TemporaryFolder.h"

#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "store/StoreError.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace store_testing;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder and a fixed clock, and sets up any mounts it needs
// inside that folder.
class StoreFaultTest : public testing::Test {
protected:
    // Autosave is off, so changes reach the file only through explicit saves.
    std::unique_ptr<store::ModelContainer> open(const fs::path& at) {
        auto container = std::make_unique<store::ModelContainer>(testSchema(), fileConfiguration(at));
        container->mainContext()->setAutosaveEnabled(false);
        return container;
    }
    std::unique_ptr<store::ModelContainer> open() { return open(file); }
    // The description of the StoreError that opening throws; empty when it opens.
    std::string refusal(const fs::path& at) {
        // The container is dropped at once, so a store that does open is also closed before the
        // caller checks the folder.
        try {
            open(at);
        } catch (const store::StoreError& error) {
            return error.description();
        }
        return {};
    }
    // Every file of a folder with its size and a hash of its bytes.
    static std::map<std::string, std::pair<std::size_t, std::size_t>> contents(const fs::path& folder) {
        // Folders are skipped; a file's size and the hash of its bytes stand for it, so equal maps
        // mean no file was added, removed or changed.
        std::map<std::string, std::pair<std::size_t, std::size_t>> result;
        for (const auto& name : folderNames(folder)) {
            if (!fs::is_regular_file(folder / name)) continue;
            const std::string bytes = fileBytes(folder / name);
            result[name] = {bytes.size(), std::hash<std::string>()(bytes)};
        }
        return result;
    }
    static void expectSound(const fs::path& at) {
        // SQLite's integrity check returns the single row "ok" for a sound file.
        RawFile raw(at);
        EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok") << at;
    }
    // A message for people: the file and the cause, no statement of the database.
    static void expectPlain(const std::string& message) {
        // The message must hold none of these SQL words nor a double quote, so no database
        // statement shows through to the user.
        for (const char* sql : {"PRAGMA", "INSERT", "UPDATE", "DELETE", "COMMIT", "BEGIN", "SELECT", "\""})
            EXPECT_EQ(message.find(sql), std::string::npos) << message;
    }

    // A disk of `bytes` of this test's own, in the folder.
    fs::path smallDisk(std::size_t bytes) {
        // The small disk is mounted inside the test's own folder, so filling it affects no other
        // test.
        const fs::path disk = folder.path() / "disk";
        fs::create_directories(disk);
        EXPECT_TRUE(mounts.mountSmallDisk(disk, bytes));
        return disk;
    }
    // Fills the disk up to `room` bytes.
    static void fill(const fs::path& disk, std::size_t room) {
        // Free bytes are the blocks free to unprivileged users times the block size. For example,
        // 100 free blocks of 4096 bytes and a room of 8192 give a filler of 401,408 bytes.
        struct statvfs info;
        statvfs(disk.c_str(), &info);
        std::ofstream(disk / "filler", std::ios::binary)
            << std::string(info.f_bavail * info.f_frsize - room, 'f');
    }

    // A fixed time for every test, so names that hold the time are the same on each run.
    foundation::ScopedManualClock clock{foundation::Date(1000)};
    testing_support::TemporaryFolder folder;
    fs::path file = folder.path() / "test.store";
    // Members are destroyed in reverse order, so this is destroyed before `folder`.
    testing_support::PrivateMounts mounts; // gone before the folder
};

TEST_F(StoreFaultTest, FilesNotOursAndNewerStoresAreRefusedByteForByteWithNothingAddedBeside) {
    // The name also names the case's folder, so its odd characters reach the store path, and the
    // message must show that path as it is.
    struct Case {
        const char* name;
        std::vector<const char*> sql;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"rollback journal", {"CREATE TABLE t (x)", "INSERT INTO t VALUES (1)"}, "no store of this program"},
        {"write-ahead log ?#%41",
         {"PRAGMA journal_mode = WAL", "CREATE TABLE t (x)"},
         "no store of this program"},
        {"our version number",
         {"CREATE TABLE Note (x)", "PRAGMA user_version = 1"},
         "no store of this program"},
        {"empty but numbered", {"PRAGMA user_version = 1"}, "no store of this program"},
    };
    // Each case builds its own file in its own folder, so the snapshots compare that case alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path at = folder.path() / c.name / "test.store";
        fs::create_directories(at.parent_path());
        {
            RawFile raw(at);
            for (const char* sql : c.sql)
                raw.execute(sql);
        }
        // Refusal must leave every file byte for byte and add nothing beside it, such as a log or
        // an index.
        const auto before = contents(at.parent_path());
        const std::string message = refusal(at);
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_NE(message.find(at.string()), std::string::npos) << message;
        EXPECT_EQ(contents(at.parent_path()), before);
    }

    // A link to nothing: nothing is made where it points.
    const fs::path linked = folder.path() / "linked";
    fs::create_directories(linked);
    // The link points to a file that does not exist, so an open that followed it would create one.
    fs::create_symlink(linked / "nowhere.store", linked / "test.store");
    EXPECT_NE(refusal(linked / "test.store").find((linked / "test.store").string() + " is a dangling link"),
              std::string::npos);
    // The folder still holds only the link after the refusal.
    EXPECT_EQ(folderNames(linked), std::vector<std::string>{"test.store"});

    // Ours, of a newer version.
    open().reset();
    // The program's own store, marked with version 2, must be refused by naming that version,
    // again with no file changed.
    RawFile(file).execute("PRAGMA user_version = 2");
    auto before = contents(folder.path());
    EXPECT_NE(refusal(file).find("format version 2"), std::string::npos);
    EXPECT_EQ(contents(folder.path()), before);

    // Another program's file as it left it when it was killed: its log still holds rows.
    const fs::path killed = folder.path() / "killed";
    // The copies are made while the connection is still open, so the main file and its -wal log
    // are caught as a kill would leave them, with the row still in the log.
    fs::create_directories(killed);
    {
        RawFile raw(folder.path() / "live.db");
        raw.execute("PRAGMA journal_mode = WAL");
        raw.execute("CREATE TABLE t (x)");
        raw.execute("INSERT INTO t VALUES (1)");
        for (const char* suffix : {"", "-wal"})
            fs::copy_file(folder.path() / (std::string("live.db") + suffix),
                          killed / (std::string("test.store") + suffix));
    }
    before = contents(killed);
    // Two files: the main file and its -wal log.
    ASSERT_EQ(before.size(), 2u);
    // The file is refused, and its log is neither replayed nor removed.
    EXPECT_NE(refusal(killed / "test.store").find("no store of this program"), std::string::npos);
    EXPECT_EQ(contents(killed), before);
}

// A save that meets a row deleted behind its back must fail whole, write none of its other
// changes, and drop the missing model. The next save then writes the rest.
TEST_F(StoreFaultTest, ASaveFindingItsRowDeletedByAnotherProgramFailsWritesNothingAndForgetsIt) {
    auto container = open();
    const auto& context = container->mainContext();
    auto inbox = std::make_shared<Folder>("inbox");
    auto edited = std::make_shared<Note>("edited");
    auto flagged = std::make_shared<Note>("flagged");
    auto filed = std::make_shared<Note>("filed");
    filed->setFolder(inbox);
    // Inserting `filed` also brings `inbox` in through its relationship.
    for (const auto& note : {edited, flagged, filed})
        context->insert(note);
    context->save();
    // Gives the description of the StoreError that `save` throws, or "no failure" when it saves.
    const auto failure = [&] {
        try {
            context->save();
        } catch (const store::StoreError& error) {
            return error.description();
        }
        return std::string("no failure");
    };

    // An update whose row is gone, in a save with other changes.
    RawFile(file).execute("DELETE FROM Note WHERE title = 'edited'");
    // Alongside the update to the missing row: an edit to another note and a new note, which must
    // not be half-written.
    edited->setTitle("edited again");
    flagged->setDone(true);
    auto fresh = std::make_shared<Note>("new");
    context->insert(fresh);
    std::string message = failure();
    // The message names the kind whose row went missing, and the file.
    EXPECT_NE(message.find("deleted its Note"), std::string::npos) << message;
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    // Neither the done flag nor the new row reached the file, so the count is 0.
    EXPECT_EQ(RawFile(file).text("SELECT count(*) FROM Note WHERE done OR title = 'new'"), "0")
        << "half-written";
    // The model whose row is gone is shown as deleted, matching the file.
    EXPECT_TRUE(edited->isDeleted()) << "shown as the store holds it";
    EXPECT_EQ(titles(context->fetch<Note>()), (std::vector<std::string>{"flagged", "filed", "new"}));
    // The next save writes `flagged` as done and the new note, so the count becomes 2.
    context->save(); // the rest
    EXPECT_EQ(RawFile(file).text("SELECT count(*) FROM Note WHERE done OR title = 'new'"), "2");

    // A deletion whose row is gone.
    RawFile(file).execute("DELETE FROM Note WHERE title = 'new'");
    // The delete fails because the row is already gone; afterwards no change is left pending.
    context->deleteModel(fresh);
    EXPECT_THROW(context->save(), store::StoreError);
    EXPECT_FALSE(context->hasChanges());

    // A new note in a folder that is gone: with it go the folder's notes, saved or not.
    {
        RawFile other(file); // as this program deletes: with the folder's notes
        // SQLite applies foreign keys only on connections that turn them on; with them on,
        // deleting the folders also deletes their notes.
        other.execute("PRAGMA foreign_keys = ON");
        other.execute("DELETE FROM Folder");
    }
    auto late = std::make_shared<Note>("late");
    late->setFolder(inbox);
    context->insert(late);
    message = failure();
    // Only the new note was unsaved, yet the folder's saved note `filed` is dropped with it.
    EXPECT_NE(message.find("deleted its Folder"), std::string::npos) << message;
    EXPECT_TRUE(inbox->isDeleted());
    EXPECT_TRUE(late->isDeleted());
    EXPECT_TRUE(filed->isDeleted());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(titles(context->fetch<Note>()), std::vector<std::string>{"flagged"});
    // The file must still pass its integrity check after the failed saves.
    expectSound(file);
}

TEST_F(StoreFaultTest, WhatAKilledRunLeftBesideAMissingStoreIsMovedAsideOrRemovedNotReplayed) {
    std::map<std::string, std::string> left;
    {
        auto container = open();
        // Twenty notes make sure the log holds pages, which the check below requires.
        for (int i = 0; i < 20; ++i)
            container->mainContext()->insert(std::make_shared<Note>("old " + std::to_string(i)));
        container->mainContext()->save();
        // What a killed run leaves: the log and its index, with pages of the file.
        for (const char* suffix : {"-wal", "-shm"})
            left[suffix] = fileBytes(file.string() + suffix);
    }
    ASSERT_GT(left["-wal"].size(), 0u);
    // The main file is removed while its log and index stay, as a user could do after a kill.
    fs::remove(file); // by the user, after the kill
    // The log and index are written back beside the missing main file.
    for (const auto& [suffix, bytes] : left)
        std::ofstream(file.string() + suffix, std::ios::binary) << bytes;
    // And what a run killed while it made a store leaves: files named with its process.
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string abandoned = fmt::format("test.store.{}-0.new", dead);
    // Named with this test's own, still running process, so it must be left alone.
    const std::string living = fmt::format("test.store.{}-0.new", getpid()); // not to be touched
    for (const std::string& name : {abandoned, abandoned + "-wal", living, std::string("test.store.backup")})
        std::ofstream(folder.path() / name) << "x";

    {
        auto container = open();
        const auto& context = container->mainContext();
        // The old log must not be replayed into the new store.
        EXPECT_EQ(context->fetchCount<Note>(), 0u) << "a new store holds nothing of the old one";
        context->insert(std::make_shared<Note>("new"));
        EXPECT_NO_THROW(context->save());
    }
    expectSound(file);
    EXPECT_EQ(RawFile(file).text("SELECT group_concat(title) FROM Note"), "new");
    // Kept, named with the time.
    std::map<std::string, std::string> aside;
    // Leftovers are kept under names starting "test.store-wal.stale-" and "test.store-shm.stale-",
    // and their bytes must be exactly those left behind.
    for (const auto& name : folderNames(folder.path()))
        for (const auto& [suffix, bytes] : left)
            if (name.starts_with("test.store" + suffix + ".stale-"))
                aside[suffix] = fileBytes(folder.path() / name);
    EXPECT_EQ(aside, left);
    // Files named with the dead process are removed; the living process's file and the backup
    // stay.
    EXPECT_FALSE(fs::exists(folder.path() / abandoned));
    EXPECT_FALSE(fs::exists(folder.path() / (abandoned + "-wal")));
    EXPECT_TRUE(fs::exists(folder.path() / living));
    EXPECT_TRUE(fs::exists(folder.path() / "test.store.backup"));
}

// Each attempt is given less room than the one before.
TEST_F(StoreFaultTest, AStoreMadeOnAFullDiskFailsWholeAndTheNextStartWithRoomMakesASoundOne) {
    // Needs a small disk of its own; without one the test is skipped.
    if (!mounts.available()) GTEST_SKIP() << "no small disk can be mounted: " << mounts.reason();
    // A 256 KiB disk, so the filler can leave as little room as the loop asks.
    const fs::path disk = smallDisk(256 * 1024);
    const fs::path at = disk / "test.store";
    int failures = 0;
    // Room runs from 160 KiB down to 4 KiB in 4 KiB steps: 40 attempts. The last step reaches 0
    // and ends the loop.
    for (std::size_t room = 160 * 1024; room > 0; room -= 4096) {
        SCOPED_TRACE(room);
        // A fresh filler for each attempt, leaving exactly `room` bytes.
        fill(disk, room);
        // Empty when the store opened; with enough room early on, that is expected.
        const std::string message = refusal(at);
        if (!message.empty()) {
            ++failures;
            EXPECT_NE(message.find(at.string()), std::string::npos) << message;
            EXPECT_NE(message.find("the disk is full"), std::string::npos) << message;
            expectPlain(message);
            // A failed open may leave only the store's own three files and the filler.
            for (const auto& name : folderNames(disk))
                EXPECT_TRUE(name == "filler" || name == "test.store" || name == "test.store-wal" ||
                            name == "test.store-shm")
                    << "left behind: " << name;
        }
        // With the filler gone there is room again, and opening must succeed, whatever the failed
        // attempt left.
        fs::remove(disk / "filler");
        // With room again the store opens, whole, whatever the attempt before left.
        {
            auto container = open(at);
            container->mainContext()->insert(std::make_shared<Note>("kept"));
            ASSERT_NO_THROW(container->mainContext()->save());
        }
        expectSound(at);
        EXPECT_EQ(RawFile(at).text("SELECT count(*) FROM Note"), "1");
        // The disk is cleared so each attempt starts empty.
        for (const auto& name : folderNames(disk))
            fs::remove(disk / name);
    }
    // Of the 40 attempts, more than 5 must have hit the full disk, or the test proved little.
    EXPECT_GT(failures, 5) << "the disk was never full enough";
}

TEST_F(StoreFaultTest, ASaveOnAFullDiskFailsKeepsItsChangesAndSucceedsOnceThereIsRoom) {
    if (!mounts.available()) GTEST_SKIP() << "no small disk can be mounted: " << mounts.reason();
    // A 512 KiB disk, large enough for the first save of 100 short notes.
    const fs::path disk = smallDisk(512 * 1024);
    const fs::path at = disk / "test.store";
    auto container = open(at);
    const auto& context = container->mainContext();
    std::vector<std::shared_ptr<Note>> notes;
    for (int i = 0; i < 100; ++i) {
        notes.push_back(std::make_shared<Note>("note"));
        context->insert(notes.back());
    }
    context->save();
    // Only 4096 bytes are left, while the new titles below take 100 × 2000 = 200,000 bytes.
    fill(disk, 4096);
    for (auto& note : notes)
        note->setTitle(std::string(2000, 'x'));
    try {
        context->save();
        FAIL() << "saved onto a full disk";
    } catch (const store::StoreError& error) {
        // The message names the cause and the file, with no database statement in it.
        EXPECT_NE(error.description().find("the disk is full"), std::string::npos) << error.description();
        EXPECT_NE(error.description().find(at.string()), std::string::npos) << error.description();
        expectPlain(error.description());
    }
    // The failed save keeps every change, and the in-memory title is still the new one.
    EXPECT_TRUE(context->hasChanges());
    EXPECT_EQ(notes[0]->title().size(), 2000u);
    fs::remove(disk / "filler");
    // With the filler removed, the same pending changes save.
    EXPECT_NO_THROW(context->save());
    // Closed first, so the raw connection reads what the store wrote.
    container.reset();
    // Every note's 2000-byte title reached the file.
    EXPECT_EQ(RawFile(at).text("SELECT count(*) FROM Note WHERE length(title) = 2000"), "100");
    expectSound(at);
}

TEST_F(StoreFaultTest, AReadOnlyStoreFileOrFolderIsFoundWhenOpened) {
    // Making things read-only needs mounts, since root ignores permission bits; without them the
    // test is skipped.
    if (!mounts.available()) GTEST_SKIP() << "nothing can be made read-only for root: " << mounts.reason();
    const fs::path readOnlyFile = folder.path() / "file" / "test.store";
    const fs::path readOnlyFolder = folder.path() / "folder" / "test.store";
    const fs::path missingInReadOnlyFolder = folder.path() / "empty" / "test.store";
    for (const auto& at : {readOnlyFile, readOnlyFolder, missingInReadOnlyFolder})
        fs::create_directories(at.parent_path());
    // Stores are created first for the file and folder cases; the "empty" folder stays empty.
    open(readOnlyFile).reset();
    open(readOnlyFolder).reset();
    ASSERT_TRUE(mounts.makeReadOnly(readOnlyFile));
    ASSERT_TRUE(mounts.makeReadOnly(readOnlyFolder.parent_path()));
    ASSERT_TRUE(mounts.makeReadOnly(missingInReadOnlyFolder.parent_path()));

    // The read-only file must come out of the refused open unchanged.
    const auto before = fileBytes(readOnlyFile);
    std::string message = refusal(readOnlyFile);
    EXPECT_NE(message.find("The store file " + readOnlyFile.string() + " is read-only"), std::string::npos)
        << message;
    EXPECT_EQ(fileBytes(readOnlyFile), before);
    // When the folder is read-only, the message names the folder, whether the store exists or not.
    for (const auto& at : {readOnlyFolder, missingInReadOnlyFolder}) {
        message = refusal(at);
        EXPECT_NE(message.find("The folder " + at.parent_path().string() + " is read-only"),
                  std::string::npos)
            << message;
    }
}

TEST_F(StoreFaultTest, AStoreFileDeletedOrReplacedWhileOpenTakesNoMoreSaves) {
    // Each refused save must name the cause and keep the change pending.
    const auto expectRefusedSave = [](store::ModelContext& context) {
        try {
            context.save();
            ADD_FAILURE() << "saved to a file that is not there";
        } catch (const store::StoreError& error) {
            EXPECT_NE(error.description().find("deleted or replaced"), std::string::npos)
                << error.description();
        }
        EXPECT_TRUE(context.hasChanges()) << "the change stays to be saved";
    };
    // Deleted: the next start finds no store and makes a new one.
    {
        auto container = open();
        const auto& context = container->mainContext();
        context->insert(std::make_shared<Note>("saved"));
        context->save();
        // The file is removed while the container is open, so the next save has nowhere to go.
        fs::remove(file);
        context->insert(std::make_shared<Note>("after the deletion"));
        expectRefusedSave(*context);
    }
    // The next start finds no store and makes an empty, sound one.
    EXPECT_EQ(open()->mainContext()->fetchCount<Note>(), 0u);
    expectSound(file);

    // Replaced by another store: it gets nothing of this one, not even at the close.
    const fs::path other = folder.path() / "other.store";
    {
        // A separate store holding only "theirs", moved over the open file below.
        auto otherContainer = open(other);
        otherContainer->mainContext()->insert(std::make_shared<Note>("theirs"));
        otherContainer->mainContext()->save();
    }
    {
        auto container = open();
        const auto& context = container->mainContext();
        for (int i = 0; i < 50; ++i)
            context->insert(std::make_shared<Note>("mine"));
        context->save();
        // The file at the store's path is now another store.
        fs::rename(other, file);
        context->fetch<Note>().front()->setTitle("changed");
        expectRefusedSave(*context);
        // The refused save wrote nothing of "mine" into the replacement.
        EXPECT_EQ(RawFile(file).text("SELECT group_concat(title) FROM Note"), "theirs");
    }
    expectSound(file);
    // Closing the container also left the replacement untouched.
    EXPECT_EQ(RawFile(file).text("SELECT group_concat(title) FROM Note"), "theirs");
}

} // namespace
