/*
 * Gives the calling thread a private mount namespace and records each mount made in it, so the
 * destructor can detach them newest first.
 */
#include "PrivateMounts.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testing_support {

PrivateMounts::PrivateMounts() {
    // unshare moves only the calling thread. When it fails, reason_ is set and available() turns
    // false.
    if (::unshare(CLONE_NEWNS) != 0) {
        reason_ = std::string("no mount namespace of its own may be made here: ") + std::strerror(errno);
        return;
    }
    // Nothing mounted here reaches the rest of the machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        reason_ = std::string("mounts cannot be made private here: ") + std::strerror(errno);
}

PrivateMounts::~PrivateMounts() {
    // Reverse order, so a mount made over an earlier one goes first. MNT_DETACH detaches even a
    // busy mount.
    for (auto it = mounted_.rbegin(); it != mounted_.rend(); ++it)
        ::umount2(it->c_str(), MNT_DETACH);
}

bool PrivateMounts::mountSmallDisk(const std::filesystem::path& at, std::size_t bytes) {
    if (!available()) return false;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("quoril-test", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) return false;
    mounted_.push_back(at);
    return true;
}

bool PrivateMounts::makeReadOnly(const std::filesystem::path& path) {
    if (!available()) return false;
    // A bind mount does not apply read-only at once, hence the remount. It is recorded first, so
    // it is detached even if the remount fails.
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    mounted_.push_back(path);
    return ::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace testing_support
