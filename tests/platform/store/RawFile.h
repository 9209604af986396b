// A store file looked at as another program would: its bytes, or a plain connection to it.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace store_testing {

// Reads the whole file as bytes; a missing file gives an empty string.
inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The names in a folder, sorted.
inline std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    // Lists every entry, folders included. Sorting makes the result comparable between calls,
    // since directory order is not fixed.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A plain SQLite connection, closed by the destructor. Copying is deleted, so a single connection
// is never closed twice.
struct RawFile {
    explicit RawFile(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &db); }
    ~RawFile() { sqlite3_close(db); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    // Returns the first column of the first row as text: empty when there is no row or the value
    // is NULL, so "0" and "" differ.
    std::string text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        std::string result;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
        return result;
    }
    // The assertion reports the statement and SQLite's message; being an ASSERT, it ends only this
    // call on failure, not the test.
    void execute(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db);
    }
    sqlite3* db = nullptr;
};

} // namespace store_testing
