/*
 * Tests that a file-backed model store keeps what was saved across reopening, passes one
 * container's saved changes on to other containers open on the same file, and autosaves. They also
 * check that a writer killed mid-save loses no save it reported and leaves no damaged file, and
 * that files it cannot use are refused unchanged. Each test gets a fresh temporary folder and a
 * manual clock. Several containers opened on one path stand in for separate programs. `RawFile`
 * reads and writes the database file directly, bypassing the store, to check the stored rows or
 * plant damage.
 */
#include "RawFile.h"
#include "TestModels.h"

#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "store/StoreError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace store_testing;
using store::FetchDescriptor;
using store::Predicate;

namespace {

class StoreFileTest : public testing::Test {
protected:
    // Builds a new container on the same path at each call, so a test can hold several at once or
    // reopen after dropping one.
    std::unique_ptr<store::ModelContainer> open() {
        return std::make_unique<store::ModelContainer>(testSchema(), fileConfiguration(file));
    }

    // Holds the clock at a fixed date for the whole test, so nothing the store does depends on the
    // real time.
    foundation::ScopedManualClock clock{foundation::Date(1000)};
    testing_support::TemporaryFolder folder;
    // The store sits in a subfolder the fixture never creates, so the first open must make it.
    std::filesystem::path file = folder.path() / "nested" / "test.store";
};

TEST_F(StoreFileTest, SavedModelsAndRelationshipsComeBackAfterReopening) {
    {
        auto container = open();
        auto context = container->mainContext();
        auto f = std::make_shared<Folder>("folder");
        auto note = std::make_shared<Note>("note", 7, 3.5);
        note->setFolder(f);
        note->setDone(true);
        context->insert(note);
        context->insert(std::make_shared<Note>("loose"));
        context->save();
    }
    auto container = open();
    auto notes = container->mainContext()->fetch<Note>();
    // Notes come back in the order they were inserted, and a title-only note is still stored.
    ASSERT_EQ(titles(notes), (std::vector<std::string>{"note", "loose"}));
    EXPECT_EQ(notes[0]->rank(), 7);
    EXPECT_EQ(notes[0]->created(), 3.5);
    EXPECT_TRUE(notes[0]->done());
    ASSERT_TRUE(notes[0]->folder());
    EXPECT_EQ(notes[0]->folder()->title(), "folder");
    // The relationship is rebuilt in both directions: the folder's notes list holds the same
    // object the fetch returned.
    EXPECT_EQ(notes[0]->folder()->notes(), std::vector<std::shared_ptr<Note>>{notes[0]});
    EXPECT_EQ(notes[1]->folder(), nullptr);
    // A rank that was never set reads back as empty, not as zero.
    EXPECT_EQ(notes[1]->rank(), std::nullopt);
}

TEST_F(StoreFileTest, ASecondContainerDeletesAndTheFirstSeesIt) {
    auto first = open();
    auto f = std::make_shared<Folder>("f");
    first->mainContext()->insert(f);
    for (const char* title : {"a", "b", "c"}) {
        auto note = std::make_shared<Note>(title);
        note->setFolder(f);
        // Notes "a" and "c" are done and "b" is not, so the delete below removes two of three.
        note->setDone(title != std::string("b"));
        first->mainContext()->insert(note);
    }
    first->mainContext()->save();
    auto shown = first->mainContext()->fetch<Note>();

    int changes = 0, listChanges = 0;
    // Each tracking call registers a one-shot observer on what its first closure reads, so a count
    // of 1 means exactly one notification, however many rows went.
    reactive::withObservationTracking([&] { (void)first->mainContext()->fetch<Note>(); }, [&] { ++changes; });
    reactive::withObservationTracking([&] { (void)f->notes(); }, [&] { ++listChanges; });
    {
        auto second = open();
        // A separate container stands in for another program; its save must reach the first
        // container through the file.
        second->mainContext()->deleteModels(Predicate<Note>::equals("done", true));
        second->mainContext()->save();
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(listChanges, 1) << "the folder's notes changed";
    // `shown[0]` is "a", deleted elsewhere; `shown[1]` is "b", which was kept.
    EXPECT_TRUE(shown[0]->isDeleted());
    EXPECT_FALSE(shown[1]->isDeleted());
    EXPECT_EQ(titles(first->mainContext()->fetch<Note>()), std::vector<std::string>{"b"});
    EXPECT_EQ(titles(f->notes()), std::vector<std::string>{"b"});
    // Merging another container's deletes must not leave the first context with unsaved changes of
    // its own.
    EXPECT_FALSE(first->mainContext()->hasChanges());
}

TEST_F(StoreFileTest, UnsavedNotesOfAFolderDeletedElsewhereGoWithItAndTheRestStillSaves) {
    auto first = open();
    auto f = std::make_shared<Folder>("f");
    first->mainContext()->insert(f);
    first->mainContext()->save();
    // Inserted but not saved when the folder is deleted elsewhere, so only the merge can remove
    // it.
    auto inFolder = std::make_shared<Note>("in the folder");
    inFolder->setFolder(f);
    first->mainContext()->insert(inFolder);
    first->mainContext()->insert(std::make_shared<Note>("loose"));
    {
        auto second = open();
        for (const auto& folder : second->mainContext()->fetch<Folder>())
            second->mainContext()->deleteModel(folder);
        second->mainContext()->save();
    }
    EXPECT_TRUE(f->isDeleted());
    EXPECT_TRUE(inFolder->isDeleted());
    // The note in the folder left with the folder, so this save writes only "loose".
    EXPECT_NO_THROW(first->mainContext()->save()) << "no row may refer to the folder that is gone";
    first.reset();
    EXPECT_EQ(titles(open()->mainContext()->fetch<Note>()), std::vector<std::string>{"loose"});
}

TEST_F(StoreFileTest, AnObserverThatThrowsDoesNotTurnASaveIntoAFailure) {
    // Every didSave notification now throws, including the ones from the autosave and from the
    // container's teardown below.
    const auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        store::ModelContext::didSave,
        [](const foundation::Notification&) { throw std::runtime_error("observer"); });
    {
        auto container = open();
        const auto& context = container->mainContext();
        context->insert(std::make_shared<Note>("saved"));
        // The throwing observer must not surface from save, nor leave the changes marked unsaved.
        EXPECT_NO_THROW(context->save());
        EXPECT_FALSE(context->hasChanges());
        context->insert(std::make_shared<Note>("autosaved"));
        EXPECT_TRUE(context->autosaveNow());
        context->insert(std::make_shared<Note>("saved on the way out")); // by the destructor
    }
    foundation::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(titles(open()->mainContext()->fetch<Note>()),
              (std::vector<std::string>{"saved", "autosaved", "saved on the way out"}));
}

TEST_F(StoreFileTest, AnotherContainersEditsReplaceSavedValuesButNotUnsavedOnes) {
    auto first = open();
    auto edited = std::make_shared<Note>("edited");
    auto untouched = std::make_shared<Note>("untouched");
    first->mainContext()->insert(edited);
    first->mainContext()->insert(untouched);
    first->mainContext()->save();
    // An edit made after the save and never saved, so the merge below must not overwrite it.
    edited->setTitle("mine");

    int titleChanges = 0;
    // Fires once when the title of `untouched` changes, which must come only from the other
    // container's save.
    reactive::withObservationTracking([&] { (void)untouched->title(); }, [&] { ++titleChanges; });
    auto second = open();
    for (const auto& note : second->mainContext()->fetch<Note>())
        note->setTitle("theirs " + note->title());
    auto late = std::make_shared<Note>("late");
    // The folder is never inserted on its own; it reaches the file through the note's
    // relationship.
    late->setFolder(std::make_shared<Folder>("new folder"));
    second->mainContext()->insert(late);
    second->mainContext()->save();

    // Unsaved local edits win over saved values from elsewhere, while untouched models take the
    // other container's values.
    EXPECT_EQ(edited->title(), "mine");
    EXPECT_EQ(untouched->title(), "theirs untouched");
    EXPECT_EQ(titleChanges, 1);
    EXPECT_EQ(titles(first->mainContext()->fetch<Note>()),
              (std::vector<std::string>{"mine", "theirs untouched", "late"}));
    ASSERT_TRUE(first->mainContext()->fetch<Note>()[2]->folder());
    EXPECT_EQ(first->mainContext()->fetch<Note>()[2]->folder()->title(), "new folder");
}

TEST_F(StoreFileTest, SavesToACopyOfTheFileLeaveTheOriginalsModelsAlone) {
    auto original = open();
    auto note = std::make_shared<Note>("n");
    original->mainContext()->insert(note);
    original->mainContext()->save();
    const auto copy = folder.path() / "copy.store";
    original.reset(); // folds the log into the file before copying
    std::filesystem::copy_file(file, copy);
    original = open();
    // Refetched so `note` belongs to the reopened container rather than the dropped one.
    note = original->mainContext()->fetch<Note>().front();

    store::ModelContainer copied(testSchema(), fileConfiguration(copy));
    copied.mainContext()->fetch<Note>().front()->setTitle("changed in the copy");
    // Renames the only note in the copy and then deletes it by its new title, so the delete
    // depends on the unsaved rename.
    copied.mainContext()->deleteModels(Predicate<Note>::equals("title", std::string("changed in the copy")));
    copied.mainContext()->save();
    // The copy holds records that match the original's, but its saves must not reach the
    // original's models or file.
    EXPECT_FALSE(note->isDeleted());
    EXPECT_EQ(original->mainContext()->fetchCount<Note>(), 1u);
}

TEST_F(StoreFileTest, AutosaveSavesTheChangesOfATurnTogetherWhenItEnds) {
    int saves = 0;
    const auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        store::ModelContext::didSave, [&](const foundation::Notification&) { ++saves; });
    {
        auto container = open();
        auto context = container->mainContext();
        auto note = std::make_shared<Note>("draft");
        context->insert(note);
        // Two changes in one turn, which must make one save and not two.
        note->setTitle("typed");
        EXPECT_TRUE(context->hasChanges()) << "saved once the work of the turn is done";
        // Running what is due on the main run loop ends the turn, which triggers the autosave.
        foundation::RunLoop::main().runDue();
        EXPECT_FALSE(context->hasChanges());
        EXPECT_EQ(saves, 1) << "one save for the turn";
        // Read straight from the file, not through the store, so the save is known to be written.
        EXPECT_EQ(RawFile(file).text("SELECT title FROM Note"), "typed") << "in the file, no time later";

        note->setRank(3);
        EXPECT_TRUE(context->autosaveNow()); // the quit hook
        EXPECT_FALSE(context->hasChanges());
        // Reaches the file only through the container's teardown, as the reopened fetch below
        // checks.
        note->setDone(true); // left for the context to save as it goes
    }
    foundation::NotificationCenter::defaultCenter().removeObserver(token);
    auto notes = open()->mainContext()->fetch<Note>();
    ASSERT_EQ(titles(notes), std::vector<std::string>{"typed"});
    EXPECT_EQ(notes[0]->rank(), 3);
    EXPECT_TRUE(notes[0]->done());
}

