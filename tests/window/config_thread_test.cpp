/*
 * Tests that the app configuration is built on a separate thread with a chosen name and stack
 * size, that an exception there comes back as an error value, and that the built configuration has
 * the expected contents.
 */
#include "window/config_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>

namespace lumevrin::window {
namespace {

TEST(ConfigThread, BuildsOnANamedThreadWithAnEightMebibyteStack) {
  std::size_t stack = 0;
  // Linux thread names hold at most 15 characters and the terminating NUL.
  char name[16] = {};
  // The callback runs on the new thread and writes to these locals, which are read only after the
  // configuration has been handed back.
  auto config = build_config_on_thread([&] {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    pthread_getname_np(pthread_self(), name, sizeof name);
    return build_app_config();
  });
  ASSERT_TRUE(config);
  // At least, not exactly, because the system may round a stack size up.
  EXPECT_GE(stack, kConfigThreadStack);
  EXPECT_STREQ(name, "app-config");
  EXPECT_EQ(config->version, "1.2.1");
}

TEST(ConfigThread, ReportsABuildThatFails) {
  // The return type must be spelled out: a body that only throws would be deduced as void.
  auto config = build_config_on_thread([]() -> AppConfig { throw std::runtime_error("no assets"); });
  ASSERT_FALSE(config);
  EXPECT_EQ(config.error().failure, ConfigFailure::BuildFailed);
  EXPECT_EQ(config.error().detail, "no assets");
}

TEST(AppConfig, CarriesTheWindowAndThePolicy) {
  const AppConfig config = build_app_config();
  EXPECT_EQ(config.window.label, "main");
  EXPECT_EQ(config.window.url, "index.html");
  EXPECT_EQ(config.window.title, "Lumevrin");
  EXPECT_EQ(std::pair(config.window.width, config.window.height), std::pair(1280, 800));
  EXPECT_EQ(std::pair(config.window.min_width, config.window.min_height), std::pair(900, 600));
  EXPECT_FALSE(config.window.center);
  EXPECT_FALSE(config.window.maximized);
  EXPECT_EQ(config.updater.pubkey.size(), 152u);
  // Asserted, because the next line reads element 0.
  ASSERT_EQ(config.updater.endpoints.size(), 1u);
  EXPECT_TRUE(config.updater.endpoints[0].ends_with("/api/lumevrin/updater/latest.json"));
  bool has_index = false;
  for (const auto& asset : config.assets) has_index = has_index || asset.path == "/index.html";
  EXPECT_TRUE(has_index);
}

}  // namespace
}  // namespace lumevrin::window
