/*
 * Checks how typed preference keys read, write, register and remove values in user-defaults suites
 * made by the fixture's suite(). Keys are built as shared pointers by the key helper. The free
 * Prefs functions get, set, modify and reset act on a key either in the key's own suite or in a
 * suite passed in. Many checks read the suite directly with objectForKey, to tell what was
 * actually stored apart from what a key only reads back as its default. A key built with no suite
 * ends the process, so that case runs as a death test.
 */
#include "PrefsFixture.h"

#include "Prefs/Key.h"
#include "Prefs/Reset.h"
#include "Prefs/ValueAccess.h"

#include "foundation/Clock.h"
#include "foundation/Date.h"
#include "foundation/KeyValueObserving.h"
#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

using foundation::Date;
using foundation::PropertyList;
using prefs_testing::Window;

namespace {

using KeyTest = prefs_testing::PrefsTest;

// Forwards every argument to a Prefs::Key constructor. The tests use these forms: name, default
// and suite; name, suite, a bool and a getter; and name and suite alone for an optional value.
template <class Value, class... Args> std::shared_ptr<Prefs::Key<Value>> key(Args&&... args) {
    return std::make_shared<Prefs::Key<Value>>(std::forward<Args>(args)...);
}

// Counts key-value notifications per key path, so a test can check that each observed key was
// announced exactly once.
class Counter : public foundation::KeyValueObserver {
public:
    void observeValue(std::string_view keyPath, foundation::Object*, const foundation::KeyValueChange&,
                      void*) override {
        // keyPath is only a string_view, so it is copied into a std::string before it becomes a
        // map key.
        ++counts[std::string(keyPath)];
    }
    std::map<std::string, int> counts;
};

} // namespace

TEST_F(KeyTest, ReadsTheStoredValueOrTheDefault) {
    const auto defaults = suite();
    const auto count = key<int>("count", 3, defaults);
    EXPECT_EQ(Prefs::get(count), 3);
    Prefs::set(count, 7);
    EXPECT_EQ(Prefs::get(count), 7);
    // The write lands in the key's suite as a plain property list, so the suite itself holds 7,
    // not only the key.
    EXPECT_EQ(defaults->objectForKey("count"), PropertyList(7));

    // A stored object of the wrong kind reads as the default and stays as it is.
    defaults->setObject("seven", "count");
    EXPECT_EQ(Prefs::get(count), 3);
    EXPECT_EQ(defaults->objectForKey("count"), PropertyList("seven"));
    // A stored string that parses as a number reads as that number: "12" gives 12, while "seven"
    // gave the default 3.
    defaults->setObject("12", "count");
    EXPECT_EQ(Prefs::get(count), 12);

    // Reset removes the stored value, and objectForKey then falls back to the default of 3 that
    // the key registered when it was built.
    count->reset();
    EXPECT_EQ(defaults->objectForKey("count"), PropertyList(3)) << "the registered default shows again";
}

TEST_F(KeyTest, DefaultsAreRegisteredOnlyOnTheKeysOwnSuite) {
    const auto own = suite();
    const auto other = suite();
    // A suite with a different name, where the key never registered its default; reads from it
    // fall back to the key's own default, "Goals".
    const auto other2 = suite("com.example.other");
    const auto title = key<std::string>("title", "Goals", own);
    EXPECT_EQ(own->objectForKey("title"), PropertyList("Goals"));
    EXPECT_TRUE(other->objectForKey("title").isAbsent());

    // The suite-side access reads and writes the given suite, with the key's default.
    EXPECT_EQ(Prefs::get(*other2, title), "Goals");
    Prefs::set(*other2, title, "Elsewhere");
    EXPECT_EQ(Prefs::get(*other2, title), "Elsewhere");
    // A write through other2 leaves the key's own suite untouched.
    EXPECT_EQ(Prefs::get(title), "Goals");
    // modify on a given suite reads that suite's value, lets the closure change it, and writes it
    // back to the same suite: "Elsewhere" becomes "Elsewhere!".
    Prefs::modify(*other2, title, [](std::string& text) { text += "!"; });
    EXPECT_EQ(other2->objectForKey("title"), PropertyList("Elsewhere!"));
    EXPECT_EQ(own->objectForKey("title"), PropertyList("Goals"));
}

TEST_F(KeyTest, TheGetterFormIsEvaluatedOnEveryReadAndTheDesignatedFormOnce) {
    // The manual clock fixes Date::now() at 1000, so advancing it separates a default evaluated
    // once from one evaluated on every read.
    foundation::ScopedManualClock clock(Date(1000));
    const auto defaults = suite();
    const auto computed = key<Date>("computed", defaults, false, [] { return Date::now(); });
    const auto fixed = key<Date>("fixed", Date::now(), defaults);
    EXPECT_TRUE(defaults->objectForKey("computed").isAbsent()) << "the getter form registers nothing";
    // After 60 seconds the getter yields 1060, while the designated default keeps the 1000 it
    // captured at construction. After another 60 seconds the getter yields 1120 and the fixed key
    // still reads 1000.
    clock->advance(60);
    EXPECT_EQ(Prefs::get(computed), Date(1060));
    EXPECT_EQ(Prefs::get(fixed), Date(1000));
    EXPECT_EQ(fixed->defaultValue(), Date(1000));
    clock->advance(60);
    EXPECT_EQ(computed->defaultValue(), Date(1120));
    EXPECT_EQ(Prefs::get(fixed), Date(1000));
}

