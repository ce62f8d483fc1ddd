#pragma once

#include <filesystem>
#include <iosfwd>

#include "core/app_error.hpp"

namespace lumevrin::bench {

class BenchApp;

// How many records of each kind a database of a given number of persons holds.
struct DatasetShape {
  int persons = 0;
  int companies = 0;
  int projects = 0;
  int actions = 0;
};

DatasetShape shape_for(int persons);

// Writes a database of that shape into the application's database through its own commands,
// as a user would have filled it over five years. The database must be empty.
Status seed_database(BenchApp& app, const DatasetShape& shape, std::ostream& progress);

// The configuration folder holding the seeded database of that size under `cache_root`,
// generated (through a temporary folder) when missing.
Result<std::filesystem::path> cached_dataset(const std::filesystem::path& cache_root, int persons,
                                             std::ostream& progress);

}  // namespace lumevrin::bench
