// prefs-consumer: the preferences store through its one header, in a command-line program that
// links Prefs::Prefs alone. Sets a key in a suite of a temporary configuration folder, sees the
// change through an observation and a publisher, reads it back from the suite's file, and
// resets. Exits non-zero on the first thing that fails.
#include "Prefs/Prefs.h"

#include "foundation/UserDefaults.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "prefs-consumer: %s\n", what);
    return 1;
}

int run() {
    auto suite = foundation::UserDefaults::make("org.quoril.Consumer");
    if (!suite) return fail("no suite");
    const auto count = std::make_shared<Prefs::Key<int>>("count", 3, suite);
    if (Prefs::get(count) != 3) return fail("the key does not read its default");

    std::vector<int> observed;
    std::vector<int> published;
    const auto observation = Prefs::observe(
        count, {}, [&](const Prefs::KeyChange<int>& change) { observed.push_back(change.newValue()); });
    const auto subscription = Prefs::publisher(count).sink(
        [&](const Prefs::KeyChange<int>& change) { published.push_back(change.newValue()); });
    const auto updates = Prefs::updates(count, false);
    Prefs::set(count, 42);
    if (Prefs::get(count) != 42) return fail("the key does not read back what was set");
    if (observed != std::vector<int>{42} || published != std::vector<int>{42})
        return fail("the change was not seen once by the observation and the publisher");

    suite->synchronize();
    const auto reread = foundation::UserDefaults::make("org.quoril.Consumer");
    if (!reread || Prefs::get(*reread, count) != 42)
        return fail("the suite's file does not hold what was set");

    Prefs::reset(*suite); // no names: nothing goes
    if (Prefs::get(count) != 42) return fail("a reset without names removed something");
    Prefs::reset(count);
    if (Prefs::get(count) != 3) return fail("the reset key does not read its default again");
    return 0;
}

} // namespace

int main() {
    std::string configuration = std::filesystem::temp_directory_path() / "quoril-prefs-consumer-XXXXXX";
    if (!mkdtemp(configuration.data())) return fail("no temporary folder");
    setenv("XDG_CONFIG_HOME", configuration.c_str(), 1);
    const int result = run();
    std::filesystem::remove_all(configuration);
    return result;
}
