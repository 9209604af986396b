/*
 * Opens or creates one SQLite store. It validates the schema, opens the file or an in-memory
 * database, creates tables in a single transaction when the database is new, checks each entity's
 * columns and reads the store's identifier. It then serves each entity's SQL, built once, and
 * prepared statements cached by entity, kind and column mask. Primary keys come from blocks
 * reserved in the metadata table. A write is committed only while the file at the path is still
 * the one that was opened.
 */
#include "Store.h"

#include "store/StoreError.h"

#include "foundation/UUID.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <set>

namespace store::detail {

namespace {

// The metadata table's name is reserved: no entity may take it.
constexpr const char* metadataTable = Store::metadataTableName;
// This caps how large a reserved key block may grow.
constexpr std::int64_t largestKeyBlock = 65536;

// Entity names must be non-empty and differ from the metadata table. Within an entity, attribute
// and relationship names must be unique and differ from the key column. Every to-many relationship
// needs a to-one inverse, because membership is stored only in that inverse's column.
void validate(const Schema& schema) {
    for (const auto* entity : schema.entities()) {
        if (entity->name.empty() || entity->name == metadataTable)
            throw StoreError(fmt::format("\"{}\" cannot name an entity", entity->name));
        // The set starts with the key column, so an attribute named after it is rejected.
        std::set<std::string> names{Store::primaryKeyColumn};
        const auto claim = [&](const std::string& name) {
            if (!names.insert(name).second)
                throw StoreError(
                    fmt::format("{} declares \"{}\" twice or uses a reserved name", entity->name, name));
        };
        for (const auto& attribute : entity->attributes)
            claim(attribute.name);
        for (const auto& relationship : entity->relationships) {
            claim(relationship.name);
            if (!relationship.isToMany) continue;
            const RelationshipDescription* inverse = entity->inverse(relationship);
            if (!inverse || inverse->isToMany)
                throw StoreError(
                    fmt::format("{}.{} needs a to-one inverse", entity->name, relationship.name));
        }
    }
}

} // namespace

// Booleans are stored as INTEGER, dates as REAL and UUIDs as BLOB. For example, an optional text
// attribute gives "TEXT" and a required date gives "REAL NOT NULL".
std::string columnType(const AttributeDescription& attribute) {
    std::string type;
    switch (attribute.type) {
    case AttributeType::boolean:
    case AttributeType::integer:
        type = "INTEGER";
        break;
    case AttributeType::real:
    case AttributeType::date:
        type = "REAL";
        break;
    case AttributeType::text:
        type = "TEXT";
        break;
    case AttributeType::uuid:
        type = "BLOB";
        break;
    }
    return attribute.isOptional ? type : type + " NOT NULL";
}

Store::Store(Schema schema, const ModelConfiguration& configuration, int currentVersion)
    : schema_(std::move(schema))
    , allowsSave_(configuration.allowsSave)
    , inMemory_(configuration.isStoredInMemoryOnly) {
    // The schema is checked before any file is touched.
    validate(schema_);
    if (inMemory_) {
        // SQLite opens a new private database for ":memory:", so it starts empty and migrate
        // creates its tables.
        path_ = ":memory:";
        database_ = std::make_unique<Database>(path_);
    } else {
        openFile(configuration.resolvedURL(), currentVersion);
    }
    migrate(currentVersion, path_);
    verifyTables(path_);
    Statement statement(*database_,
                        fmt::format("SELECT value FROM {} WHERE key = 'identifier'", metadataTable));
    if (!statement.step()) throw StoreError(fmt::format("The store at {} has no identifier", path_));
    identifier_ = std::make_shared<const std::string>(statement.text(0));
}

void Store::migrate(int currentVersion, const std::string& where) {
    // A file was looked at before it was opened; this holds for one changed since, in the
    // transaction for one that other connections may be changing.
    const auto checkVersion = [&](std::int64_t version) {
        if (version > currentVersion || version < 0)
            throw StoreError(fmt::format("The store at {} has format version {}; this program knows up to {}",
                                         where, version, currentVersion));
    };
    // The first check runs before the journal mode changes, so a file from a newer version is
    // refused before anything writes to it.
    checkVersion(database_->integerResult("PRAGMA user_version"));
    if (!inMemory_) {
        Statement mode(*database_, "PRAGMA journal_mode = WAL");
        if (!mode.step() || mode.text(0) != "wal")
            throw StoreError(fmt::format("The store at {} cannot use a write-ahead log", where));
    }
    // Each commit is fully synced; reserveKeys lowers this only while it runs.
    database_->execute("PRAGMA synchronous = FULL");

    Transaction transaction(*database_);
    // The version is read again inside the transaction because another connection may have made
    // the tables in between.
    const std::int64_t version = database_->integerResult("PRAGMA user_version");
    checkVersion(version);
    if (version == currentVersion) return;
    // Version 0 is a new file; a database that already holds tables is some other program's.
    if (database_->integerResult("SELECT count(*) FROM sqlite_master") != 0)
        throw StoreError(fmt::format("The file at {} is no store of this program", where));
    // Tables and the version are set in one commit, so a crash leaves either both or neither.
    createTables();
    database_->execute(fmt::format("PRAGMA user_version = {}", currentVersion));
    transaction.commit();
}

void Store::createTables() {
    // The metadata table holds the store's identifier and the key counter, which starts at 1.
    database_->execute(
        fmt::format("CREATE TABLE {} (key TEXT PRIMARY KEY, value) WITHOUT ROWID", metadataTable));
    Statement identity(
        *database_,
        fmt::format("INSERT INTO {} VALUES ('identifier', ?), ('nextPrimaryKey', 1)", metadataTable));
    // Each new store gets a fresh UUID; a copied file keeps the one it has.
    identity.bind(1, foundation::UUID().uuidString());
    identity.run();
    for (const auto* entity : schema_.entities()) {
        // Columns are the key, then the attributes, then the to-one relationships, in the order
        // EntityTable uses.
        std::string sql =
            fmt::format("CREATE TABLE {} ({} INTEGER PRIMARY KEY", sqlName(entity->name), primaryKeyColumn);
        for (const auto& attribute : entity->attributes)
            sql += fmt::format(", {} {}", sqlName(attribute.name), columnType(attribute));
        for (const auto& relationship : entity->relationships) {
            if (relationship.isToMany) continue;
            const EntityDescription& destination = relationship.destination();
            const RelationshipDescription* inverse = entity->inverse(relationship);
            // The owner's delete rule for this side decides what deleting the owner does here.
            const bool cascades = inverse && inverse->isToMany && inverse->deleteRule == DeleteRule::cascade;
            sql += fmt::format(", {} INTEGER REFERENCES {}({}) ON DELETE {} DEFERRABLE INITIALLY DEFERRED",
                               sqlName(relationship.name), sqlName(destination.name), primaryKeyColumn,
                               cascades ? "CASCADE" : "SET NULL");
        }
        database_->execute(sql + ")");
        // Each to-one column gets an index, so finding the rows that point at a key, as ON DELETE
        // actions and reads by relationship do, can use it.
        for (const auto& relationship : entity->relationships)
            if (!relationship.isToMany)
                database_->execute(fmt::format("CREATE INDEX {} ON {}({})",
                                               sqlName(entity->name + "_" + relationship.name),
                                               sqlName(entity->name), sqlName(relationship.name)));
    }
}

void Store::verifyTables(const std::string& where) {
    for (const auto* entity : schema_.entities()) {
        // table_info gives one row per column, with the name at index 1. No rows means the table
        // is missing. Extra columns are accepted; only missing ones fail.
        Statement info(*database_, fmt::format("PRAGMA table_info({})", sqlName(entity->name)));
        std::set<std::string> columns;
        while (info.step())
            columns.insert(info.text(1));
        if (columns.empty())
            throw StoreError(fmt::format("The store at {} has no table for {}", where, entity->name));
        std::vector<std::string> expected{primaryKeyColumn};
        for (const auto& attribute : entity->attributes)
            expected.push_back(attribute.name);
        for (const auto& relationship : entity->relationships)
            if (!relationship.isToMany) expected.push_back(relationship.name);
        for (const auto& column : expected)
            if (!columns.count(column))
                throw StoreError(fmt::format("The store at {} lacks {}.{}", where, entity->name, column));
    }
}

// The SQL is built once per entity and cached by the description's address. References into the
// unordered_map stay valid as it grows, so the returned reference can be kept.
const EntityTable& Store::table(const EntityDescription& entity) {
    auto found = tables_.find(&entity);
    if (found != tables_.end()) return found->second;
    EntityTable table;
    table.name = sqlName(entity.name);
    std::vector<std::string> names{primaryKeyColumn};
    for (const auto& attribute : entity.attributes)
        names.push_back(sqlName(attribute.name));
    for (const auto& relationship : entity.relationships) {
        if (relationship.isToMany) continue;
        names.push_back(sqlName(relationship.name));
        table.toOne.push_back(&relationship);
    }
    table.columns = fmt::format("{}", fmt::join(names, ", "));
    table.selectPrefix = fmt::format("SELECT {} FROM {}", table.columns, table.name);
    // There is one placeholder per column, the key included, so an insert binds the key first.
    std::vector<std::string> placeholders(names.size(), "?");
    table.insert = fmt::format("INSERT INTO {} ({}) VALUES ({})", table.name, table.columns,
                               fmt::join(placeholders, ", "));
    table.columnNames = names;
    table.remove = fmt::format("DELETE FROM {} WHERE {} = ?", table.name, primaryKeyColumn);
    table.selectByKey = fmt::format("{} WHERE {} = ?", table.selectPrefix, primaryKeyColumn);
    table.existsByKey = fmt::format("SELECT 1 FROM {} WHERE {} = ?", table.name, primaryKeyColumn);
    return tables_.emplace(&entity, std::move(table)).first->second;
}

Statement& Store::insertStatement(const EntityDescription& entity) {
    // Statements are cached under (entity, kind, column mask), where kind 0 is insert, 1 is remove
    // and 2 is update. Each is reset before it is handed out.
    auto& slot = statements_[{&entity, 0, 0}];
    if (!slot) slot = std::make_unique<Statement>(*database_, table(entity).insert);
    slot->reset();
    return *slot;
}

Statement& Store::removeStatement(const EntityDescription& entity) {
    auto& slot = statements_[{&entity, 1, 0}];
    if (!slot) slot = std::make_unique<Statement>(*database_, table(entity).remove);
    slot->reset();
    return *slot;
}

Statement& Store::updateStatement(const EntityDescription& entity, std::uint64_t columns) {
    auto& slot = statements_[{&entity, 2, columns}];
    if (!slot) {
        const EntityTable& t = table(entity);
        std::vector<std::string> assignments;
        // The loop starts at 1 to skip the key, and bit i-1 selects column i. Columns from 64 up
        // are always assigned. For example, with columns pk, a, b, c, mask 0b101 gives "a = ?, c =
        // ?", and the key is bound to the final ?.
        for (std::size_t i = 1; i < t.columnNames.size(); ++i)
            if (i - 1 >= 64 || (columns >> (i - 1)) & 1) assignments.push_back(t.columnNames[i] + " = ?");
        slot = std::make_unique<Statement>(*database_,
                                           fmt::format("UPDATE {} SET {} WHERE {} = ?", t.name,
                                                       fmt::join(assignments, ", "), primaryKeyColumn));
    }
    slot->reset();
    return *slot;
}

bool Store::rowExists(const EntityDescription& entity, std::int64_t key) {
    auto& statement = database_->cached(table(entity).existsByKey);
    statement.bindInteger(1, key);
    const bool found = statement.step();
    // The reset after the single step ends the read, so the cached statement does not keep the
    // database open for reading.
    statement.reset();
    return found;
}

std::int64_t Store::nextPrimaryKey() {
    // The key counters start equal, so the first call reserves a block; later calls reserve again
    // only when a block is used up.
    if (nextKey_ == endKey_) reserveKeys();
    return nextKey_++;
}

void Store::reserveKeys() {
    // Keys are handed out in growing blocks so that a large insert reserves only a few times.
    // The reservation need not reach the disk by itself: a save that uses its keys commits after
    // it in the same log, and syncs it too.
    const std::int64_t block = blockSize_;
    blockSize_ = std::min(blockSize_ * 2, largestKeyBlock);
    // Syncing is restored to FULL on both the success path and the failure path.
    if (!inMemory_) database_->execute("PRAGMA synchronous = NORMAL");
    try {
        Transaction transaction(*database_);
        Statement statement(*database_,
                            fmt::format("UPDATE {} SET value = value + ? WHERE key = 'nextPrimaryKey' "
                                        "RETURNING value",
                                        metadataTable));
        statement.bindInteger(1, block);
        if (!statement.step()) throw StoreError("The store has no key counter");
        const std::int64_t end = statement.integer(0);
        statement.run();
        commit(transaction);
        // The range is taken only after the commit succeeds. A failed reservation leaves the block
        // used up, so the next call tries again.
        nextKey_ = end - block;
        endKey_ = end;
    } catch (...) {
        if (!inMemory_) database_->execute("PRAGMA synchronous = FULL");
        throw;
    }
    if (!inMemory_) database_->execute("PRAGMA synchronous = FULL");
}

void Store::commit(Transaction& transaction) {
    // When the file has moved, the transaction is rolled back and the commit throws; nothing is
    // written to the file that now lies at the path.
    if (!inMemory_ && database_->hasMoved()) {
        transaction.rollback();
        // Our log lies beside the path still: emptied into the file we have open, it cannot be
        // applied to the one there now at the next start.
        if (!logEmptiedAfterMove_) {
            try {
                database_->checkpoint();
                logEmptiedAfterMove_ = true;
            } catch (const StoreError&) {
            }
        }
        throw StoreError(fmt::format("The store file {} was deleted or replaced while this program ran; "
                                     "nothing more is saved to it",
                                     path_));
    }
    // The flag is cleared once the file is found in place, so a later move empties the log again.
    logEmptiedAfterMove_ = false;
    transaction.commit();
}

} // namespace store::detail
