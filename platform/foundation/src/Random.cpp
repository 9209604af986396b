/*
 * Builds the message for a random range with no finite width and passes it to fatal.
 */
#include "foundation/Random.h"

#include <fmt/format.h>

namespace foundation::detail {

void rangeWithoutFiniteWidth(std::string_view function, double lo, double hi) {
    fatal(fmt::format("{}: the range [{}, {}] has no finite width", function, lo, hi));
}

} // namespace foundation::detail
