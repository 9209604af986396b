/*
 * Wraps SQLite for the store. Database opens a connection in one of three modes, applies the
 * store's settings, and turns each failure into a DatabaseError whose cause cause() and
 * describeSystemError() put in plain words. Statement holds one prepared statement and reports
 * failures through its Database. Database::cached keeps one Statement per SQL text for the
 * connection's life and resets it on each reuse. Transaction starts a write transaction that its
 * destructor rolls back unless commit() succeeded first.
 */
#include "Database.h"

#include "store/StoreError.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace store::detail {

namespace {

// How long SQLite retries a locked file before a call fails with SQLITE_BUSY, which cause()
// reports as another program keeping it busy.
constexpr int busyTimeoutMilliseconds = 5000;

// A path as the file name of an SQLite URI: every byte but the plainest percent-encoded.
std::string uriPath(const std::string& path) {
    std::string result;
    // unsigned char makes each byte format as exactly two hex digits: byte 0xC3 becomes "%C3"
    // rather than a sign-extended value.
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '.' || c == '_' || c == '-' || c == '~';
        if (plain) {
            result += char(c);
        } else {
            // Example: "/tmp/my file?.db" becomes "/tmp/my%20file%3F.db", so the '?' cannot start
            // the URI's query part.
            result += fmt::format("%{:02X}", c);
        }
    }
    return result;
}

} // namespace

// Covers the errno values a store file commonly meets; EDQUOT counts as a full disk, and any other
// value falls back to strerror's text.
std::string describeSystemError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EROFS:
        return "the file system is read-only";
    case EACCES:
    case EPERM:
        return "permission is denied";
    case EFBIG:
        return "the file would grow past the size allowed";
    case EIO:
        return "the disk reported an input/output error";
    case ENOENT:
        return "it does not exist";
    default:
        return std::strerror(error);
    }
}

// Each double quote is doubled inside the quoted name: identifier a"b yields "a""b".
std::string sqlName(std::string_view identifier) {
    std::string result = "\"";
    for (char c : identifier) {
        if (c == '"') result += '"';
        result += c;
    }
    return result + '"';
}

Statement::Statement(Database& database, std::string_view sql)
    : database_(database) {
    // The length is passed explicitly, so the string_view need not be null-terminated.
    if (sqlite3_prepare_v2(database.handle(), sql.data(), int(sql.size()), &statement_, nullptr) != SQLITE_OK)
        database.fail("Could not read");
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

void Statement::bind(int index, const Value& value) {
    int rc = SQLITE_OK;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                rc = sqlite3_bind_null(statement_, index);
            } else if constexpr (std::is_same_v<T, bool>) {
                rc = sqlite3_bind_int(statement_, index, v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                rc = sqlite3_bind_int64(statement_, index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                rc = sqlite3_bind_double(statement_, index, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since v only lives for this visit.
                rc = sqlite3_bind_text(statement_, index, v.data(), int(v.size()), SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<T, foundation::UUID>) {
                rc = sqlite3_bind_blob(statement_, index, v.bytes().data(), int(v.bytes().size()),
                                       SQLITE_TRANSIENT);
            } else {
                // The remaining alternative is the date, stored as a real count of seconds;
                // value() reads dates back the same way.
                rc = sqlite3_bind_double(statement_, index, v.timeIntervalSinceReferenceDate());
            }
        },
        value);
    if (rc != SQLITE_OK) database_.fail("Could not bind a value for");
}

void Statement::bindInteger(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK)
        database_.fail("Could not bind a value for");
}

// fail() never returns, so every path out of this method either returns or throws.
bool Statement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Read-only statements report "Could not read"; all others report "Could not write to".
    database_.fail(sqlite3_stmt_readonly(statement_) ? "Could not read" : "Could not write to");
}

void Statement::reset() {
    sqlite3_reset(statement_);
    // Clearing the bindings sets every parameter back to NULL, so values from the last use cannot
    // leak into the next one.
    sqlite3_clear_bindings(statement_);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string Statement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // NULL gives an empty string; the length comes from sqlite3_column_bytes, so embedded zero
    // bytes are kept.
    return bytes ? std::string(bytes, std::size_t(sqlite3_column_bytes(statement_, column))) : std::string();
}

Value Statement::value(int column, AttributeType type) const {
    // NULL becomes the absent value whatever the declared type.
    if (isNull(column)) return std::monostate{};
    switch (type) {
    case AttributeType::boolean:
        // Any nonzero integer reads as true.
        return integer(column) != 0;
    case AttributeType::integer:
        return integer(column);
    case AttributeType::real:
        return real(column);
    case AttributeType::text:
        return text(column);
    case AttributeType::date:
        return foundation::Date(real(column));
    case AttributeType::uuid: {
        // Anything but 16 bytes is no identifier of ours; the field keeps its default then.
        if (sqlite3_column_type(statement_, column) != SQLITE_BLOB) return std::monostate{};
        const void* blob = sqlite3_column_blob(statement_, column);
        // Checked before copying, so memcpy never reads past the blob.
        if (sqlite3_column_bytes(statement_, column) != 16) return std::monostate{};
        foundation::UUID::Bytes bytes;
        std::memcpy(bytes.data(), blob, bytes.size());
        return foundation::UUID(bytes);
    }
    }
    return std::monostate{};
}