TEST_F(StoreFileTest, AWriterKilledAtRandomLosesNoSaveItReportedAndTearsNone) {
    open().reset(); // the schema exists before the first child starts
    // Each child saves batches of these sizes, reporting each save on a pipe, until it is killed
    // after a random number of reports: mostly in the middle of its next save.
    const auto batchSize = [](int run, int batch) { return std::size_t(1 + (run * 7 + batch * 3) % 11); };
    // A fixed seed makes the kill points repeat from one run of the test to the next.
    std::mt19937 random(58);
    std::size_t stored = 0;
    // Runs share the file, so each run adds its notes on top of what earlier runs left.
    for (int run = 0; run < 200; ++run) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // Child process: it writes until killed and reports on the pipe after each save returns.
        if (child == 0) {
            // The child only writes, so its copy of the read end is closed.
            close(pipeFds[0]);
            try {
                auto container = open();
                auto context = container->mainContext();
                // With autosave off, only the explicit saves write, so each report matches exactly
                // one batch.
                context->setAutosaveEnabled(false);
                for (int batch = 0;; ++batch) {
                    // Titles grow 13 characters per note (40, 53, 66, …) and every note's rank is
                    // the run number.
                    for (std::size_t i = 0; i < batchSize(run, batch); ++i)
                        context->insert(std::make_shared<Note>(std::string(40 + i * 13, 'n'), run));
                    context->save();
                    const char saved = 's';
                    (void)!write(pipeFds[1], &saved, 1);
                }
            } catch (...) {
            }
            // Reached only if the loop throws. `_exit` skips the test framework's teardown in the
            // child, and a child that exits on its own fails the signal check below.
            _exit(1);
        }
        // Closing the parent's write end lets reads see end-of-file once the child is dead.
        close(pipeFds[1]);
        // Waits for 0 to 5 reports, so some kills land before the first save and most during a
        // later one.
        const int wanted = std::uniform_int_distribution<int>(0, 5)(random);
        int reports = 0;
        for (char report = 0; reports < wanted && read(pipeFds[0], &report, 1) == 1;)
            ++reports;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << " ended on its own";
        // Every save it reported before it died, also those after the ones waited for.
        for (char report = 0; read(pipeFds[0], &report, 1) == 1;)
            ++reports;
        close(pipeFds[0]);

        // Run 1 with 2 reports and 10 earlier notes expects 10+8+11=29 notes, or 29+3=32 if the
        // next save committed before its report was written.
        std::size_t reported = stored;
        for (int batch = 0; batch < reports; ++batch)
            reported += batchSize(run, batch);
        RawFile raw(file);
        const std::size_t count = std::stoul(raw.text("SELECT count(*) FROM Note"));
        // Any other count means a reported save was lost or a save was only partly stored.
        ASSERT_TRUE(count == reported || count == reported + batchSize(run, reports))
            << "run " << run << ": " << count << " notes stored, " << reported << " reported";
        ASSERT_EQ(raw.text("PRAGMA integrity_check"), "ok") << "run " << run;
        // Carries the actual count forward, because the in-flight batch may or may not have been
        // stored.
        stored = count;
    }
}

