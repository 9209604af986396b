/*
 * Tests a ModelContext over an in-memory container. They cover one object per row and stable
 * identifiers, and fetches that filter and sort the same before and after a save. They also check
 * `fetchAfterInserts`, which updates an earlier result in place for plain inserts, using
 * `contentsGeneration` to mark where the result was taken, and gives up on any other change.
 * Further cases cover deletes that cascade from a folder to its notes, relationships kept from the
 * note's side, observation notices from writes and fetches, and refusals. Each test gets a fresh
 * container, and autosave is off, so only explicit `save` calls write.
 */
#include "TestModels.h"

#include "store/StoreError.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace store_testing;
using store::FetchDescriptor;
using store::Predicate;

namespace {

// Each test gets a fresh container, so no models carry over between tests.
class ModelContextTest : public testing::Test {
protected:
    ModelContextTest()
        : container(testSchema(), inMemory())
        , context(container.mainContext()) {
        // With autosave off, the saved/unsaved states the tests compare are exactly those made by
        // their own `save` calls.
        context->setAutosaveEnabled(false);
    }

    // The folder is set before the insert, and inserting the note brings the folder along, as the
    // relationship test below shows. An absent rank is kept as absent, not 0.
    std::shared_ptr<Note> addNote(std::string title, std::optional<std::int64_t> rank = std::nullopt,
                                  double created = 0, std::shared_ptr<Folder> folder = nullptr) {
        auto note = std::make_shared<Note>(std::move(title), rank, created);
        note->setFolder(std::move(folder));
        context->insert(note);
        return note;
    }

    // Sorts by rank, then by creation time. An absent rank comes before rank 0: in the fetch test,
    // "no rank, late" is first even though it was created at 5.
    FetchDescriptor<Note> listOrder(std::optional<Predicate<Note>> predicate = std::nullopt) {
        return {predicate, {{"rank"}, {"created"}}};
    }

