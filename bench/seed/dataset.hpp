#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "core/app_error.hpp"

namespace lumevrin::bench {

class BenchApp;

// The life a database has had. `network`: five years of actions, nearly every past one closed.
// `overdue`: a network whose calls are logged and never closed (an imported network, say), three
// actions per person over three years, most past ones still open, so that its dashboard lists
// tens of thousands of overdue actions.
enum class DatasetKind { network, overdue };

// "network" or "overdue"; nothing for any other name.
std::optional<DatasetKind> dataset_kind(std::string_view name);
std::string_view dataset_name(DatasetKind kind);

// How many records of each kind a database of a given number of persons holds, and when its
// actions fall.
struct DatasetShape {
  DatasetKind kind = DatasetKind::network;
  int persons = 0;
  int companies = 0;
  int projects = 0;
  int actions = 0;
  // Actions are spread evenly over these days before and after the day of seeding.
  int days_behind = 0;
  int days_ahead = 0;
  // The share of past actions that are done.
  double past_done_share = 0;
};

DatasetShape shape_for(int persons, DatasetKind kind = DatasetKind::network);

// Writes a database of that shape into the application's database through its own commands,
// as a user would have filled it over five years. The database must be empty.
Status seed_database(BenchApp& app, const DatasetShape& shape, std::ostream& progress);

// The configuration folder holding the seeded database of that size and kind under `cache_root`,
// generated (through a temporary folder) when missing. Each kind has folders of its own.
Result<std::filesystem::path> cached_dataset(const std::filesystem::path& cache_root, int persons,
                                             std::ostream& progress, DatasetKind kind = DatasetKind::network);

}  // namespace lumevrin::bench
