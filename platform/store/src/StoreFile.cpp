#include "Store.h"

#include "foundation/FileAside.h"
#include "store/StoreError.h"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store::detail {

namespace {

namespace fs = std::filesystem;

const char* const companionSuffixes[] = {"-wal", "-shm", "-journal"};

// Holds the folder's advisory lock: our processes (and threads) look at a missing store, move
// old logs aside and make the new file one at a time. None where the folder cannot be locked.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// 0, or the errno of the open or the sync.
int syncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

void removeWithCompanions(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    for (const char* suffix : companionSuffixes)
        fs::remove(path + suffix, ignored);
}

bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool holdsData(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

enum class Look { missing, empty, ours };

// What lies at `file`, read without changing a byte or adding a file beside it. Throws for
// anything this program may not open as its store.
Look lookAt(const fs::path& file, int currentVersion) {
    struct stat info;
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) return Look::missing;
        throw StoreError(fmt::format("Could not look at the store file {}: {}", file.string(),
                                     describeSystemError(errno)));
    }
    if (S_ISLNK(info.st_mode) && ::stat(file.c_str(), &info) != 0) {
        if (errno == ENOENT)
            throw StoreError(fmt::format("The store file {} is a dangling link", file.string()));
        throw StoreError(
            fmt::format("Could not follow the link {}: {}", file.string(), describeSystemError(errno)));
    }
    if (S_ISDIR(info.st_mode))
        throw StoreError(fmt::format("{} is a folder, not a store file", file.string()));
    if (!S_ISREG(info.st_mode)) throw StoreError(fmt::format("{} is no regular file", file.string()));

    std::int64_t version = 0;
    std::set<std::string> tables;
    try {
        Database look(file.string(), Database::Open::look);
        version = look.integerResult("PRAGMA user_version");
        Statement names(look, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (names.step())
            tables.insert(names.text(0));
    } catch (const DatabaseError& error) {
        if ((error.code & 0xff) == SQLITE_NOTADB)
            throw StoreError(fmt::format("The file at {} is no store of this program", file.string()));
        throw StoreError(fmt::format("Could not read the store file {}: {}", file.string(), error.cause));
    }
    if (version > currentVersion)
        throw StoreError(fmt::format("The store at {} has format version {}; this program knows up to {}",
                                     file.string(), version, currentVersion));
    if (version == currentVersion && tables.count(Store::metadataTableName)) return Look::ours;
    // An empty file whose log holds data is another program's, its tables still in the log.
    if (version == 0 && tables.empty() && !holdsData(file.string() + "-wal") &&
        !holdsData(file.string() + "-journal"))
        return Look::empty;
    throw StoreError(fmt::format("The file at {} is no store of this program", file.string()));
}

// A log or index left beside a store file that is gone belongs to that file: replayed onto a
// new one it would write the old pages into it. Kept, under a name with the time.
void moveStaleLogsAside(const fs::path& file) {
    for (const char* suffix : companionSuffixes) {
        const std::string companion = file.string() + suffix;
        if (!exists(companion)) continue;
        std::string problem;
        if (!foundation::moveAside(companion, "stale", problem))
            throw StoreError(fmt::format("Could not make a new store at {}: an old log lies beside it and {}",
                                         file.string(), problem));
    }
}

// What a process killed while it made a store left beside it: files named after the store,
// the process and a count, ending in ".new" (with the log's suffixes after it).
void removeAbandonedAsides(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".";
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        // <pid>-<count>.new
        const auto digitsFrom = [&](std::size_t at) {
            while (at < name.size() && name[at] >= '0' && name[at] <= '9')
                ++at;
            return at;
        };
        const std::size_t pidEnd = digitsFrom(prefix.size());
        if (pidEnd == prefix.size() || pidEnd - prefix.size() > 9 || pidEnd >= name.size() ||
            name[pidEnd] != '-')
            continue;
        const std::size_t countEnd = digitsFrom(pidEnd + 1);
        if (countEnd == pidEnd + 1 || name.compare(countEnd, 4, ".new") != 0) continue;
        const std::string rest = name.substr(countEnd + 4);
        if (!rest.empty() && rest != "-wal" && rest != "-shm" && rest != "-journal") continue;
        const auto maker = pid_t(std::stol(name.substr(prefix.size(), pidEnd - prefix.size())));
        if (::kill(maker, 0) != 0 && errno == ESRCH) fs::remove(entry.path(), error);
    }
}