    // Declared before `context` so that it is built first; `context` is initialised from
    // `container.mainContext()`.
    store::ModelContainer container;
    std::shared_ptr<store::ModelContext> context;
};

// A row must map to one shared object across fetches, and an inserted model's identifier must
// already be permanent and survive the save unchanged.
TEST_F(ModelContextTest, OneObjectPerRowAndIdentifiersSurviveSaving) {
    auto note = addNote("a");
    const auto id = note->persistentModelID();
    EXPECT_FALSE(id.isTemporary());
    context->save();
    EXPECT_EQ(note->persistentModelID(), id);
    auto first = context->fetch<Note>();
    auto second = context->fetch<Note>();
    ASSERT_EQ(first.size(), 1u);
    // The same pointer from both fetches, so an edit through one result is seen in every other.
    EXPECT_EQ(first[0], note);
    EXPECT_EQ(second[0], note);

    // Models never inserted get temporary identifiers, each different from the others and from
    // every inserted model's.
    Note loose("loose");
    Note other("other");
    EXPECT_TRUE(loose.persistentModelID().isTemporary());
    EXPECT_NE(loose.persistentModelID(), other.persistentModelID());
    EXPECT_TRUE(note->hasPersistentModelID(id));
    EXPECT_TRUE(loose.hasPersistentModelID(loose.persistentModelID()));
    EXPECT_FALSE(loose.hasPersistentModelID(other.persistentModelID()));
    EXPECT_FALSE(loose.hasPersistentModelID(id));
}

// The same predicate and sort must give the same order whether the rows are in memory only or in
// the file.
TEST_F(ModelContextTest, FetchesFilterAndSortSavedAndUnsavedModelsAlike) {
    auto folder = std::make_shared<Folder>("f");
    context->insert(folder);
    addNote("no rank, late", std::nullopt, 5, folder);
    // Expected order, traced: absent rank first ("no rank, late"); rank 0 ordered by creation, 2
    // before 9; then rank 1. "loose" has no folder, so the predicate drops it.
    addNote("rank 1", 1, 1, folder);
    addNote("rank 0, late", 0, 9, folder);
    addNote("rank 0, early", 0, 2, folder);
    addNote("loose", 0, 0);

    // Matches on the folder's identifier, not on the folder object itself.
    const auto inFolder = Predicate<Note>::relationshipEquals("folder", folder->persistentModelID());
    const std::vector<std::string> expected{"no rank, late", "rank 0, early", "rank 0, late", "rank 1"};
    EXPECT_EQ(titles(context->fetch(listOrder(inFolder))), expected) << "unsaved";
    context->save();
    EXPECT_EQ(titles(context->fetch(listOrder(inFolder))), expected) << "saved";

    // Absent equals absent: no folder finds the notes without one.
    EXPECT_EQ(titles(context->fetch(listOrder(Predicate<Note>::relationshipEquals("folder", std::nullopt)))),
              std::vector<std::string>{"loose"});

    // Unsaved edits move models in and out of a saved result.
    context->fetch<Note>()[1]->setDone(true); // "rank 1"
    // Rank 0, created 1, so it sorts before "rank 1"; it is unsaved while "rank 1" is saved with
    // an unsaved edit, and both must be found.
    addNote("new done", 0, 1, folder)->setDone(true);
    // `&&` combines two predicates, so only done notes in the folder match, not "loose".
    const auto doneInFolder = Predicate<Note>::equals("done", true) && inFolder;
    EXPECT_EQ(titles(context->fetch(listOrder(doneInFolder))),
              (std::vector<std::string>{"new done", "rank 1"}));
    // The count must agree with the fetch both before and after saving.
    EXPECT_EQ(context->fetchCount(FetchDescriptor<Note>{doneInFolder}), 2u);
    context->save();
    EXPECT_EQ(context->fetchCount(FetchDescriptor<Note>{doneInFolder}), 2u);
    // Six notes: the five from the start plus "new done".
    EXPECT_EQ(context->fetchCount<Note>(), 6u);
}

// After a result is fetched, `fetchAfterInserts` must merge later inserts into it in the place a
// fresh fetch would give them. It must return nothing once a write, a delete or a save came
// between, and nothing when there were too many inserts.
TEST_F(ModelContextTest, AResultTakesInsertsInPlaceAsAFetchWouldAndAnyOtherChangeAsksForAFetch) {
    auto folder = std::make_shared<Folder>("f");
    context->insert(folder);
    // Ranks 0, 1, 2, 0, 1, 2 with creation times 0 to 5, so new notes fall into existing runs of
    // equal rank.
    for (int i = 0; i < 6; ++i)
        addNote("n" + std::to_string(i), i % 3, i, folder);
    const auto descriptor =
        listOrder(Predicate<Note>::relationshipEquals("folder", folder->persistentModelID()));
    auto result = context->fetch(descriptor);
    auto generation = context->contentsGeneration();
    // On success, checks that the merged result equals a fresh fetch, then adopts it and the
    // current generation, so the next call only sees later inserts.
    const auto follows = [&] {
        auto followed = context->fetchAfterInserts(descriptor, result, generation);
        if (!followed) return false;
        EXPECT_EQ(titles(*followed), titles(context->fetch(descriptor)));
        result = std::move(*followed);
        generation = context->contentsGeneration();
        return true;
    };

    // New notes in the middle, at the end, out of the folder and of another kind.
    addNote("middle", 1, 2.5, folder);
    // "last" (rank 9) goes to the end, and the two inserts that do not match the descriptor must
    // not stop the following.
    addNote("last", 9, 0, folder);
    addNote("loose", 0, 0);
    context->insert(std::make_shared<Folder>("other"));
    EXPECT_TRUE(follows());
    // Two notes with equal rank and creation time: the merged result must order them as a fresh
    // fetch does.
    addNote("tie a", 1, 7, folder);
    addNote("tie b", 1, 7, folder);
    EXPECT_TRUE(follows());
    // With no inserts since the last call, the result is returned unchanged.
    EXPECT_TRUE(follows()) << "nothing new";

    // A write, a delete or a save in between: fetched again.
    addNote("written", 0, 0, folder)->setRank(5);
    // `setRank` on a note is a write after the result, so the result must be fetched again.
    EXPECT_FALSE(follows());
    // A fresh fetch and generation restart the following before each of the next changes.
    result = context->fetch(descriptor);
    generation = context->contentsGeneration();
    // A delete in between also stops the following, even when an insert comes after it.
    context->deleteModel(result.front());
    addNote("after delete", 0, 0, folder);
    EXPECT_FALSE(follows());
    result = context->fetch(descriptor);
    generation = context->contentsGeneration();
    // A save in between stops the following as well.
    context->save();
    addNote("after save", 0, 0, folder);
    EXPECT_FALSE(follows());

    // A result read from the file, with nothing unsaved, takes inserts as well.
    context->save();
    // After the save nothing is unsaved, so the result comes from the file, and inserts are still
    // followed.
    result = context->fetch(descriptor);
    generation = context->contentsGeneration();
    addNote("after a clean fetch", 1, 3, folder);
    EXPECT_TRUE(follows());
    addNote("and again", 0, 1, folder);
    EXPECT_TRUE(follows());

    // More inserts than it keeps track of.
    result = context->fetch(descriptor);
    generation = context->contentsGeneration();
    // Forty inserts after the result exceed what is tracked, so a fresh fetch is asked for
    // instead.
    for (int i = 0; i < 40; ++i)
        addNote("many " + std::to_string(i), 2, i, folder);
    EXPECT_FALSE(follows());
}

// With no sort, fetches return models in insertion order ("c", "a", "b", not alphabetical), both
// unsaved and saved.
TEST_F(ModelContextTest, WithoutSortModelsComeInTheOrderTheyWereInserted) {
    for (const char* title : {"c", "a", "b"})
        addNote(title);
    EXPECT_EQ(titles(context->fetch<Note>()), (std::vector<std::string>{"c", "a", "b"}));
    context->save();
    EXPECT_EQ(titles(context->fetch<Note>()), (std::vector<std::string>{"c", "a", "b"}));
}

// An unknown property, a value of the wrong type for "done", an unknown sort key, and a
// relationship test on a plain property all throw StoreError.
TEST_F(ModelContextTest, UnknownNamesAndWrongValuesAreErrors) {
    addNote("a");
    EXPECT_THROW(context->fetch(FetchDescriptor<Note>{Predicate<Note>::equals("colour", true)}),
                 store::StoreError);
    EXPECT_THROW(context->fetch(FetchDescriptor<Note>{Predicate<Note>::equals("done", std::string("yes"))}),
                 store::StoreError);
    EXPECT_THROW(context->fetch(FetchDescriptor<Note>{std::nullopt, {{"nothing"}}}), store::StoreError);
    EXPECT_THROW(
        context->fetch(FetchDescriptor<Note>{Predicate<Note>::relationshipEquals("title", std::nullopt)}),
        store::StoreError);
    // The failed fetches left the one note untouched.
    EXPECT_EQ(context->fetchCount<Note>(), 1u);
}

// Deleting a folder takes its notes with it; deleting a note only removes it from its folder's
// list.
TEST_F(ModelContextTest, DeletingAFolderDeletesItsNotesAndDeletingANoteLeavesTheFolder) {
    auto kept = std::make_shared<Folder>("kept");
    auto gone = std::make_shared<Folder>("gone");
    context->insert(kept);
    context->insert(gone);
    auto a = addNote("a", 0, 0, kept);
    auto b = addNote("b", 0, 0, kept);
    addNote("c", 0, 0, gone);
    addNote("d", 0, 0, gone);
    context->save();

    context->deleteModel(a);
    // A second delete of the same model has no further effect.
    context->deleteModel(a); // again: nothing more
    // The folder's list loses "a" at once, before any save.
    EXPECT_EQ(titles(kept->notes()), std::vector<std::string>{"b"});
    // "c" and "d" go with "gone", so only "b" is left, before and after the save.
    context->deleteModel(gone);
    EXPECT_TRUE(gone->isDeleted());
    EXPECT_EQ(titles(context->fetch<Note>()), std::vector<std::string>{"b"});
    context->save();
    EXPECT_EQ(titles(context->fetch<Note>()), std::vector<std::string>{"b"});
    EXPECT_EQ(titles(context->fetch<Folder>()), std::vector<std::string>{"kept"});
}

// Setting a note's folder must keep both folders' lists right, however often the note moves.
TEST_F(ModelContextTest, NotesJoinAndLeaveTheirFolderThroughTheirOwnSide) {
    auto first = std::make_shared<Folder>("first");
    auto second = std::make_shared<Folder>("second");
    auto note = std::make_shared<Note>("n");
    note->setFolder(first);
    // Only the note is inserted, yet its folder comes into the same context.
    context->insert(note); // brings its folder along
    EXPECT_EQ(first->modelContext(), context);
    EXPECT_EQ(first->notes().size(), 1u);
    // After three moves, "first" must be empty and "second" must list the note once, not once per
    // move.
    note->setFolder(second);
    note->setFolder(first);
    note->setFolder(second);
    EXPECT_TRUE(first->notes().empty());
    ASSERT_EQ(second->notes().size(), 1u) << "moving back and forth leaves one entry";
    context->insert(second);
    context->save();
    // After the save, the folder's list still holds the same object as the note.
    EXPECT_EQ(second->notes()[0], note);
}

// Deleting a note must notify readers of its folder's notes exactly once, and the list must lose
// it.
TEST_F(ModelContextTest, ReadersOfAFoldersNotesHearOfADeletedNote) {
    auto folder = std::make_shared<Folder>("f");
    auto note = addNote("a", std::nullopt, 0, folder);
    addNote("b", std::nullopt, 0, folder);
    context->save();
    int changes = 0;
    // Reads `notes()` under tracking, so a later change to that list calls the second closure.
    reactive::withObservationTracking([&] { (void)folder->notes(); }, [&] { ++changes; });
    context->deleteModel(note);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(folder->notes().size(), 1u);
}

// Once a model is deleted, setters leave its values as they were and add nothing to save.
TEST_F(ModelContextTest, WritesToADeletedModelDoNothing) {
    auto note = addNote("before");
    context->save();
    context->deleteModel(note);
    note->setTitle("after");
    note->setDone(true);
    EXPECT_EQ(note->title(), "before");
    EXPECT_FALSE(note->done());
    context->save();
    EXPECT_FALSE(context->hasChanges());
}

// The predicate reaches both the saved "a" and the unsaved "c".
TEST_F(ModelContextTest, DeleteModelsDeletesEveryMatch) {
    addNote("a")->setDone(true);
    addNote("b");
    context->save();
    addNote("c")->setDone(true);
    context->deleteModels(Predicate<Note>::equals("done", true));
    EXPECT_EQ(titles(context->fetch<Note>()), std::vector<std::string>{"b"});
}

// A model that belongs to another container's context cannot be inserted; the refusal leaves this
// context with no changes.
TEST_F(ModelContextTest, AModelOfAnotherContextIsRefused) {
    store::ModelContainer other(testSchema(), inMemory());
    auto note = std::make_shared<Note>("n");
    other.mainContext()->insert(note);
    EXPECT_THROW(context->insert(note), store::StoreError);
    EXPECT_FALSE(context->hasChanges());
}

// Setting a property notifies even when the value is unchanged; setting another property does not.
// Fetch results are notified by an insert, a delete and a write to a fetched model.
TEST_F(ModelContextTest, EveryWriteNotifiesAndFetchesHearOfChanges) {
    auto note = addNote("a");
    int titleChanges = 0;
    reactive::withObservationTracking([&] { (void)note->title(); }, [&] { ++titleChanges; });
    note->setTitle("a"); // the same value
    EXPECT_EQ(titleChanges, 1);

    int doneChanges = 0;
    // Tracks the title again, so `setDone` must not count as a title change.
    reactive::withObservationTracking([&] { (void)note->title(); }, [&] { ++doneChanges; });
    note->setDone(true); // another property
    EXPECT_EQ(doneChanges, 0);

    int resultChanges = 0;
    // Each tracking counts at most one change here, so it is set up again before each new change;
    // three changes give 3.
    const auto track = [&] {
        reactive::withObservationTracking([&] { (void)context->fetch<Note>(); }, [&] { ++resultChanges; });
    };
    track();
    addNote("b");
    track();
    context->deleteModel(note);
    track();
    context->fetch<Note>()[0]->setRank(4);
    EXPECT_EQ(resultChanges, 3);
}

// With `allowsSave` false, `save` throws and `autosaveNow` returns false, and the inserted note
// stays as a pending change.
TEST_F(ModelContextTest, AContainerThatMayNotSaveKeepsItsChanges) {
    auto configuration = inMemory();
    configuration.allowsSave = false;
    store::ModelContainer readOnly(testSchema(), configuration);
    readOnly.mainContext()->insert(std::make_shared<Note>("n"));
    EXPECT_THROW(readOnly.mainContext()->save(), store::StoreError);
    EXPECT_TRUE(readOnly.mainContext()->hasChanges());
    EXPECT_FALSE(readOnly.mainContext()->autosaveNow());
    readOnly.mainContext()->setAutosaveEnabled(false);
}

} // namespace
