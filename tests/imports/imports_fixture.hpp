#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "core/clock.hpp"
#include "exchange/exchange_fixture.hpp"
#include "support/connection_peer.hpp"

namespace lumevrin::testing {

using Rows = std::vector<std::vector<std::string>>;

// Every row of a query, each value as SQLite's text of it and NULL as "NULL".
inline Rows rows_of(AppState& state, const std::string& sql) {
  auto db = state.db.lock();
  sqlite3_stmt* statement = nullptr;
  sqlite3* handle = sqlite::ConnectionPeer::handle(**db);
  EXPECT_EQ(sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
  Rows result;
  while (statement && sqlite3_step(statement) == SQLITE_ROW) {
    auto& row = result.emplace_back();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const auto* text = sqlite3_column_text(statement, column);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
  }
  sqlite3_finalize(statement);
  return result;
}

// A list of names as a spreadsheet saves it again, in its encoding: a header row, then ASCII
// names but on lines 5 and 7, whose first cells have accented letters.
struct ResavedList {
  const char* encoding;
  std::string bytes;
  bool is_utf8;
};

inline std::vector<ResavedList> resaved_lists() {
  const auto list = [](std::string_view mark, std::string_view line_5, std::string_view line_7) {
    return std::string(mark) + "First Name,Last Name\nAda,Lovelace\nCharles,Babbage\nGrace,Hopper\n" +
           std::string(line_5) + "\nAlan,Turing\n" + std::string(line_7) + "\n";
  };
  return {
      {"Windows-1252", list("", "Ren\xE9""e,O\x92Neil", "Bj\xF6rn,\xC5""berg"), false},
      {"Latin-1", list("", "Chlo\xEB,Dupr\xE9", "Bj\xF6rn,\xC5""berg"), false},
      {"UTF-8 with its byte-order mark", list("\xEF\xBB\xBF", "Renée,O’Neil", "Björn,Åberg"), true},
  };
}

inline constexpr std::string_view kNotUtf8 = "file is not UTF-8 text (save it as UTF-8 and import it again)";

// A fresh database and a pinned clock; files are written into the test's own folder.
class ImportTest : public ExchangeTest {
 protected:
  static constexpr std::string_view kNow = "2024-06-30T23:59:58+00:00";

  void SetUp() override {
    ExchangeTest::SetUp();
    set_clock_for_testing([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1719791998)); });
  }
  void TearDown() override { reset_clock_for_testing(); }

  std::string csv_file(std::string_view bytes, std::string_view name = "input.csv") {
    const std::string path = file(name);
    write_file_bytes(path, bytes);
    return path;
  }

  Rows rows(const std::string& sql) { return rows_of(state(), sql); }
};

}  // namespace lumevrin::testing
