/*
 * Moves a file out of the way under a new name made from its path, a label and a UTC time stamp,
 * and never overwrites an existing file. renameNoReplace asks the kernel for a rename that refuses
 * to replace. Where the flag is not supported, it checks for the target and then renames.
 * moveAside tries numbered variants of the name until one is free.
 */
#include "foundation/FileAside.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace foundation {

namespace {

std::string utcTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // The compact form has no separators, so the stamp can go straight into a file name.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace

int renameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL or ENOSYS means the kernel or filesystem lacks RENAME_NOREPLACE; any other error is
    // final.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat info;
    // lstat, so a dangling symlink at the target counts as taken.
    if (lstat(to.c_str(), &info) == 0) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::optional<std::string> moveAside(const std::string& path, std::string_view label, std::string& problem) {
    const std::string base = fmt::format("{}.{}-{}", path, label, utcTimeStamp());
    for (int counter = 0; counter < 1000; ++counter) {
        // The first try uses the base name; later tries append -1, -2 and so on, up to -999.
        std::string target = counter == 0 ? base : fmt::format("{}-{}", base, counter);
        const int error = renameNoReplace(path, target);
        if (error == 0) return target;
        if (error != EEXIST) {
            problem = fmt::format("cannot move {} aside: {}", path, std::strerror(error));
            return std::nullopt;
        }
    }
    problem = fmt::format("cannot move {} aside: too many copies of it", path);
    return std::nullopt;
}

} // namespace foundation
