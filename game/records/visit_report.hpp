// The staff report: how the exhibit was used, read from the visit records.
//
// A visit is a run of touches whose gaps are all under a minute; it lasts from
// its first touch to its last. Days and hours are local time. A decision that
// timed out is the default taken for a visitor who did not choose; "chosen"
// counts leave those out.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace project::records {

class RecordDatabase;

struct VisitReportOptions {
    std::optional<double> since; // only what happened from this Unix time on
    double visitGapSeconds = 60;
};

struct DayOfUse {
    std::string date; // YYYY-MM-DD
    int visits = 0;
    int games = 0;
    double medianVisitSeconds = 0;
};

struct CardChoices {
    std::string card;
    std::array<int, 4> chosen{}; // by decision: Eat, Flee, Hide, Scare
    int timedOut = 0;
};

struct VisitReport {
    std::vector<DayOfUse> days; // oldest first, only days with a touch or a game
    std::array<int, 24> gamesByHour{};
    int visits = 0;
    int games = 0;
    double medianVisitSeconds = 0;
    double turnsPerGame = 0; // mean over the games that played a turn
    int decisions = 0;       // turns against a creature
    int timedOut = 0;        // of those, decided by the time-out
    std::vector<CardChoices> cards; // by card name
};

[[nodiscard]] VisitReport BuildVisitReport(RecordDatabase& database, const VisitReportOptions& options = {});

// "2026-12-01" as local midnight in Unix time; nullopt for anything else.
[[nodiscard]] std::optional<double> ParseReportDate(const std::string& text);

// The report as plain tables for the terminal.
[[nodiscard]] std::string FormatVisitReport(const VisitReport& report);
// The report as a self-contained HTML page with charts.
[[nodiscard]] std::string VisitReportHtml(const VisitReport& report);

} // namespace project::records
