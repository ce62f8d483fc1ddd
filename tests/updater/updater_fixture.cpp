/*
 * Builds what an updater test needs by running the real openssl and minisign commands: throwaway
 * certificates, signing keys and TLS servers on the loopback address. Child processes start
 * through spawn; run_tool waits for a command to end, while the two server classes keep the
 * process id and stop the process in their destructors. A server picks its own port, which is read
 * back from its output file, so its constructor returns only once it listens. Keys and
 * certificates are made once per suite and shared, whereas SetUp gives each test its own server,
 * environment and settings. Responses are plain files under www, written before the client asks
 * for them.
 */
#include "updater_fixture.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sodium.h>

#include "services/updater/updater_settings.hpp"

extern char** environ;

namespace lumevrin::updater::testing {
namespace {

using namespace std::chrono_literals;

// Ties the action list to a scope, so it is also freed when spawn throws.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// `input`, when given, becomes the tool's standard input.
pid_t spawn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
            const std::filesystem::path& output, int input = -1) {
  FileActions actions;
  if (input >= 0) {
    // The copy made by dup2 lacks the close-on-exec flag, so standard input survives the exec even
    // when `input` itself is closed by it.
    posix_spawn_file_actions_adddup2(actions.get(), input, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  // File actions run in the order they were added, so a relative `output` is resolved before the
  // change of folder below. O_TRUNC clears what an earlier run left, which listening_port could
  // otherwise take for this server's port.
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, output.empty() ? "/dev/null" : output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
  std::vector<char*> argv;
  // The pointers borrow from `arguments`, which outlives the call; the cast only satisfies the C
  // signature. The list must end with a null pointer.
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // Searches PATH and returns an error number instead of setting errno. Passing environ hands on
  // variables set just before, which run_inside relies on.
  if (posix_spawnp(&pid, argv[0], actions.get(), nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + arguments[0]);
  }
  return pid;
}

// The port an `openssl s_server` names in `output` once it listens.
int listening_port(const std::filesystem::path& output) {
  for (int attempt = 0; attempt < 3000; ++attempt) {
    std::istringstream lines(read_text(output));
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("ACCEPT ")) return std::stoi(line.substr(line.rfind(':') + 1));
    }
    std::this_thread::sleep_for(10ms);
  }
  throw std::runtime_error("openssl s_server did not start");
}

// Waiting after the signal means the process is gone and reaped on return. Until it is reaped its
// id cannot be reused, so the signal reaches no other process even if the server ended early.
void stop_server(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Needs at least two arguments, because the message names the program and its first option. An end
// by signal counts as failure too, since run_tool then answers -1.
void require_tool(const std::vector<std::string>& arguments, const std::filesystem::path& folder = {}) {
  if (run_tool(arguments, folder) != 0) throw std::runtime_error(arguments[0] + " " + arguments[1] + " failed");
}

}  // namespace

// A file that cannot be opened reads as an empty string, so callers see a log that does not exist
// yet as having no lines.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string base64(const std::string& bytes) {
  // The length from libsodium includes the terminating NUL: 3 bytes need 4 characters plus 1, and
  // pop_back below leaves the 4.
  std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();  // the terminating NUL
  return text;
}

// Answers -1 when a signal ended the tool, which no exit status (0 to 255) can equal.
int run_tool(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
             const std::filesystem::path& output) {
  pid_t pid = spawn(arguments, folder, output);
  int status = 0;
  // A wait interrupted by a signal is repeated; otherwise `status` would still be 0 and the tool
  // would seem to have succeeded.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The order matters: openssl does not create folders, and the server certificate is signed with
// the authority's certificate and key, so those are made first.
TestPki::TestPki(const std::filesystem::path& folder)
    : ca(folder / "ca.pem"), certificate(folder / "server.pem"), key(folder / "server.key") {
  std::filesystem::create_directories(folder);
  // `-nodes` leaves the key unencrypted, so openssl asks for no passphrase; its standard input is
  // /dev/null and could not answer.
  const std::vector<std::string> new_key = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "2"};
  std::vector<std::string> make_ca = {"openssl", "req", "-x509", "-keyout", (folder / "ca.key").string(), "-out",
                                      ca.string(), "-subj", "/CN=Lumevrin Test CA"};
  make_ca.insert(make_ca.end(), new_key.begin(), new_key.end());
  require_tool(make_ca);
  // Clients match an address in a URL against the subjectAltName entry, so the common name alone
  // would not do. CA:FALSE keeps this certificate from counting as an authority itself.
  std::vector<std::string> make_server = {
      "openssl", "req", "-x509", "-keyout", key.string(), "-out", certificate.string(), "-subj", "/CN=127.0.0.1",
      "-addext", "subjectAltName=IP:127.0.0.1", "-addext", "basicConstraints=critical,CA:FALSE", "-CA", ca.string(),
      "-CAkey", (folder / "ca.key").string()};
  make_server.insert(make_server.end(), new_key.begin(), new_key.end());
  require_tool(make_server);
}

