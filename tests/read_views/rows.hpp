/*
 * Gives the read view tests their stored rows and a fixed time. Rows writes straight to the
 * database of an open AppState: its typed helpers go through insert, which makes a new id, and
 * then run, which takes the lock and executes the SQL. PinnedClock replaces the program's clock
 * until it is destroyed. Both are meant to live as members of a test fixture or as locals of a
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.hpp"
#include "core/clock.hpp"
#include "core/rfc3339.hpp"

namespace lumevrin::testing {

using Text = std::optional<std::string>;

// Inserts rows with plain SQL, so a test controls every stored value, NULLs and odd dates
// included, without going through the record commands.
class Rows {
 public:
  explicit Rows(AppState& state) : state_(state) {}

  // Returns the new id, for linking to actions. An argument left out is stored as NULL, whereas an
  // empty text stays an empty text.
  std::string person(std::string_view first, std::string_view last, Text role = {}, Text department = {},
                     Text email = {}, std::optional<std::int64_t> circle = {}) {
    return insert(
        "INSERT INTO persons (id, first_name, last_name, role, department, professional_email, circle_of_relation,"
        " created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'c', 'u')",
        first, last, role, department, email, circle);
  }

  std::string company(std::string_view name, Text sector = {}, Text size = {}) {
    return insert(
        "INSERT INTO companies (id, name, sector, size, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, 'c', 'u')",
        name, sector, size);
  }

  std::string action(std::string_view title, std::string_view scheduled_date, std::string_view status = "to do",
                     const std::vector<std::string>& person_ids = {}) {
    const std::string id = insert(
        "INSERT INTO actions (id, title, status, scheduled_date, created_at, updated_at)"
        " VALUES (?1, ?2, ?3, ?4, 'c', 'u')",
        title, status, scheduled_date);
    // The links need the action's id, so they are added after its row.
    for (const std::string& person_id : person_ids) {
      run("INSERT INTO action_to_persons (action_id, person_id) VALUES (?1, ?2)", id, person_id);
    }
    return id;
  }

  std::string project(std::string_view name, std::string_view status = "Active") {
    return insert("INSERT INTO projects (id, name, status, created_at, updated_at) VALUES (?1, ?2, ?3, 'c', 'u')", name,
                  status);
  }

  // Takes the lock for this call only, so a command can take it afterwards. A failed ASSERT ends
  // just this function, and the caller carries on.
  template <class... Args>
  void run(std::string_view sql, const Args&... args) {
    auto db = state_.db.lock();
    ASSERT_TRUE(db.has_value());
    auto done = (*db)->execute(sql, args...);
    ASSERT_TRUE(done.has_value()) << done.error().display();
  }

 private:
  // The id is bound as ?1, so the caller's values start at ?2.
  template <class... Args>
  std::string insert(std::string_view sql, const Args&... args) {
    std::string id = new_id();
    run(sql, id, args...);
    return id;
  }

  // Not owned; the state must outlive this object.
  AppState& state_;
};

// Pins the program's clock to one instant for the life of a test.
class PinnedClock {
 public:
  // The text must be a valid RFC 3339 instant, as the parse result is used unchecked.
  explicit PinnedClock(std::string_view rfc3339) {
    const UtcInstant instant = *parse_rfc3339(rfc3339);
    const SystemTime time = SystemTime(instant.seconds.time_since_epoch()) + instant.subsecond;
    set_clock_for_testing([time] { return time; });
  }
  // A copy's destructor would reset the clock while the first object still relied on it.
  PinnedClock(const PinnedClock&) = delete;
  PinnedClock& operator=(const PinnedClock&) = delete;
  ~PinnedClock() { reset_clock_for_testing(); }
};

}  // namespace lumevrin::testing
