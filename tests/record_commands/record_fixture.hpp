#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "core/app_state.hpp"
#include "core/clock.hpp"
#include "support/test_app.hpp"

namespace lumevrin::testing {

// A fresh database per test, a clock the test moves, and direct SQL for what the commands
// cannot reach (damaged rows, link counts).
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = &app_.open();
    set_clock_for_testing([this] { return clock_; });
  }
  void TearDown() override { reset_clock_for_testing(); }

  void set_clock(SystemTime time) { clock_ = time; }

  void sql(const std::string& statements) {
    auto db = state_->db.lock();
    ASSERT_TRUE(db.has_value());
    auto done = (*db)->execute_batch(statements);
    ASSERT_TRUE(done.has_value()) << done.error().display();
  }

  // The first column of the first row, or null.
  nlohmann::json query_value(const std::string& query) {
    auto db = state_->db.lock();
    auto statement = (*db)->prepare(query);
    EXPECT_TRUE(statement.has_value());
    if (!statement || !*statement->step() || statement->is_null(0)) return nullptr;
    if (auto number = statement->int64(0)) return *number;
    return *statement->text(0);
  }

  std::string create(const std::string& command, const nlohmann::json& input = nlohmann::json::object()) {
    return app_.ok(command, {{"input", input}})["id"].get<std::string>();
  }

  TestApp app_;
  AppState* state_ = nullptr;
  SystemTime clock_ = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + std::chrono::hours{10};
};

}  // namespace lumevrin::testing