Signer::Signer(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
  // `-W` makes a key without a password, so later signing runs unattended, and `-f` replaces an
  // existing pair. From here on only folder_ holds the path, as the parameter was moved from.
  require_tool({"minisign", "-G", "-W", "-f", "-p", (folder_ / "key.pub").string(), "-s", (folder_ / "key.sec").string()});
}

std::string Signer::sign(const std::filesystem::path& file, bool legacy, const std::string& trusted_comment) const {
  const auto signature = file.string() + ".minisig";
  std::vector<std::string> arguments = {"minisign", "-S", "-s", (folder_ / "key.sec").string(), "-m", file.string(),
                                        "-x", signature, "-t", trusted_comment};
  if (legacy) arguments.push_back("-l");
  require_tool(arguments);
  return base64(read_text(signature));
}

TlsServer::TlsServer(const std::filesystem::path& folder, const TestPki& pki) {
  std::filesystem::create_directories(folder);
  // The output goes beside the served folder, not into it, so it cannot be requested or clash with
  // a response's name.
  const auto output = folder.parent_path() / "server.out";
  // Port 0 lets the kernel choose a free port. The server looks up requested paths in its working
  // folder, hence `folder`.
  pid_ = spawn({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", pki.certificate.string(), "-key",
                pki.key.string(), "-HTTP"},
               folder, output);
  port_ = listening_port(output);
}

TlsServer::~TlsServer() { stop_server(pid_); }

StreamServer::StreamServer(const std::filesystem::path& folder, const TestPki& pki) {
  std::filesystem::create_directories(folder);
  int ends[2];
  // With close-on-exec on both ends the server inherits only its standard input. If it also held
  // the write end, closing input_ would not give it end of input.
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  input_ = ends[1];
  // A write after the server has gone must fail, not end the tests.
  signal(SIGPIPE, SIG_IGN);
  // Not quiet, or it would not name its port; what the test sends never starts with one of
  // the letters it reads as a command.
  pid_ = spawn({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", pki.certificate.string(), "-key",
                pki.key.string(), "-naccept", "1"},
               folder, folder / "stream.out", ends[0]);
  // Once this copy is closed the server is the only reader, so writes fail after it has gone and
  // send can answer false.
  close(ends[0]);
  port_ = listening_port(folder / "stream.out");
}

StreamServer::~StreamServer() {
  close(input_);
  stop_server(pid_);
}

