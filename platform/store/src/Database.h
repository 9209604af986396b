#pragma once

#include "store/StoreError.h"
#include "store/Value.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace store::detail {

class Database;

// One prepared statement; reset and unbound whenever it is handed out again.
class Statement {
public:
    Statement(Database& database, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const Value& value); // 1-based
    void bindInteger(int index, std::int64_t value);
    // True while there is a row; throws StoreError on failure.
    bool step();
    void run() {
        while (step()) {
        }
    }
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    // The column as a value of that type; absent for NULL.
    Value value(int column, AttributeType type) const;

    sqlite3_stmt* handle() const { return statement_; }

private:
    Database& database_;
    sqlite3_stmt* statement_ = nullptr;
};

// A failure of the database: the description names the file and the cause; `cause` alone
// says what went wrong ("the disk is full"), for callers that describe the step themselves.
class DatabaseError : public StoreError {
public:
    DatabaseError(const std::string& description, std::string cause, int code = 0)
        : StoreError(description)
        , cause(std::move(cause))
        , code(code) {}
    std::string cause;
    int code; // SQLite's extended result code
};

// What an errno means to somebody whose file it is: "the disk is full", ...
std::string describeSystemError(int error);

// A connection with the store's settings: foreign keys on, a busy timeout.
class Database {
public:
    enum class Open {
        create,   // read and write, made when missing
        existing, // read and write, never made
        look,     // read only, touching nothing: no lock, no log, no index file beside it
    };
    // ":memory:" for a private in-memory database. Throws DatabaseError.
    explicit Database(const std::string& path, Open mode = Open::create);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void execute(std::string_view sql);
    std::int64_t integerResult(std::string_view sql);
    // A statement kept for the life of the connection, reset.
    Statement& cached(const std::string& sql);

    // Differs after any write, by this connection or another one; equal stamps mean the same data.
    struct ChangeStamp {
        std::int64_t own = 0;
        std::int64_t others = 0;
        bool operator==(const ChangeStamp&) const = default;
    };
    ChangeStamp changeStamp();

    // Whether the file was opened read-only (SQLite does so quietly when it may not write).
    bool isReadOnly() const;
    // Whether the file at the path is no longer the one opened: deleted, or another put there.
    bool hasMoved() const;
    // Moves the whole log into the file and empties it. Throws unless all of it was moved.
    void checkpoint();
    // Closes now, with every statement; throws when the connection does not close.
    void close();

    // Throws a DatabaseError: "<what> <the store at path>: <cause>".
    [[noreturn]] void fail(std::string_view what) const;
    // What the latest failure means, from its result code and the system's error.
    std::string cause() const;
    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }

private:
    std::string path_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
};

// Runs a write transaction; rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    void commit();
    void rollback();

private:
    Database& database_;
    bool open_ = true;
};

std::string sqlName(std::string_view identifier);

} // namespace store::detail