TEST_F(StoreFileTest, TheDefaultLocationIsUnderTheDataFolderWhichIsCreated) {
    const auto data = folder.path() / "data";
    // Points the data home into the temporary folder for the length of this test only.
    testing_support::ScopedEnvironment xdg("XDG_DATA_HOME", data.c_str());
    const auto url = store::ModelConfiguration::defaultURL();
    // The store file sits one folder below the data home.
    EXPECT_EQ(url.parent_path().parent_path(), data);
    EXPECT_EQ(url.filename(), "default.store");
    // A container built from only a schema uses the default location and must create the missing
    // folders.
    store::ModelContainer container(testSchema());
    EXPECT_TRUE(std::filesystem::exists(url));
    EXPECT_EQ(RawFile(url).text("PRAGMA journal_mode"), "wal");
}

// Four threads create the store at once on a path that does not exist yet.
TEST_F(StoreFileTest, ANewStoreIsMadeWholeInPlaceAndTwoMakingItAtOnceShareOne) {
    std::vector<std::unique_ptr<store::ModelContainer>> opened(4);
    {
        std::vector<std::thread> makers;
        for (auto& container : opened)
            makers.emplace_back([&] { container = open(); });
        for (auto& maker : makers)
            maker.join();
    }
    opened[0]->mainContext()->insert(std::make_shared<Folder>("Kept"));
    opened[0]->mainContext()->save();
    for (auto& container : opened)
        EXPECT_EQ(container->mainContext()->fetchCount<Folder>(), 1u) << "every one opened the same file";
    // Closing every container must leave no side files behind, as the directory listing checks.
    opened.clear();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"test.store"}) << "nothing left beside it";
    EXPECT_EQ(RawFile(file).text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(RawFile(file).text("PRAGMA integrity_check"), "ok");
}

