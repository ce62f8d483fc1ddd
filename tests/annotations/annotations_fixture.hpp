#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/clock.hpp"
#include "support/test_app.hpp"

namespace lumevrin::testing {

// A fresh database per test, with helpers to seed and inspect rows directly, so these tests do
// not lean on the record commands.
class AnnotationsTest : public ::testing::Test {
 protected:
  void TearDown() override { reset_clock_for_testing(); }

  void sql(const std::string& batch) {
    auto db = state.db.lock();
    ASSERT_TRUE(db.has_value());
    auto done = (*db)->execute_batch(batch);
    ASSERT_TRUE(done.has_value()) << done.error().display();
  }

  int64_t count(const std::string& query) {
    auto db = state.db.lock();
    auto statement = (*db)->prepare(query);
    EXPECT_TRUE(statement && *statement->step());
    return *statement->int64(0);
  }

  // Inserts a person or a company named by `id`.
  void add_owner(const std::string& table, const std::string& id) {
    const std::string columns = table == "persons" ? "(id, first_name, last_name, created_at, updated_at) VALUES ('" +
                                                         id + "', 'Ada', 'Lovelace', 't', 't')"
                                                   : "(id, name, created_at, updated_at) VALUES ('" + id +
                                                         "', 'Analytical', 't', 't')";
    sql("INSERT INTO " + table + " " + columns + ";");
  }

  // Pins "now" to `seconds` after the epoch; TearDown gives the real clock back.
  static void pin_clock(int64_t seconds) {
    set_clock_for_testing([seconds] { return SystemTime(std::chrono::seconds(seconds)); });
  }

  TestApp app;
  AppState& state = app.open();
};

}  // namespace lumevrin::testing
