#include "game/records/visit_report.hpp"

#include <algorithm>
#include <ctime>
#include <map>

#include <fmt/format.h>

#include "engine/core/value_type.hpp"
#include "game/records/record_database.hpp"
#include "game/records/svg_chart.hpp"
#include "game/rules/decision_type.hpp"

namespace project::records {

namespace {

constexpr std::array<const char*, 4> kDecisionNames{"Eat", "Flee", "Hide", "Scare"};
constexpr std::array<const char*, 4> kDecisionColours{"#E07A5F", "#3D85C6", "#81B29A", "#F2CC8F"};

std::tm Local(double at) {
    const std::time_t seconds = static_cast<std::time_t>(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string LocalDate(double at) {
    const std::tm t = Local(at);
    return fmt::format("{:04}-{:02}-{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string Duration(double seconds) {
    const long long whole = static_cast<long long>(seconds + 0.5);
    if (whole < 60) return fmt::format("{} s", whole);
    return fmt::format("{} min {:02} s", whole / 60, whole % 60);
}

std::string Percent(int part, int whole) { return whole ? fmt::format("{:.1f}%", 100.0 * part / whole) : "-"; }

// The most and the least chosen decisions of a card ("Eat 12", "Scare 1").
std::pair<std::string, std::string> Extremes(const CardChoices& card) {
    int most = 0, least = 0;
    for (int d = 1; d < 4; ++d) {
        if (card.chosen[d] > card.chosen[most]) most = d;
        if (card.chosen[d] < card.chosen[least]) least = d;
    }
    return {fmt::format("{} {}", kDecisionNames[most], card.chosen[most]),
            fmt::format("{} {}", kDecisionNames[least], card.chosen[least])};
}

} // namespace

std::optional<double> ParseReportDate(const std::string& text) {
    int year = 0, month = 0, day = 0;
    char dash1 = 0, dash2 = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d%c%2d%c%2d", &year, &dash1, &month, &dash2, &day) != 5 ||
        dash1 != '-' || dash2 != '-' || year < 1970 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_isdst = -1;
    const std::time_t at = std::mktime(&t);
    // mktime moves 31 February on to March: such a date does not exist.
    if (at == -1 || t.tm_mday != day || t.tm_mon != month - 1) return std::nullopt;
    return static_cast<double>(at);
}

VisitReport BuildVisitReport(RecordDatabase& db, const VisitReportOptions& options) {
    VisitReport report;
    const double since = options.since.value_or(-1e300);
    std::map<std::string, DayOfUse> days;

    // Visits from the touches.
    std::vector<double> durations;
    std::map<std::string, std::vector<double>> durationsByDay;
    {
        Statement touches = db.Prepare("SELECT at FROM touches WHERE at >= ? ORDER BY at");
        touches.Bind(1, since);
        std::optional<double> first, last;
        const auto close = [&] {
            if (!first) return;
            const std::string date = LocalDate(*first);
            durations.push_back(*last - *first);
            durationsByDay[date].push_back(*last - *first);
            DayOfUse& day = days[date];
            day.date = date;
            ++day.visits;
            ++report.visits;
        };
        while (touches.Step()) {
            const double at = touches.Real(0);
            if (last && at - *last >= options.visitGapSeconds) {
                close();
                first.reset();
            }
            if (!first) first = at;
            last = at;
        }
        close();
    }
    report.medianVisitSeconds = Median(durations);
    for (auto& [date, list] : durationsByDay) days[date].medianVisitSeconds = Median(list);

    // Games by day and hour, and turns per game.
    {
        Statement games = db.Prepare(
            "SELECT g.started_at, (SELECT count(*) FROM turns t WHERE t.game_id = g.id) FROM games g WHERE g.started_at >= ?");
        games.Bind(1, since);
        int played = 0;
        long long turns = 0;
        while (games.Step()) {
            const double at = games.Real(0);
            const std::string date = LocalDate(at);
            DayOfUse& day = days[date];
            day.date = date;
            ++day.games;
            ++report.games;
            ++report.gamesByHour[static_cast<std::size_t>(Local(at).tm_hour)];
            if (const long long n = games.Integer(1); n > 0) {
                ++played;
                turns += n;
            }
        }
        report.turnsPerGame = played ? double(turns) / played : 0;
    }

    // Decisions per card.
    {
        Statement choices = db.Prepare(
            "SELECT card, decision, timed_out, count(*) FROM turns WHERE is_event = 0 AND decision IS NOT NULL AND at >= ?"
            " GROUP BY card, decision, timed_out ORDER BY card");
        choices.Bind(1, since);
        std::map<std::string, CardChoices> cards;
        while (choices.Step()) {
            const std::string card = choices.Text(0);
            const auto decision = engine::ParseEnum<DecisionType>(choices.Text(1));
            const int count = static_cast<int>(choices.Integer(3));
            if (!decision) continue;
            CardChoices& entry = cards[card];
            entry.card = card;
            report.decisions += count;
            if (choices.Integer(2) != 0) {
                entry.timedOut += count;
                report.timedOut += count;
            } else {
                entry.chosen[static_cast<std::size_t>(*decision)] += count;
            }
        }
        for (auto& [name, entry] : cards) report.cards.push_back(std::move(entry));
    }
    for (auto& [date, day] : days) report.days.push_back(day);
    return report;
}

std::string FormatVisitReport(const VisitReport& r) {
    std::string out;
    out += fmt::format("Visits: {}   Games: {}   Median visit: {}   Turns per game: {:.1f}   Decisions timed out: {} of {} ({})\n\n",
                       r.visits, r.games, Duration(r.medianVisitSeconds), r.turnsPerGame, r.timedOut, r.decisions,
                       Percent(r.timedOut, r.decisions));
    out += fmt::format("{:<12} {:>7} {:>7} {:>14}\n", "Day", "Visits", "Games", "Median visit");
    for (const DayOfUse& day : r.days)
        out += fmt::format("{:<12} {:>7} {:>7} {:>14}\n", day.date, day.visits, day.games, Duration(day.medianVisitSeconds));
    out += "\nGames by hour\n";
    for (int hour = 0; hour < 24; ++hour)
        if (r.gamesByHour[std::size_t(hour)]) out += fmt::format("  {:02}:00  {}\n", hour, r.gamesByHour[std::size_t(hour)]);
    out += fmt::format("\n{:<28} {:>10} {:>10} {:>10}\n", "Card", "Most", "Least", "Timed out");
    for (const CardChoices& card : r.cards) {
        const auto [most, least] = Extremes(card);
        out += fmt::format("{:<28} {:>10} {:>10} {:>10}\n", card.card, most, least, card.timedOut);
    }
    return out;
}

std::string VisitReportHtml(const VisitReport& r) {
    std::string body = fmt::format(
        "<p>Visits: <b>{}</b> &middot; games: <b>{}</b> &middot; median visit: <b>{}</b> &middot; turns per game: <b>{:.1f}</b>"
        " &middot; decisions timed out: <b>{}</b> of {} ({})</p>",
        r.visits, r.games, EscapeHtml(Duration(r.medianVisitSeconds)), r.turnsPerGame, r.timedOut, r.decisions,
        Percent(r.timedOut, r.decisions));

    BarChartDef perDay{.title = "Visits and games per day"};
    ChartSeries visits{"Visits", "#1E5A6E", {}}, games{"Games", "#E07A5F", {}};
    for (const DayOfUse& day : r.days) {
        perDay.labels.push_back(day.date);
        visits.values.push_back(day.visits);
        games.values.push_back(day.games);
    }
    perDay.series = {visits, games};
    body += BarChartSvg(perDay);

    BarChartDef perHour{.title = "Games by hour of the day"};
    ChartSeries hours{"Games", "#1E5A6E", {}};
    for (int hour = 0; hour < 24; ++hour) {
        perHour.labels.push_back(fmt::format("{:02}:00", hour));
        hours.values.push_back(r.gamesByHour[std::size_t(hour)]);
    }
    perHour.series = {hours};
    body += BarChartSvg(perHour);

    BarChartDef perCard{.title = "Decisions chosen per card", .stacked = true, .height = 320};
    for (std::size_t d = 0; d < 4; ++d) perCard.series.push_back({kDecisionNames[d], kDecisionColours[d], {}});
    perCard.series.push_back({"Timed out", "#999999", {}});
    for (const CardChoices& card : r.cards) {
        perCard.labels.push_back(card.card);
        for (std::size_t d = 0; d < 4; ++d) perCard.series[d].values.push_back(card.chosen[d]);
        perCard.series[4].values.push_back(card.timedOut);
    }
    body += BarChartSvg(perCard);

    body += "<h2>Days</h2><table><tr><th>Day</th><th>Visits</th><th>Games</th><th>Median visit</th></tr>";
    for (const DayOfUse& day : r.days)
        body += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>", day.date, day.visits, day.games,
                            EscapeHtml(Duration(day.medianVisitSeconds)));
    body += "</table><h2>Cards</h2><table><tr><th>Card</th><th>Most chosen</th><th>Least chosen</th><th>Timed out</th></tr>";
    for (const CardChoices& card : r.cards) {
        const auto [most, least] = Extremes(card);
        body += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>", EscapeHtml(card.card), most, least,
                            card.timedOut);
    }
    body += "</table>";
    return HtmlPage("Coralind: how the exhibit was used", body);
}

} // namespace project::records