TEST_F(StoreFileTest, ANewerFileIsRefusedAndLeftAsItWas) {
    // Creates the store. The container dies at the end of the statement, and autosave is off so it
    // writes nothing more on the way out.
    open()->mainContext()->setAutosaveEnabled(false);
    // Marks the file as written by a newer schema version than the store knows.
    RawFile(file).execute("PRAGMA user_version = 2");
    const std::string before = fileBytes(file);
    try {
        open();
        FAIL() << "opened a newer file";
    } catch (const store::StoreError& error) {
        EXPECT_NE(error.description().find("version 2"), std::string::npos) << error.description();
    }
    // Byte for byte the same: the refused open wrote nothing, not even to the header.
    EXPECT_EQ(fileBytes(file), before);
}

// Three things the store must refuse: a text file, a database with a foreign `Note` table, and a
// directory at the store's path.
TEST_F(StoreFileTest, FilesThatAreNoStoreOfOursAreRefusedUntouched) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "not a database at all, just some text that is long enough";
    const std::string garbage = fileBytes(file);
    EXPECT_THROW(open(), store::StoreError);
    EXPECT_EQ(fileBytes(file), garbage);

    std::filesystem::remove(file);
    RawFile(file).execute("CREATE TABLE Note (x)");
    EXPECT_THROW(open(), store::StoreError);
    // The foreign database still has only its own table; the store added nothing to it.
    EXPECT_EQ(RawFile(file).text("SELECT count(*) FROM sqlite_master"), "1");

    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    EXPECT_THROW(open(), store::StoreError);
}

