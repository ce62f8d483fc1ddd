// Seeds (or finds cached) databases of the given sizes and prints their configuration folders.
//
//   lumevrin_seed [--sizes 10k,100k] [--data FOLDER] [--dataset network|overdue]

#include <iostream>
#include <string>

#include "latency/sizes.hpp"
#include "seed/dataset.hpp"

// Reads options as flag and value pairs, then handles the sizes in order. Only folder paths go to
// standard output, one per line, so a script can capture them; progress and errors go to standard
// error. Bad arguments exit with 2, before any folder is made.
int main(int argc, char** argv) try {
  std::string sizes = "10k,100k";
  std::filesystem::path data = "bench-data";
  lumevrin::bench::DatasetKind dataset = lumevrin::bench::DatasetKind::network;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--sizes") {
      sizes = argv[i + 1];
    } else if (flag == "--data") {
      data = argv[i + 1];
    } else if (flag == "--dataset") {
      const auto kind = lumevrin::bench::dataset_kind(argv[i + 1]);
      if (!kind) {
        std::cerr << "not a data set: " << argv[i + 1] << "\n";
        return 2;
      }
      dataset = *kind;
    } else {
      std::cerr << "unknown option " << flag << "\n";
      return 2;
    }
  }
  std::filesystem::create_directories(data);
  for (const int persons : lumevrin::bench::parse_sizes(sizes)) {
    auto seeded = lumevrin::bench::cached_dataset(data, persons, std::cerr, dataset);
    // The first failure stops the run; paths already printed for earlier sizes stay printed.
    if (!seeded) {
      std::cerr << "seeding failed: " << seeded.error().display() << "\n";
      return 1;
    }
    std::cout << seeded->string() << "\n";
  }
  return 0;
} catch (const std::exception& error) {
  // Thrown errors, such as a data folder that cannot be created, exit with 1 like a returned
  // failure.
  std::cerr << "seeding failed: " << error.what() << "\n";
  return 1;
}
