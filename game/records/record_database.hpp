// The visit-record database: one SQLite file, its schema versioned with
// SQLite's user_version and brought up to date by migrations when opened.
//
// Schema history (each step is one migration, applied in order, in one
// transaction, so a file is always at a whole version):
//   1  games, turns, touches
//   2  staff actions; a turn's think time and whether its decision timed out
//
// The connection is not thread-safe: the writer thread owns its own, and a
// report opens another (read-only). WAL mode lets the report read while the
// game writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/errors.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace project::records {

// A SQLite failure: the message names the database file and SQLite's reason.
class RecordDatabaseError : public engine::Error {
public:
    RecordDatabaseError(const std::string& message, int code) : engine::Error(message), code_(code) {}
    // SQLite's primary result code (SQLITE_BUSY, SQLITE_FULL, ...).
    [[nodiscard]] int Code() const noexcept { return code_; }

private:
    int code_;
};

class Statement;

class RecordDatabase {
public:
    static constexpr int kSchemaVersion = 2;

    enum class Mode { ReadWrite, ReadOnly };

    // Opens (creating, in ReadWrite, the file and its folder) and migrates to
    // `schema` (tests build older files with a lower one). Throws
    // RecordDatabaseError. A file of a newer schema than this program knows is
    // refused rather than written wrongly.
    explicit RecordDatabase(const std::filesystem::path& file, Mode mode = Mode::ReadWrite, int schema = kSchemaVersion);
    ~RecordDatabase();
    RecordDatabase(const RecordDatabase&) = delete;
    RecordDatabase& operator=(const RecordDatabase&) = delete;

    [[nodiscard]] int SchemaVersion();
    void Execute(std::string_view sql);
    [[nodiscard]] Statement Prepare(std::string_view sql);
    [[nodiscard]] std::int64_t LastInsertId() const noexcept;
    [[nodiscard]] const std::filesystem::path& File() const noexcept { return file_; }

    [[noreturn]] void Fail(int code, std::string_view doing) const;

private:
    void MigrateTo(int to);

    struct Closer {
        void operator()(sqlite3* db) const noexcept;
    };

    std::filesystem::path file_;
    // Owned from the open on, so a constructor that fails after it still closes it.
    std::unique_ptr<sqlite3, Closer> connection_;
    sqlite3* db_ = nullptr; // connection_'s pointer, for the calls
};

// A prepared statement. Bind by 1-based index, Step until it returns false.
class Statement {
public:
    Statement(RecordDatabase& database, sqlite3_stmt* statement) noexcept : database_(&database), statement_(statement) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view value);
    Statement& BindNull(int index);
    template <typename T>
    Statement& Bind(int index, const std::optional<T>& value) {
        return value ? Bind(index, *value) : BindNull(index);
    }

    // One step: true while there is a row to read.
    bool Step();
    void Reset();

    [[nodiscard]] bool IsNull(int column) const noexcept;
    [[nodiscard]] std::int64_t Integer(int column) const noexcept;
    [[nodiscard]] double Real(int column) const noexcept;
    [[nodiscard]] std::string Text(int column) const;

private:
    RecordDatabase* database_;
    sqlite3_stmt* statement_;
};

} // namespace project::records
