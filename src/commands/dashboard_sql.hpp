#pragma once

#include <chrono>
#include <string_view>

// The dashboard's own statements, shared with the latency floor so that both run the same texts.
namespace lumevrin::commands::dashboard_sql {

// How far ahead an unfinished action counts as upcoming: seven days.
inline constexpr std::chrono::seconds kUpcomingHorizon{604'800};

// Every count in one statement. The circles are read through their index.
//
// Stale persons: ?1 is today from the program's clock, so the whole call reads one "now". The
// comparison is between texts: any action on or after that date counts as recent, future ones
// included. The persons met recently are gathered once through the scheduled-date index, in
// place of a search per person; a person whose id is NULL matches no link and stays stale.
inline constexpr std::string_view kCounts =
    "SELECT (SELECT COUNT(*) FROM persons), (SELECT COUNT(*) FROM companies),"
    " (SELECT COUNT(*) FROM actions), (SELECT COUNT(*) FROM projects),"
    " (SELECT COUNT(*) FROM persons WHERE circle_of_relation = 1),"
    " (SELECT COUNT(*) FROM persons WHERE circle_of_relation = 2),"
    " (SELECT COUNT(*) FROM persons WHERE circle_of_relation = 3),"
    " (SELECT COUNT(*) FROM persons WHERE circle_of_relation = 4),"
    " (SELECT COUNT(*) FROM persons p WHERE p.id IS NULL OR p.id NOT IN ("
    "SELECT ap.person_id FROM actions a JOIN action_to_persons ap ON ap.action_id = a.id"
    " WHERE a.scheduled_date >= date(?1, '-90 days')))";

// Only the exact text "done" finishes an action. The others are read with their dates alone
// (an index holds both), and only those listed are read whole.
inline constexpr std::string_view kUnfinished =
    "SELECT rowid, scheduled_date FROM actions WHERE status < 'done' OR status > 'done'";

}  // namespace lumevrin::commands::dashboard_sql
