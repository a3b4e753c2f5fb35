#include "game/records/record_database.hpp"

#include <array>
#include <system_error>

#include <sqlite3.h>

#include <fmt/format.h>

namespace project::records {

namespace {

// Each entry takes the schema from its index to the next version.
constexpr std::array<std::string_view, RecordDatabase::kSchemaVersion> kMigrations{
    // 0 -> 1
    R"sql(
    CREATE TABLE games (
        id INTEGER PRIMARY KEY,
        started_at REAL NOT NULL,
        seed INTEGER,
        ended_at REAL,
        game_over INTEGER NOT NULL DEFAULT 0);
    CREATE TABLE turns (
        id INTEGER PRIMARY KEY,
        game_id INTEGER NOT NULL REFERENCES games(id),
        at REAL NOT NULL,
        turn INTEGER NOT NULL,
        card TEXT NOT NULL,
        is_event INTEGER NOT NULL,
        decision TEXT,
        success INTEGER,
        roll INTEGER,
        health_before REAL NOT NULL,
        health_after REAL NOT NULL,
        population_after INTEGER NOT NULL,
        died INTEGER NOT NULL);
    CREATE INDEX turns_by_game ON turns(game_id);
    CREATE TABLE touches (at REAL NOT NULL);
    CREATE INDEX touches_by_time ON touches(at);
    )sql",
    // 1 -> 2
    R"sql(
    CREATE TABLE staff_actions (
        at REAL NOT NULL,
        action TEXT NOT NULL,
        command TEXT);
    ALTER TABLE turns ADD COLUMN timed_out INTEGER NOT NULL DEFAULT 0;
    ALTER TABLE turns ADD COLUMN think_seconds REAL NOT NULL DEFAULT 0;
    )sql",
};

} // namespace

RecordDatabase::RecordDatabase(const std::filesystem::path& file, Mode mode, int schema) : file_(file) {
    if (mode == Mode::ReadWrite && file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error)
            throw RecordDatabaseError(fmt::format("{}: cannot create the records folder: {}", file.string(), error.message()),
                                      SQLITE_CANTOPEN);
    }
    const int flags = mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    const int opened = sqlite3_open_v2(file.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    connection_.reset(db_);
    if (opened != SQLITE_OK) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
        throw RecordDatabaseError(fmt::format("{}: cannot open the records: {}", file.string(), reason), opened);
    }
    sqlite3_extended_result_codes(db_, 0);
    // A short wait for a lock: a report reading never holds the writer up for long.
    sqlite3_busy_timeout(db_, 100);
    if (mode == Mode::ReadOnly) {
        const int version = SchemaVersion();
        if (version > kSchemaVersion)
            throw RecordDatabaseError(fmt::format("{}: the records are of schema {}, newer than this program's {}",
                                                  file.string(), version, kSchemaVersion),
                                      SQLITE_MISMATCH);
        return;
    }
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=NORMAL");
    MigrateTo(schema);
}

RecordDatabase::~RecordDatabase() = default;

void RecordDatabase::Closer::operator()(sqlite3* db) const noexcept { sqlite3_close(db); }

void RecordDatabase::Fail(int code, std::string_view doing) const {
    throw RecordDatabaseError(fmt::format("{}: {} failed: {}", file_.string(), doing, sqlite3_errmsg(db_)), code & 0xFF);
}

int RecordDatabase::SchemaVersion() {
    Statement version = Prepare("PRAGMA user_version");
    return version.Step() ? static_cast<int>(version.Integer(0)) : 0;
}

void RecordDatabase::Execute(std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    const int result = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        const std::string reason = message ? message : sqlite3_errstr(result);
        sqlite3_free(message);
        throw RecordDatabaseError(fmt::format("{}: {}", file_.string(), reason), result & 0xFF);
    }
}

Statement RecordDatabase::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    const int result = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (result != SQLITE_OK) Fail(result, "preparing a query");
    return Statement(*this, statement);
}

std::int64_t RecordDatabase::LastInsertId() const noexcept { return sqlite3_last_insert_rowid(db_); }

void RecordDatabase::MigrateTo(int to) {
    const int from = SchemaVersion();
    if (from > kSchemaVersion)
        throw RecordDatabaseError(fmt::format("{}: the records are of schema {}, newer than this program's {}",
                                              file_.string(), from, kSchemaVersion),
                                  SQLITE_MISMATCH);
    for (int version = from; version < to; ++version) {
        Execute("BEGIN IMMEDIATE");
        try {
            Execute(kMigrations[static_cast<std::size_t>(version)]);
            Execute(fmt::format("PRAGMA user_version={}", version + 1));
            Execute("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement&& other) noexcept : database_(other.database_), statement_(other.statement_) {
    other.statement_ = nullptr;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (const int r = sqlite3_bind_int64(statement_, index, value); r != SQLITE_OK) database_->Fail(r, "binding a value");
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    if (const int r = sqlite3_bind_double(statement_, index, value); r != SQLITE_OK) database_->Fail(r, "binding a value");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
    if (const int r = sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        r != SQLITE_OK)
        database_->Fail(r, "binding a value");
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (const int r = sqlite3_bind_null(statement_, index); r != SQLITE_OK) database_->Fail(r, "binding a value");
    return *this;
}

bool Statement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    database_->Fail(result, "a query");
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool Statement::IsNull(int column) const noexcept { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
std::int64_t Statement::Integer(int column) const noexcept { return sqlite3_column_int64(statement_, column); }
double Statement::Real(int column) const noexcept { return sqlite3_column_double(statement_, column); }

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

} // namespace project::records
