// Command latency through the dispatch against the SQLite floor, over seeded databases.
//
//   lumevrin_latency [--sizes 10k,100k] [--data FOLDER] [--dataset network|overdue] [--budget SECONDS]
//                    [--only TEXT]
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
  DatasetKind dataset = DatasetKind::network;
};

// Arguments are consumed in pairs, flag then value, because no option stands alone. The check for
// a missing value comes before the flag is recognised, so a lone unknown flag is reported as
// lacking its value. Errors leave as exceptions, which the handler of main prints before the
// program exits with 1.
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
    } else if (flag == "--dataset") {
      const auto kind = dataset_kind(value);
      if (!kind) throw std::invalid_argument("not a data set: " + value);
      options.dataset = *kind;
    } else if (flag == "--budget") {
      options.budget_seconds = std::stod(value);
    } else {
      throw std::invalid_argument("unknown option " + flag);
    }
  }
  return options;
}

// One measured line, kept for the summary after its application is gone. `measured` does not own
// its case: it points into the case lists held by main, which have to outlive the rows.
struct Row {
  std::string size;
  std::string label;
  Measurement measurement;
  const Case* measured;
  int persons;
};

// Divides medians, so a single slow sample hardly moves the result: 6 ms against 4 ms gives 1.5. A
// case without this yardstick has no samples, and 0 is returned rather than dividing by a median
// of 0.
double ratio(const Samples& command, const Samples& yardstick) {
  return yardstick.milliseconds.empty() ? 0 : command.median() / yardstick.median();
}

// Collects one phrase per target that applies and joins them with commas. With a floor target of
// 1.5 and medians of 6 and 5 ms, the ratio is 1.2 and the text reads "<=1.5x floor met". A row
// with nothing to judge yields "-".
std::string verdict(const Row& row) {
  std::vector<std::string> parts;
  const auto judge = [&parts](std::string what, bool met) { parts.push_back(what + (met ? " met" : " MISSED")); };
  const Measurement& m = row.measurement;
  char target[64];
  if (row.measured->floor_target > 0) {
    std::snprintf(target, sizeof target, "<=%.1fx floor", row.measured->floor_target);
    judge(target, ratio(m.command, m.floor) <= row.measured->floor_target);
  }
  if (row.measured->reference_target > 0) {
    std::snprintf(target, sizeof target, "<=%.1fx ref", row.measured->reference_target);
    judge(target, ratio(m.command, m.reference) <= row.measured->reference_target);
  }
  // The absolute limits are judged from 100,000 persons upwards, so a 10k run of the same case
  // shows no p50 or p95 verdict.
  if (row.measured->latency_target && row.persons >= 100'000) {
    judge("p50<=10ms", m.command.median() <= 10);
    judge("p95<=50ms", m.command.p95() <= 50);
  }
  if (!m.sql_difference.empty()) parts.push_back("SQL differs");
  std::string text;
  for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text.empty() ? "-" : text;
}

void print_row(const Row& row) {
  const auto& m = row.measurement;
  std::printf("%-5s %-44s %9.3f %9.3f %9.3f %6.2f %9.3f %6.3f %5zu %9zu  %s\n", row.size.c_str(), row.label.c_str(),
              m.command.median(), m.command.p95(), m.floor.median(), ratio(m.command, m.floor), m.reference.median(),
              ratio(m.command, m.reference), m.command.milliseconds.size(), m.reply_bytes, verdict(row).c_str());
  // Flushing makes the line visible as soon as its case is done, even when the output goes to a
  // pipe and would be buffered.
  std::fflush(stdout);
}

void print_header() {
  // The column widths repeat those in print_row; change both formats together or the headings
  // drift off their numbers.
  std::printf("%-5s %-44s %9s %9s %9s %6s %9s %6s %5s %9s  %s\n", "size", "command", "med ms", "p95 ms", "floor med",
              "x flr", "ref med", "x ref", "n", "reply B", "target");
}

}  // namespace

int main(int argc, char** argv) try {
  const Options options = parse_options(argc, argv);
  std::filesystem::create_directories(options.data);
  std::vector<Row> rows;
  // Keeps the cases of every size alive until the summary, since rows point into these lists.
  // Adding another size may move the inner vectors, but their elements stay at the same addresses.
  std::vector<std::vector<Case>> all_cases;
  for (const int persons : options.sizes) {
    auto seeded = cached_dataset(options.data, persons, std::cerr, options.dataset);
    if (!seeded) {
      std::cerr << "seeding failed: " << seeded.error().display() << "\n";
      return 1;
    }
    // The writes of the run go to a copy: the cached database stays as it was seeded.
    const auto scratch = options.data / ("run-" + size_label(persons));
    // A run that was cut short can leave this folder behind, and the copy below fails on files
    // that already exist.
    std::filesystem::remove_all(scratch);
    std::filesystem::copy(*seeded, scratch, std::filesystem::copy_options::recursive);
    {
      // The application lives in its own block so that it is destroyed before its folder is
      // removed.
      BenchApp app(scratch);
      if (auto opened = app.open(); !opened) {
        std::cerr << "open failed: " << opened.error().display() << "\n";
        return 1;
      }
      std::cerr << "measuring " << size_label(persons) << " persons\n";
      print_header();
      all_cases.push_back(make_cases(app));
      for (const Case& measured : all_cases.back()) {
        // An empty filter is found at the start of any label, so without --only no case is
        // skipped.
        if (measured.label.find(options.only) == std::string::npos) continue;
        Row row{size_label(persons), measured.label, measure(app, measured, options.budget_seconds), &measured,
                persons};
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
  std::printf("\nSummary (medians and p95 in ms; x flr = command / floor, x ref = command / reference, medians)\n");
  print_header();
  for (const Row& row : rows) print_row(row);
  return 0;
} catch (const std::exception& error) {
  std::cerr << "benchmark failed: " << error.what() << "\n";
  return 1;
}
