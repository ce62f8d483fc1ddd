#pragma once

#include <array>
#include <string_view>

#include "core/database/search_index.hpp"

namespace lumevrin::database {

// Run as one batch on every open: it only creates what is missing and never alters a table.
extern const char* const kSchemaSql;

struct Migration {
  std::string_view name;
  std::string_view sql;
};

// Ordered; a migration's version is its position counted from 1.
inline constexpr std::array<Migration, 3> kMigrations{{
    {"001_reminder_defaults",
     "INSERT OR IGNORE INTO settings (key, value) VALUES ('reminder_lead_time_hours', '24');"},
    {"002_person_birthday", "ALTER TABLE persons ADD COLUMN birthday TEXT;"},
    {"003_search_index", kSearchIndexSql},
}};

}  // namespace lumevrin::database