Database::Database(const std::string& path, Open mode)
    : path_(path) {
    // NOMUTEX: SQLite takes no locks of its own around this connection.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = path;
    switch (mode) {
    case Open::create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Open::existing:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Open::look:
        // Immutable: no lock taken, no log read or made, nothing written beside the file.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        // The path must be percent-encoded because the name is parsed as a URI in this mode.
        name = "file:" + uriPath(path) + "?immutable=1";
        break;
    }
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // Without a handle there is no error code to ask for, so the cause is fixed text.
        if (!db_)
            throw DatabaseError(fmt::format("Could not open the store at {}: out of memory", path),
                                "out of memory");
        sqlite3_extended_result_codes(db_, 1);
        const std::string why = cause();
        const int code = sqlite3_extended_errcode(db_);
        // SQLite allocates a handle even when the open fails, so it is closed here before
        // throwing.
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(fmt::format("Could not open the store at {}: {}", path, why), why, code);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMilliseconds);
    // Foreign keys are a per-connection setting; a look connection never writes, so it skips them.
    if (mode != Open::look) execute("PRAGMA foreign_keys = ON");
}

Database::~Database() {
    // Statements are finalized first, because sqlite3_close fails while any remain.
    cache_.clear();
    sqlite3_close(db_);
}

void Database::execute(std::string_view sql) {
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("Could not write to");
}

// Gives 0 when there is no row, the same as a row holding 0.
std::int64_t Database::integerResult(std::string_view sql) {
    Statement statement(*this, sql);
    return statement.step() ? statement.integer(0) : 0;
}

Statement& Database::cached(const std::string& sql) {
    // The first request inserts an empty slot, which is then filled with a newly prepared
    // statement.
    auto& slot = cache_[sql];
    if (!slot) {
        slot = std::make_unique<Statement>(*this, sql);
    } else {
        slot->reset();
    }
    return *slot;
}

Database::ChangeStamp Database::changeStamp() {
    auto& version = cached("PRAGMA data_version");
    // data_version changes when other connections commit; sqlite3_total_changes64 counts this
    // connection's own writes.
    const std::int64_t others = version.step() ? version.integer(0) : 0;
    // Reset so the statement does not stay mid-step holding a read open.
    version.reset();
    return {sqlite3_total_changes64(db_), others};
}

bool Database::isReadOnly() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

bool Database::hasMoved() const {
    int moved = 0;
    // If the file control fails, the file counts as not moved.
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    return moved != 0;
}

void Database::checkpoint() {
    int logFrames = 0;
    int moved = 0;
    // TRUNCATE also empties the log file. If the database is not in WAL mode, both counts come
    // back as -1 and nothing throws.
    if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &moved) != SQLITE_OK)
        fail("Could not write to");
    // Example: 40 frames in the log but only 32 moved (readers held the rest) throws.
    if (logFrames > 0 && moved != logFrames)
        throw DatabaseError(
            fmt::format("Could not write to the store at {}: its log could not be moved into it", path_),
            "its log could not be moved into it");
}

void Database::close() {
    cache_.clear();
    if (sqlite3_close(db_) != SQLITE_OK) fail("Could not close");
    db_ = nullptr;
}

std::string Database::cause() const {
    const int code = sqlite3_extended_errcode(db_);
    const int system = sqlite3_system_errno(db_);
    // Masking keeps the primary code: any SQLITE_IOERR_* extended code maps to SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_READONLY:
        return code == SQLITE_READONLY_DBMOVED ? "the file was deleted or replaced" : "it is read-only";
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // The system's errno is used when SQLite recorded one, since it names the actual cause.
        return system != 0 ? describeSystemError(system) : sqlite3_errstr(code);
    case SQLITE_CORRUPT:
        return "the file is damaged";
    case SQLITE_NOTADB:
        return "it is no database";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another program keeps it busy";
    default:
        return sqlite3_errmsg(db_);
    }
}

void Database::fail(std::string_view what) const {
    const std::string why = cause();
    const std::string where = path_ == ":memory:" ? "the store in memory" : "the store at " + path_;
    throw DatabaseError(fmt::format("{} {}: {}", what, where, why), why, sqlite3_extended_errcode(db_));
}

Transaction::Transaction(Database& database)
    : database_(database) {
    // IMMEDIATE takes the write lock at the start, so a busy file fails here rather than partway
    // through the writes.
    database_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    rollback();
}

void Transaction::rollback() {
    // The result is not checked, so the destructor never throws.
    if (open_) sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    open_ = false;
}

void Transaction::commit() {
    // If COMMIT throws, open_ stays true and the destructor rolls back.
    database_.execute("COMMIT");
    open_ = false;
}

} // namespace store::detail