TEST_F(StoreFileTest, AFileMissingAColumnIsAnErrorAndNothingIsDropped) {
    open();
    // Drops a column the schema needs from a store that is otherwise valid.
    RawFile(file).execute("ALTER TABLE Note DROP COLUMN rank");
    try {
        open();
        FAIL() << "opened a file without Note.rank";
    } catch (const store::StoreError& error) {
        // The error names the table and the missing column.
        EXPECT_NE(error.description().find("Note.rank"), std::string::npos) << error.description();
    }
}

TEST_F(StoreFileTest, TablesSharingAKeyAreReportedAsDamageNotMistakenForEachOther) {
    {
        auto container = open();
        auto folder = std::make_shared<Folder>("Inbox");
        auto note = std::make_shared<Note>("Milk");
        note->setFolder(folder);
        container->mainContext()->insert(note);
        container->mainContext()->save();
    }
    // Gives the note the folder's primary key, so a lookup by key alone would confuse the two
    // rows.
    RawFile(file).execute("UPDATE Note SET pk = (SELECT pk FROM Folder)");
    auto container = open();
    const auto& context = container->mainContext();
    const auto folders = context->fetch(FetchDescriptor<Folder>{});
    ASSERT_EQ(folders.size(), 1u);
    // Fetching notes and following the relationship both report the damage, but the folder's own
    // values stay readable.
    EXPECT_THROW(context->fetch(FetchDescriptor<Note>{}), store::StoreError);
    EXPECT_THROW(folders.front()->notes(), store::StoreError);
    EXPECT_EQ(folders.front()->title(), "Inbox");
}

TEST_F(StoreFileTest, ARepeatedFetchSeesWhatWasWrittenSinceHereAndByAnotherProgram) {
    auto container = open();
    const auto& context = container->mainContext();
    context->setAutosaveEnabled(false);
    for (std::int64_t rank : {1, 2, 3}) context->insert(std::make_shared<Note>("n" + std::to_string(rank), rank));
    context->save();
    // No predicate, sorted by rank ascending.
    const FetchDescriptor<Note> byRank{std::nullopt, {{"rank"}}};
    EXPECT_EQ(titles(context->fetch(byRank)), (std::vector<std::string>{"n1", "n2", "n3"}));

    // n1 goes to rank 9, so the order becomes n2, n3, n1.
    context->fetch(byRank)[0]->setRank(9);
    context->save();
    EXPECT_EQ(titles(context->fetch(byRank)), (std::vector<std::string>{"n2", "n3", "n1"})) << "saved here";

    // Written outside the store: n3 to rank 0, so a fresh fetch must put it first.
    RawFile(file).execute("UPDATE Note SET rank = 0 WHERE title = 'n3'");
    EXPECT_EQ(titles(context->fetch(byRank)), (std::vector<std::string>{"n3", "n2", "n1"})) << "written elsewhere";
    RawFile(file).execute("DELETE FROM Note WHERE title = 'n2'");
    // A row deleted outside the store disappears from the next fetch.
    EXPECT_EQ(titles(context->fetch(byRank)), (std::vector<std::string>{"n3", "n1"}));
}

} // namespace
