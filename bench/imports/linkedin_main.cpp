// The LinkedIn connections import at a full network's size: every row with an e-mail, first
// into an empty database (each row creates a person), then the same file again (each row finds
// its person by e-mail). The floor inserts the same persons through one prepared statement in
// one transaction on the same kind of database.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/bench_app.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void write_connections(const fs::path& file, int rows) {
  std::ofstream out(file, std::ios::binary);
  out << "First Name,Last Name,Email Address,Company,Position,Connected On\n";
  for (int row = 0; row < rows; ++row) {
    out << "First" << row << ",Last" << row << ",person" << row << "@example" << row % 500 << ".com,Company "
        << row % 3000 << ",Engineer,01 Jan 2024\n";
  }
}

// Seconds for one import through the dispatch; exits on failure.
double import_once(lumevrin::bench::BenchApp& app, const fs::path& file) {
  const std::string arguments = nlohmann::json{{"path", file.string()}}.dump();
  const auto start = Clock::now();
  auto reply = app.call("import_linkedin_csv", arguments);
  const double elapsed = seconds_since(start);
  if (!reply) {
    std::fprintf(stderr, "import failed: %s\n", reply.error().c_str());
    std::exit(1);
  }
  return elapsed;
}

double floor_inserts(const fs::path& folder, int rows) {
  lumevrin::bench::BenchApp app(folder);
  if (!app.open()) std::exit(1);
  auto db = app.db().lock();
  const auto start = Clock::now();
  if (!(*db)->execute_batch("BEGIN")) std::exit(1);
  auto statement = (*db)->prepare(
      "INSERT INTO persons (id, first_name, last_name, professional_email, role, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, ?4, 'Engineer', 't', 't')");
  for (int row = 0; row < rows; ++row) {
    const std::string n = std::to_string(row);
    if (!statement->bind_all("id" + n, "First" + n, "Last" + n, "person" + n + "@example.com") || !statement->step()) {
      std::exit(1);
    }
    statement->reset();
  }
  if (!(*db)->execute_batch("COMMIT")) std::exit(1);
  return seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 30000;
  const fs::path root = fs::temp_directory_path() / ("lumevrin-linkedin-bench-" + std::to_string(::getpid()));
  fs::create_directories(root);
  const fs::path file = root / "Connections.csv";
  write_connections(file, rows);

  const double floor = floor_inserts(root / "floor", rows);
  lumevrin::bench::BenchApp app(root / "import");
  if (!app.open()) return 1;
  const double created = import_once(app, file);
  const double matched = import_once(app, file);

  std::printf("%-34s %9s %9s %7s\n", "LinkedIn import, rows with e-mails", "import s", "floor s", "ratio");
  std::printf("%-34s %9.2f %9.2f %6.1fx\n", ("  " + std::to_string(rows) + " new persons").c_str(), created, floor,
              created / floor);
  std::printf("%-34s %9.2f %9.2f %6.1fx\n", ("  " + std::to_string(rows) + " found by e-mail").c_str(), matched,
              floor, matched / floor);
  fs::remove_all(root);
  return 0;
}
