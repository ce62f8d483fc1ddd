#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/updater/download/transfer_times.hpp"
#include "support/file_bytes.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"

namespace lumevrin::updater::testing {

using lumevrin::testing::TempDir;
using lumevrin::testing::TestApp;
using lumevrin::testing::write_file_bytes;

std::string read_text(const std::filesystem::path& path);
std::string base64(const std::string& bytes);

// Runs a tool with its output discarded, or written to `output`; answers its exit status.
int run_tool(const std::vector<std::string>& arguments, const std::filesystem::path& folder = {},
             const std::filesystem::path& output = {});

// A certificate authority and a certificate for 127.0.0.1 that it signed, made with openssl.
struct TestPki {
  explicit TestPki(const std::filesystem::path& folder);
  std::filesystem::path ca;
  std::filesystem::path certificate;
  std::filesystem::path key;
};

// A minisign key pair made with Debian's minisign.
class Signer {
 public:
  explicit Signer(std::filesystem::path folder);
  // The configured form of the public key: Base64 of the public-key file.
  std::string public_key() const { return base64(read_text(folder_ / "key.pub")); }
  // The feed's form of a signature: Base64 of the signature file.
  std::string sign(const std::filesystem::path& file, bool legacy = false,
                   const std::string& trusted_comment = "lumevrin release") const;

 private:
  std::filesystem::path folder_;
};

// `openssl s_server -HTTP` on a free loopback port: each file of its folder holds a whole
// HTTP response, which it sends back for the request of that path.
class TlsServer {
 public:
  TlsServer(const std::filesystem::path& folder, const TestPki& pki);
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;
  ~TlsServer();
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// `openssl s_server` on a free loopback port that sends its one client what the test writes to
// it, when the test writes it: for answers that come slowly.
class StreamServer {
 public:
  StreamServer(const std::filesystem::path& folder, const TestPki& pki);
  StreamServer(const StreamServer&) = delete;
  StreamServer& operator=(const StreamServer&) = delete;
  ~StreamServer();
  int port() const { return port_; }
  // False once the server has gone (its client left).
  bool send(std::string_view bytes);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  int input_ = -1;
};

// Keys, certificates and a fresh program with its own loopback feed for every test.
class UpdaterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  std::string url(const std::string& name) const;
  // Serves `body` under `name` with the given status line and headers (Content-Length added
  // unless `announce_length` is false).
  void serve(const std::string& name, const std::string& body, const std::string& status = "200 OK",
             const std::string& headers = "Content-Type: application/octet-stream\r\n", bool announce_length = true);
  void serve_feed(const std::string& json) { serve("feed.json", json, "200 OK", "Content-Type: application/json\r\n"); }
  // A feed offering `version` whose installer for this platform is served under `name`.
  void offer(const std::string& version, const std::string& name, const std::string& signature);
  void offer_from(const std::string& version, const std::string& download_url, const std::string& signature);
  // The feed's form of a signature of `bytes` by the update key.
  std::string signed_by_update_key(const std::string& bytes);
  // Serves `installer` with a signature by the update key and offers it as 1.3.0.
  void offer_signed(const std::string& installer, const std::string& name = "installer");
  void use_endpoint(const std::string& endpoint, TransferTimes times = {});

  // Whether this run is the one run_inside started.
  static bool inside();
  // Runs the current test again in a new process started through `wrapper` (unshare …), where
  // inside() is true; fails with the inner run's output unless it passed, skips when it skipped
  // or when `wrapper` could not start it.
  void run_inside(const std::vector<std::string>& wrapper);

  // The log's lines without their time stamps.
  std::vector<std::string> log_lines() const;
  std::filesystem::path cache_dir() const { return app.root() / "cache" / "com.lumevrin.lumevrin"; }

  static std::unique_ptr<TempDir> shared_;
  static std::unique_ptr<TestPki> pki_;
  static std::unique_ptr<TestPki> other_pki_;
  static std::unique_ptr<Signer> signer_;
  static std::unique_ptr<Signer> other_signer_;

  TestApp app;
  std::filesystem::path www = app.root() / "www";
  std::unique_ptr<TlsServer> server;
};

}  // namespace lumevrin::updater::testing
