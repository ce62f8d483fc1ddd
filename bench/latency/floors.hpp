#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/person.hpp"

// Two yardsticks for each read, both through the SQLite C API; every row is read, nothing
// becomes a record and no JSON is written. Each answers the bytes it read, so nothing can be
// optimised away.
//
// The floor runs the statements the command runs, in the same order and with the same texts:
// what reading the answer's rows costs at the least. The reference runs the statements of the
// record-by-record pattern the reads were first written with (one link query per record, every
// action for the dashboard, a scan per kind for the search): what the set-based reads replace.
namespace lumevrin::bench::reference {

std::size_t list_persons(sqlite3* db);
std::size_t list_actions(sqlite3* db);
std::size_t list_projects(sqlite3* db);
// `today` is the UTC date the command takes from its clock.
std::size_t dashboard_stats(sqlite3* db, const std::string& today);
// `pattern` is the lower-cased query between two %.
std::size_t global_search(sqlite3* db, const std::string& pattern);

}  // namespace lumevrin::bench::reference

namespace lumevrin::bench::floors {

std::size_t list_persons(sqlite3* db);
std::size_t list_companies(sqlite3* db);
std::size_t list_actions(sqlite3* db);
std::size_t list_projects(sqlite3* db);
std::size_t get_person(sqlite3* db, const std::string& id);
// `today` is the UTC date the command takes from its clock.
std::size_t dashboard_stats(sqlite3* db, const std::string& today);

// The members of a person form: the command's own input record, bound by the floor and sent,
// as JSON, to the command.
using PersonValues = models::PersonInput;
std::string person_input_json(const PersonValues& values);

// `id` is the new person's id; `now` stands for the clock's timestamp text.
std::size_t create_person(sqlite3* db, const std::string& id, const PersonValues& values, const std::string& now);
std::size_t update_person(sqlite3* db, const std::string& id, const PersonValues& values, const std::string& now);

}  // namespace lumevrin::bench::floors
