/*
 * Tests when the updater's environment variables replace the settings built into the program. Each
 * test sets the variables, calls apply_automation_updater_settings and reads the outcome from
 * configured_settings. Both the environment and the override belong to the whole process, so
 * TearDown clears them for the next test.
 */
#include "window/automation_updater.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "services/updater/updater_config.hpp"
#include "services/updater/updater_settings.hpp"

namespace lumevrin::window {
namespace {

class AutomationUpdater : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LUMEVRIN_UPDATER_ENDPOINT", "https://127.0.0.1:4443/feed.json", 1);
    setenv("LUMEVRIN_UPDATER_PUBKEY", "dGVzdCBrZXk=", 1);
    setenv("LUMEVRIN_UPDATER_CA", "/tmp/test-ca.pem", 1);
  }
  void TearDown() override {
    updater::set_updater_settings_for_testing(std::nullopt);
    for (const char* name : {"LUMEVRIN_UPDATER_ENDPOINT", "LUMEVRIN_UPDATER_PUBKEY", "LUMEVRIN_UPDATER_CA"}) unsetenv(name);
  }
  // Compares endpoint, key and authority together, so a partly applied override does not pass as
  // the build's settings.
  static bool uses_build_settings() {
    const auto settings = updater::configured_settings();
    return settings.endpoints == std::vector<std::string>{std::string(updater::kUpdaterEndpoints[0])} &&
           settings.pubkey == updater::kUpdatePublicKey && !settings.ca_file;
  }
};

TEST_F(AutomationUpdater, AnOrdinaryRunIgnoresTheVariables) {
  apply_automation_updater_settings(false);
  EXPECT_TRUE(uses_build_settings());
}

TEST_F(AutomationUpdater, AnAutomatedRunTakesTheTestFeedKeyAndAuthority) {
  apply_automation_updater_settings(true);
  const auto settings = updater::configured_settings();
  EXPECT_EQ(settings.endpoints, std::vector<std::string>{"https://127.0.0.1:4443/feed.json"});
  EXPECT_EQ(settings.pubkey, "dGVzdCBrZXk=");
  EXPECT_EQ(settings.ca_file, std::filesystem::path("/tmp/test-ca.pem"));
}

TEST_F(AutomationUpdater, AFeedWithoutItsKeyKeepsTheBuildSettings) {
  // Endpoint and authority stay set, yet neither may be used: without the key the override is
  // refused as a whole, since a test feed would otherwise be paired with the build's key.
  unsetenv("LUMEVRIN_UPDATER_PUBKEY");
  apply_automation_updater_settings(true);
  EXPECT_TRUE(uses_build_settings());
}

}  // namespace
}  // namespace lumevrin::window
