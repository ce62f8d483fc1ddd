#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/app_state.hpp"
#include "core/files/regular_file.hpp"
#include "support/file_bytes.hpp"
#include "support/test_app.hpp"

namespace lumevrin::testing {

// A fresh database in a folder of its own, with shortcuts for files and SQL.
class ExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override { state_ = &app_.open(); }

  AppState& state() { return *state_; }
  std::string file(std::string_view name) const { return (app_.root() / name).string(); }

  static std::string read_text(const std::string& path) {
    auto bytes = files::read_file_bytes(path);
    EXPECT_TRUE(bytes.has_value()) << path;
    return bytes ? *bytes : std::string();
  }

  void execute_sql(const std::string& sql) {
    auto db = state_->db.lock();
    auto status = (*db)->execute_batch(sql);
    ASSERT_TRUE(status.has_value()) << status.error().display();
  }
  // `from` is a table, optionally followed by a WHERE clause.
  int64_t count_rows(const std::string& from) {
    auto db = state_->db.lock();
    auto statement = (*db)->prepare("SELECT COUNT(*) FROM " + from);
    EXPECT_TRUE(statement && *statement->step());
    return *statement->int64(0);
  }

  std::string create(std::string_view command, const nlohmann::json& input) {
    return app_.ok(command, {{"input", input}}).value("id", std::string());
  }

  TestApp app_;
  AppState* state_ = nullptr;
};

}  // namespace lumevrin::testing
