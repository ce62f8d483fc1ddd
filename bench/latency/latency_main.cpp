// Command latency through the dispatch against the SQLite floor, over seeded databases.
//
//   lumevrin_latency [--sizes 10k,100k] [--data FOLDER] [--budget SECONDS] [--only TEXT]
//
// --data is where seeded databases are cached (generated on first use); --budget caps the
// time spent timing one command at one size; --only keeps the lines whose label contains the
// text (for a profiler run).

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "latency/cases.hpp"
#include "latency/measure.hpp"
#include "latency/sizes.hpp"
#include "seed/dataset.hpp"
#include "support/bench_app.hpp"

namespace {

using namespace lumevrin::bench;

struct Options {
  std::vector<int> sizes{10'000, 100'000};
  std::filesystem::path data = "bench-data";
  double budget_seconds = 15;
  std::string only;
};

Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) throw std::invalid_argument("missing value after " + flag);
    const std::string value = argv[++i];
    if (flag == "--sizes") {
      options.sizes = parse_sizes(value);
    } else if (flag == "--data") {
      options.data = value;
    } else if (flag == "--only") {
      options.only = value;
    } else if (flag == "--budget") {
      options.budget_seconds = std::stod(value);
    } else {
      throw std::invalid_argument("unknown option " + flag);
    }
  }
  return options;
}

struct Row {
  std::string size;
  std::string label;
  Measurement measurement;
  bool ratio_target;
  bool search;
  int persons;
};

std::string verdict(const Row& row) {
  std::string text;
  const double ratio = row.measurement.command.median() / row.measurement.floor.median();
  if (row.ratio_target) text += ratio <= 1.5 ? "<=1.5x met" : "<=1.5x MISSED";
  if (row.search && row.persons >= 100'000) {
    text += row.measurement.command.p95() <= 30 ? ", p95<=30ms met" : ", p95<=30ms MISSED";
  }
  if (!row.measurement.sql_difference.empty()) text += text.empty() ? "SQL differs" : ", SQL differs";
  return text.empty() ? "-" : text;
}

void print_row(const Row& row) {
  const auto& m = row.measurement;
  std::printf("%-5s %-40s %9.3f %9.3f %9.3f %9.3f %6.2f %6.2f %5zu %9zu  %s\n", row.size.c_str(), row.label.c_str(),
              m.command.median(), m.command.p95(), m.floor.median(), m.floor.p95(),
              m.command.median() / m.floor.median(), m.command.p95() / m.floor.p95(), m.command.milliseconds.size(),
              m.reply_bytes, verdict(row).c_str());
  std::fflush(stdout);
}

void print_header() {
  std::printf("%-5s %-40s %9s %9s %9s %9s %6s %6s %5s %9s  %s\n", "size", "command", "med ms", "p95 ms", "floor med",
              "floor p95", "x med", "x p95", "n", "reply B", "target");
}

}  // namespace

int main(int argc, char** argv) try {
  const Options options = parse_options(argc, argv);
  std::filesystem::create_directories(options.data);
  std::vector<Row> rows;
  for (const int persons : options.sizes) {
    auto seeded = cached_dataset(options.data, persons, std::cerr);
    if (!seeded) {
      std::cerr << "seeding failed: " << seeded.error().display() << "\n";
      return 1;
    }
    // The writes of the run go to a copy: the cached database stays as it was seeded.
    const auto scratch = options.data / ("run-" + size_label(persons));
    std::filesystem::remove_all(scratch);
    std::filesystem::copy(*seeded, scratch, std::filesystem::copy_options::recursive);
    {
      BenchApp app(scratch);
      if (auto opened = app.open(); !opened) {
        std::cerr << "open failed: " << opened.error().display() << "\n";
        return 1;
      }
      std::cerr << "measuring " << size_label(persons) << " persons\n";
      print_header();
      for (const Case& measured : make_cases(app)) {
        if (measured.label.find(options.only) == std::string::npos) continue;
        Row row{size_label(persons), measured.label, measure(app, measured, options.budget_seconds),
                measured.ratio_target, measured.command == "global_search", persons};
        print_row(row);
        if (!row.measurement.sql_difference.empty()) {
          std::printf("  statements of the command and of its floor differ:\n%s",
                      row.measurement.sql_difference.c_str());
        }
        rows.push_back(std::move(row));
      }
    }
    std::filesystem::remove_all(scratch);
  }
  std::printf("\nSummary (medians and p95 in ms; x = command / floor)\n");
  print_header();
  for (const Row& row : rows) print_row(row);
  return 0;
} catch (const std::exception& error) {
  std::cerr << "benchmark failed: " << error.what() << "\n";
  return 1;
}
