// What the exhibit records about its use, one value per happening. The
// records are for staff (how the exhibit is used) and designers (how the
// cards play); they never hold a console command's arguments, so no secret
// reaches the database.
//
// Times are seconds since the Unix epoch (UTC) as doubles: a millisecond's
// precision for thousands of years.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "game/rules/decision_type.hpp"

namespace project::records {

struct GameStarted {
    double at = 0;
    std::optional<std::int64_t> seed; // set when the run was started with --seed
};

// One turn, written when it ends. An event card has no decision.
struct TurnPlayed {
    double at = 0;
    int turn = 0; // 1 for the first turn of the game
    std::string card;
    bool isEvent = false;
    std::optional<DecisionType> decision;
    bool timedOut = false;     // the decision was the default one taken when the visitor did not choose
    double thinkSeconds = 0;   // from the question to the decision
    std::optional<bool> success;
    std::optional<int> roll;   // the die, 1 to 10
    float healthBefore = 0;
    float healthAfter = 0;
    int populationAfter = 0;
    bool died = false;
};

struct GameEnded {
    double at = 0;
    bool gameOver = false; // false: ended by a reset or the end of the run
};

struct Touched {
    double at = 0;
};

enum class StaffActionKind { Reset, Lock, Unlock, Guide, ConsoleCommand };

struct StaffAction {
    double at = 0;
    StaffActionKind kind = StaffActionKind::Reset;
    std::string command; // the console command's name only, for ConsoleCommand
};

using VisitRecord = std::variant<GameStarted, TurnPlayed, GameEnded, Touched, StaffAction>;

[[nodiscard]] const char* StaffActionName(StaffActionKind kind) noexcept;

} // namespace project::records