TEST_F(KeyTest, EmptyOptionalsAreNeverRegisteredAndWritingOneRemoves) {
    const auto defaults = suite();
    // No default is given, so nothing is registered and the suite's dictionary stays empty.
    const auto note = key<std::optional<std::string>>("note", defaults);
    EXPECT_TRUE(defaults->dictionaryRepresentation().empty());
    EXPECT_EQ(Prefs::get(note), std::nullopt);
    Prefs::set(note, "hello");
    EXPECT_EQ(Prefs::get(note), "hello");
    // Writing nullopt removes the stored entry instead of storing some null value.
    Prefs::set(note, std::nullopt);
    EXPECT_TRUE(defaults->objectForKey("note").isAbsent());

    // A non-empty optional default is registered like any other value, here 5. Writing nullopt
    // later removes the stored value and lets that default show.
    const auto withDefault = key<std::optional<int>>("limit", std::optional<int>(5), defaults);
    EXPECT_EQ(defaults->objectForKey("limit"), PropertyList(5));
    Prefs::set(withDefault, std::nullopt);
    EXPECT_EQ(Prefs::get(withDefault), 5) << "the registered default shows through";
}

TEST_F(KeyTest, AValueWithoutAStoredFormKeepsWhatIsStored) {
    const auto defaults = suite();
    const auto window = key<Window>("window", Window{"Goals", 400}, defaults);
    Prefs::set(window, Window{"Mine", 500});
    // Captures stdout to check that a write whose value cannot be encoded (a NaN in Window) prints
    // a report and keeps the earlier {"Mine", 500}.
    testing::internal::CaptureStdout();
    Prefs::set(window, Window{"Broken", std::nan("")});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(printed.empty()) << "the encoding error is the one report";
    EXPECT_EQ(Prefs::get(window), (Window{"Mine", 500}));

    // A default without a stored form is not registered, and the key still reads it.
    testing::internal::CaptureStdout();
    const auto broken = key<Window>("broken", Window{"NaN", std::nan("")}, defaults);
    // The report printed while building the broken key is captured only to keep it out of the test
    // output.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(defaults->objectForKey("broken").isAbsent());
    EXPECT_EQ(Prefs::get(broken).title, "NaN");
}

TEST_F(KeyTest, ModifyWritesBackOnlyWhenTheChangeCompletes) {
    const auto defaults = suite();
    const auto list = key<std::vector<std::string>>("list", std::vector<std::string>{}, defaults);
    Prefs::modify(list, [](std::vector<std::string>& items) { items.push_back("a"); });
    EXPECT_EQ(Prefs::get(list), std::vector<std::string>{"a"});
    // The closure clears the list and then throws. The exception propagates out of modify, and the
    // stored list stays {"a"}: nothing is written back unless the closure returns.
    EXPECT_THROW(Prefs::modify(list,
                               [](std::vector<std::string>& items) {
                                   items.clear();
                                   throw std::runtime_error("abandoned");
                               }),
                 std::runtime_error);
    EXPECT_EQ(Prefs::get(list), std::vector<std::string>{"a"});
}

TEST_F(KeyTest, KeysAreEqualByNameAndSuiteWhateverTheirValueTypes) {
    const auto a = suite();
    const auto b = suite();
    const auto flag = key<bool>("same", false, a);
    const auto text = key<std::string>("same", "", a);
    const auto elsewhere = key<bool>("same", false, b);
    const auto renamed = key<bool>("other", false, a);
    // Viewed as the type-erased _AnyKey, keys compare only by name and suite. A bool key and a
    // string key both named "same" in suite a are equal and hash alike, while the same name in
    // suite b, or another name in suite a, is not equal.
    EXPECT_EQ(static_cast<const Prefs::_AnyKey&>(*flag), *text);
    EXPECT_EQ(std::hash<Prefs::_AnyKey>{}(*flag), std::hash<Prefs::_AnyKey>{}(*text));
    EXPECT_FALSE(static_cast<const Prefs::_AnyKey&>(*flag) == *elsewhere);
    EXPECT_FALSE(static_cast<const Prefs::_AnyKey&>(*flag) == *renamed);
    // isDefaultValue compares the current value with the default "". It gives the same answer
    // through the typed key and through the _AnyKey base, and writing "" back makes the key
    // default again.
    EXPECT_TRUE(text->isDefaultValue());
    Prefs::set(text, "x");
    EXPECT_FALSE(text->isDefaultValue());
    EXPECT_FALSE(static_cast<const Prefs::_AnyKey&>(*text).isDefaultValue());
    Prefs::set(text, "");
    EXPECT_TRUE(static_cast<const Prefs::_AnyKey&>(*text).isDefaultValue());
}

