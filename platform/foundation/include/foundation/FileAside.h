#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Renames without ever replacing a file at `to`: 0, or the errno of the failure (EEXIST when
// `to` is taken). On a file system without the flag for it, a check comes before the rename,
// so the caller keeps its own writers away meanwhile.
int renameNoReplace(const std::string& from, const std::string& to);

// Moves a file that must not be used as it is out of the way, keeping it: to
// "<path>.<label>-<UTC time>", with a counter after the time when that name is taken. The name
// it now has; nothing, with `problem` set, when it could not be moved.
std::optional<std::string> moveAside(const std::string& path, std::string_view label, std::string& problem);

} // namespace foundation
