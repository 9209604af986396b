#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Mounts that only the calling thread, and the processes it starts, see: a small file system
// to fill, or a file or folder made read-only even for root. They go when this object goes,
// and with the process at the latest. Needs the privilege to make a mount namespace (root);
// without it available() is false and reason() says why, for the test to skip.
class PrivateMounts {
public:
    PrivateMounts();
    ~PrivateMounts();
    PrivateMounts(const PrivateMounts&) = delete;
    PrivateMounts& operator=(const PrivateMounts&) = delete;

    bool available() const { return reason_.empty(); }
    const std::string& reason() const { return reason_; }

    // A memory file system of `bytes` at the folder `at`, which must exist. False when refused.
    bool mountSmallDisk(const std::filesystem::path& at, std::size_t bytes);
    // `path` (a file or a folder) read-only from now on, for everybody root included.
    bool makeReadOnly(const std::filesystem::path& path);

private:
    std::string reason_;
    std::vector<std::filesystem::path> mounted_;
};

} // namespace testing_support