// A partial write counts as failure too. The call can block while the pipe is full.
bool StreamServer::send(std::string_view bytes) {
  return write(input_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::unique_ptr<TempDir> UpdaterTest::shared_;
std::unique_ptr<TestPki> UpdaterTest::pki_;
std::unique_ptr<TestPki> UpdaterTest::other_pki_;
std::unique_ptr<Signer> UpdaterTest::signer_;
std::unique_ptr<Signer> UpdaterTest::other_signer_;

// The temporary folder comes first because the others are created below it. The "other" pairs are
// valid in themselves, but the settings name only pki_ and signer_.
void UpdaterTest::SetUpTestSuite() {
  shared_ = std::make_unique<TempDir>();
  pki_ = std::make_unique<TestPki>(*shared_ / "pki");
  other_pki_ = std::make_unique<TestPki>(*shared_ / "other-pki");
  signer_ = std::make_unique<Signer>(*shared_ / "keys");
  other_signer_ = std::make_unique<Signer>(*shared_ / "other-keys");
}

// shared_ goes last, as the key and certificate files lie in its folder.
void UpdaterTest::TearDownTestSuite() {
  signer_.reset();
  other_signer_.reset();
  pki_.reset();
  other_pki_.reset();
  shared_.reset();
}

void UpdaterTest::SetUp() {
  // Loopback only, whatever proxy the environment names; the installer's folder is the test's.
  setenv("no_proxy", "127.0.0.1", 1);
  setenv("XDG_CACHE_HOME", (app.root() / "cache").c_str(), 1);
  // The installer starts in the home folder, and its copy on disk goes below it.
  setenv("HOME", app.root().c_str(), 1);
  // The server must run before url() can name its port. The app opens last, with environment,
  // server and settings already in place.
  server = std::make_unique<TlsServer>(www, *pki_);
  use_endpoint(url("feed.json"));
  app.open();
}

void UpdaterTest::TearDown() {
  set_updater_settings_for_testing(std::nullopt);
  server.reset();
}

// Replaces the whole settings, keeping this suite's key and authority, so a test can change the
// endpoint or the times alone.
void UpdaterTest::use_endpoint(const std::string& endpoint, TransferTimes times) {
  set_updater_settings_for_testing(UpdaterSettings{{endpoint}, signer_->public_key(), pki_->ca, times});
}

std::string UpdaterTest::url(const std::string& name) const {
  return "https://127.0.0.1:" + std::to_string(server->port()) + "/" + name;
}

void UpdaterTest::serve(const std::string& name, const std::string& body, const std::string& status,
                        const std::string& headers, bool announce_length) {
  // `headers` must end each line with CRLF itself. The body "hi" gets "Content-Length: 2", then
  // the empty line that ends the headers, then the two bytes.
  std::string response = "HTTP/1.1 " + status + "\r\n" + headers;
  if (announce_length) response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  write_file_bytes(www / name, response + "\r\n" + body);
}

void UpdaterTest::offer(const std::string& version, const std::string& name, const std::string& signature) {
  offer_from(version, url(name), signature);
}

// The arguments are pasted into the JSON unescaped, so they must hold no quotes or backslashes.
void UpdaterTest::offer_from(const std::string& version, const std::string& download_url, const std::string& signature) {
  serve_feed(R"({"version":")" + version + R"(","notes":"Faster search","pub_date":"2025-11-20T14:05:07.250+01:00",)" +
             R"("platforms":{"linux-x86_64":{"url":")" + download_url + R"(","signature":")" + signature + R"("}}})");
}

std::string UpdaterTest::signed_by_update_key(const std::string& bytes) {
  // The copy lies outside www, so signing does not serve it. The signature covers the bytes, not
  // the path they had.
  const auto unsigned_copy = app.root() / "signing" / "file";
  write_file_bytes(unsigned_copy, bytes);
  return signer_->sign(unsigned_copy);
}

void UpdaterTest::offer_signed(const std::string& installer, const std::string& name) {
  serve(name, installer);
  offer("1.3.0", name, signed_by_update_key(installer));
}

constexpr const char* kInsideVariable = "LUMEVRIN_UPDATER_TEST_INSIDE";

bool UpdaterTest::inside() { return std::getenv(kInsideVariable) != nullptr; }

void UpdaterTest::run_inside(const std::vector<std::string>& wrapper) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::vector<std::string> command = wrapper;
  // Resolved here, because in the wrapper's process /proc/self/exe would name the wrapper.
  command.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
  command.push_back(std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name());
  const auto output = app.root() / "inside.txt";
  // The variable is set only around the inner run: the child inherits it and does not start yet
  // another run, and later tests in this process are again outside.
  setenv(kInsideVariable, "1", 1);
  const int status = run_tool(command, {}, output);
  unsetenv(kInsideVariable);
  const std::string text = read_text(output);
  // GoogleTest prints this banner as it starts, so its absence means the wrapper did not get as
  // far as the test program.
  if (text.find("[==========]") == std::string::npos) {
    GTEST_SKIP() << "could not run the test through " << wrapper.front() << " (exit status " << status << ")";
  }
  // A skipped test also exits with 0, so the text has to tell it from a passed one. GTEST_SKIP
  // leaves only this function; the calling test carries on after it.
  if (status == 0 && text.find("[  SKIPPED ]") != std::string::npos) GTEST_SKIP() << text;
  EXPECT_EQ(status, 0) << text;
}

std::vector<std::string> UpdaterTest::log_lines() const {
  std::vector<std::string> lines;
  std::istringstream text(read_text(app.root() / "logs" / "updater.log"));
  // The stamp "2025-06-01 09:30:00.005 " is 10 + 1 + 12 + 1 = 24 characters. A line no longer than
  // that is kept whole.
  for (std::string line; std::getline(text, line);) lines.push_back(line.size() > 24 ? line.substr(24) : line);
  return lines;
}

}  // namespace lumevrin::updater::testing
