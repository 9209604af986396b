/*
 * Exercises foundation::Any only through its public calls: building it from values and text, the
 * is, get, type and has_value queries, copying and assignment, and equality. Each test builds Any
 * values, copies or compares them, and checks what the queries report. The tests share no state.
 */
#include "foundation/Any.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace foundation;

TEST(AnyTest, KeepsTheExactTypeItWasMadeFrom) {
    const Any i = 42;
    EXPECT_TRUE(i.is<int>());
    EXPECT_FALSE(i.is<long>());
    EXPECT_EQ(i.type(), std::type_index(typeid(int)));
    ASSERT_NE(i.get<int>(), nullptr);
    // Asking for const int& still finds the held int, so get is expected to ignore reference and
    // const when it matches types.
    EXPECT_EQ(*i.get<const int&>(), 42);
    EXPECT_EQ(i.get<unsigned>(), nullptr);

    const Any empty;
    EXPECT_FALSE(empty.has_value());
    // An empty Any reports void as its type, so type() has something to return when nothing is
    // held.
    EXPECT_EQ(empty.type(), std::type_index(typeid(void)));
    EXPECT_EQ(empty.get<int>(), nullptr);
}

TEST(AnyTest, TextIsAlwaysKeptAsAnOwnedString) {
    EXPECT_TRUE(Any("literal").is<std::string>());
    Any fromView;
    {
        std::string temporary = "from a view";
        // The view dies with `temporary` at the brace below, so the reads after it pass only if
        // Any copied the characters into its own std::string.
        fromView = Any(std::string_view(temporary));
    }
    ASSERT_TRUE(fromView.is<std::string>());
    EXPECT_EQ(*fromView.get<std::string>(), "from a view");
    // A null C string gives an empty Any, not an empty string.
    EXPECT_FALSE(Any(static_cast<const char*>(nullptr)).has_value());
}

TEST(AnyTest, EqualityNeedsTheSameTypeAndEqualValues) {
    EXPECT_EQ(Any(1), Any(1));
    EXPECT_NE(Any(1), Any(2));
    // int and long are different types, so 1 and 1L are unequal even though their values match.
    EXPECT_NE(Any(1), Any(1L));
    EXPECT_EQ(Any("a"), Any(std::string("a")));
    EXPECT_EQ(Any(std::vector<int>{1, 2}), Any(std::vector<int>{1, 2}));
    EXPECT_EQ(Any(), Any());
    EXPECT_NE(Any(), Any(0));
    EXPECT_NE(Any(0), Any());

    // Values are compared, not storage: a copy of NaN is as unequal as NaN itself.
    const Any nan = std::nan("");
    const Any copy = nan;
    EXPECT_NE(nan, copy);

    auto object = std::make_shared<int>(7);
    // shared_ptr's == compares pointers, so two owners of one int match, while a separate int that
    // also holds 7 does not.
    EXPECT_EQ(Any(object), Any(object));
    EXPECT_NE(Any(object), Any(std::make_shared<int>(7)));
}

TEST(AnyTest, SmallValuesHeldInPlaceBehaveAsBoxedOnes) {
    struct Pair {
        double a, b;
        bool operator==(const Pair&) const = default;
    };
    Any copy;
    {
        const Any original = Pair{1.5, 2.5};
        // The copy outlives `original`, so it must hold its own Pair.
        copy = original;
    }
    ASSERT_TRUE(copy.is<Pair>());
    EXPECT_EQ(copy.get<Pair>()->b, 2.5);
    EXPECT_EQ(copy, Any(Pair{1.5, 2.5}));
    EXPECT_NE(copy, Any(Pair{1.5, 3.5}));
    // A held-in-place value and a boxed one never match, nor do values of equal bytes.
    EXPECT_NE(Any(1), Any(std::string("1")));
    EXPECT_NE(Any(std::string("1")), Any(1));
    // 1u and 1 have the same bits but different types.
    EXPECT_NE(Any(1u), Any(1));
    EXPECT_FALSE(copy.is<std::string>());
    EXPECT_EQ(copy.get<std::vector<int>>(), nullptr);
}