// Writing a store needs the file and, for its log, the folder.
void checkWritable(const fs::path& file, const fs::path& folder) {
    if (::access(folder.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES))
        throw StoreError(
            fmt::format("The folder {} is read-only: the store in it cannot be written", folder.string()));
    if (::access(file.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES))
        throw StoreError(fmt::format("The store file {} is read-only", file.string()));
}

} // namespace

void Store::openFile(const fs::path& file, int currentVersion) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw StoreError(fmt::format("Could not create the folder {}: {}", folder.string(),
                                     describeSystemError(error.value())));
    {
        FolderLock lock(folder);
        if (lookAt(file, currentVersion) == Look::missing) {
            checkWritable(file, folder);
            removeAbandonedAsides(file);
            moveStaleLogsAside(file);
            // One made meanwhile without the lock is looked at like any other.
            if (!createAside(file, currentVersion)) lookAt(file, currentVersion);
        }
    }
    checkWritable(file, folder);
    database_ = std::make_unique<Database>(file.string(), Database::Open::existing);
    path_ = file.string();
    if (const auto canonical = fs::weakly_canonical(file, error); !error) path_ = canonical.string();
    if (database_->isReadOnly()) throw StoreError(fmt::format("The store file {} is read-only", path_));
}

// Switching a new file to the write-ahead log in place writes it through a rollback journal,
// syncing each step (eight syncs before the first window). Made aside without syncs, synced
// once and linked into place, a crash leaves either no store or a whole empty one, and another
// process making the same store at the same time keeps its own: the link never replaces a file.
// Each step is checked: on a full disk a half-made file would otherwise be linked into place.
bool Store::createAside(const fs::path& file, int currentVersion) {
    static std::atomic<unsigned> made{0};
    const std::string aside = fmt::format("{}.{}-{}.new", file.string(), ::getpid(), made++);
    const auto fail = [&](const std::string& cause) {
        database_.reset();
        removeWithCompanions(aside);
        throw StoreError(fmt::format("Could not make a new store at {}: {}", file.string(), cause));
    };
    removeWithCompanions(aside);
    std::int64_t size = 0;
    try {
        database_ = std::make_unique<Database>(aside, Database::Open::create);
        database_->execute("PRAGMA synchronous = OFF");
        {
            Statement mode(*database_, "PRAGMA journal_mode = WAL");
            if (!mode.step() || mode.text(0) != "wal")
                throw DatabaseError("no write-ahead log", "the folder takes no write-ahead log");
        }
        {
            Transaction transaction(*database_);
            createTables();
            database_->execute(fmt::format("PRAGMA user_version = {}", currentVersion));
            transaction.commit();
        }
        // The log into the file, all of it, before the file is looked at as made.
        database_->checkpoint();
        size = database_->integerResult("PRAGMA page_count") * database_->integerResult("PRAGMA page_size");
        database_->close();
        database_.reset();
    } catch (const DatabaseError& error) {
        fail(error.cause);
    }
    struct stat info;
    if (::stat(aside.c_str(), &info) != 0) fail(describeSystemError(errno));
    if (info.st_size < size) fail("the file was not written whole");
    if (const int error = syncPath(aside, O_RDONLY)) fail(describeSystemError(error));

    bool placed = ::link(aside.c_str(), file.c_str()) == 0;
    int error = placed ? 0 : errno;
    // A file system without hard links: renamed instead, never over a file.
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK) {
        error = foundation::renameNoReplace(aside, file.string());
        placed = error == 0;
    }
    if (!placed && error != EEXIST) fail(describeSystemError(error));
    removeWithCompanions(aside);
    if (!placed) return false;
    if (const int syncError =
            syncPath(file.parent_path().empty() ? "." : file.parent_path(), O_RDONLY | O_DIRECTORY)) {
        // Nobody has opened it yet: the folder lock is still held.
        std::error_code ignored;
        fs::remove(file, ignored);
        fail(describeSystemError(syncError));
    }
    return true;
}

} // namespace store::detail