TEST(KeyPathTest, ValidNamesAreASCIIWithoutDotsNorALeadingAt) {
    // The empty name counts as valid. An @ is allowed anywhere except first, a dot is never
    // allowed, and a name with bytes outside ASCII is rejected.
    EXPECT_TRUE(Prefs::isValidKeyPath(""));
    EXPECT_TRUE(Prefs::isValidKeyPath("burnOnQuit"));
    EXPECT_TRUE(Prefs::isValidKeyPath("a@b"));
    EXPECT_FALSE(Prefs::isValidKeyPath("@count"));
    EXPECT_FALSE(Prefs::isValidKeyPath("a.b"));
    EXPECT_FALSE(Prefs::isValidKeyPath("."));
    EXPECT_FALSE(Prefs::isValidKeyPath("caf\xc3\xa9"));
}

TEST_F(KeyTest, EveryResetFormRemovesFromTheRightSuite) {
    const auto a = suite("com.example.a");
    const auto b = suite("com.example.b");
    const auto one = key<int>("one", 0, a);
    const auto two = key<std::string>("two", "", b);
    // Writes both typed keys plus a plain "three" entry into both suites, restoring one known
    // state before each reset form.
    const auto store = [&] {
        Prefs::set(one, 1);
        Prefs::set(two, "2");
        a->setObject(3, "three");
        b->setObject(3, "three");
    };
    const auto stored = [](const auto& defaults, const char* name) {
        return !defaults->objectForKey(name).isAbsent();
    };

    store();
    // The variadic typed form removes each key from its own suite, so both read their defaults
    // afterwards.
    Prefs::reset(one, two);
    EXPECT_EQ(Prefs::get(one), 0);
    EXPECT_EQ(Prefs::get(two), "");

    store();
    // The type-erased vector form: afterwards, neither suite still holds the values written by
    // store.
    Prefs::reset(std::vector<std::shared_ptr<Prefs::_AnyKey>>{one, two});
    EXPECT_FALSE(a->objectForKey("one") == PropertyList(1));
    EXPECT_FALSE(b->objectForKey("two") == PropertyList("2"));

    // Typed keys given with a suite still leave their own suites.
    store();
    Prefs::reset(*a, one, two);
    EXPECT_EQ(Prefs::get(two), "");

    store();
    Prefs::reset(*a); // a suite and no names: nothing goes
    EXPECT_TRUE(stored(a, "three"));
    EXPECT_EQ(Prefs::get(one), 1);
    // Name forms remove plain names from the given suite only, accepting both char pointers and
    // std::string: "three" leaves a but stays in b.
    Prefs::reset(*a, "three", std::string("one"));
    EXPECT_FALSE(stored(a, "three"));
    EXPECT_TRUE(stored(b, "three"));
    // The vector-of-names form on b; removing "two" there resets the typed key two, whose suite is
    // b.
    Prefs::reset(*b, std::vector<std::string>{"three", "two"});
    EXPECT_FALSE(stored(b, "three"));
    EXPECT_EQ(Prefs::get(two), "");
}

TEST_F(KeyTest, RemoveAllRemovesEveryKeyOnceAndNotifiesEach) {
    const auto defaults = suite();
    // "registered" exists only as a registered default, while "a" and "b" are stored values.
    defaults->registerDefaults({{"registered", true}});
    defaults->setObject(1, "a");
    defaults->setObject("b", "b");
    const auto counter = std::make_shared<Counter>();
    for (const char* name : {"a", "b", "registered"})
        defaults->addObserver(*counter, name, foundation::KeyValueObservingOption::newValue, nullptr);

    // removeAll must notify each observed key exactly once, the registered one included. The
    // removal must also reach the suite itself, so a new suite object reads "b" as absent.
    Prefs::removeAll(*defaults);
    EXPECT_EQ(counter->counts, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"registered", 1}}));
    EXPECT_TRUE(defaults->objectForKey("a").isAbsent());
    EXPECT_TRUE(suite()->objectForKey("b").isAbsent()) << "removed from the suite, not only this object";
    // The observers are removed before counter is released at the end of the scope.
    for (const char* name : {"a", "b", "registered"})
        defaults->removeObserver(*counter, name);
}

TEST(KeyDeathTest, AKeyNeedsASuite) {
    // A null suite is a fatal error. EXPECT_DEATH runs the construction in a child process and
    // matches the printed message.
    EXPECT_DEATH(Prefs::Key<int>("k", 1, nullptr), "Fatal error: Prefs.Key: no suite");
}
