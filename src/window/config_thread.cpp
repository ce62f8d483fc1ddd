/*
 * Builds the AppConfig on a thread of its own and brings the result, or the reason for its
 * absence, back to the caller. A Job on the caller's stack carries the build function in and the
 * outcome out; pthread_join keeps it alive long enough and makes the thread's writes visible.
 */
#include "window/config_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <optional>

#include "core/app_error.hpp"

namespace lumevrin::window {
namespace {

struct Job {
  // A reference is enough, since the caller waits for the thread before its argument goes away.
  const std::function<AppConfig()>& build;
  std::optional<AppConfig> config;
  std::string failure;
};

void* run_job(void* data) {
  auto& job = *static_cast<Job*>(data);
  pthread_setname_np(pthread_self(), "app-config");
  // An exception that left the thread's start function would end the process, so it is turned into
  // text here and config stays empty.
  try {
    job.config = job.build();
  } catch (const std::exception& error) {
    job.failure = error.what();
  } catch (...) {
    job.failure = "unknown error";
  }
  return nullptr;
}

}  // namespace

models::Expected<AppConfig, ConfigError> build_config_on_thread(const std::function<AppConfig()>& build) {
  Job job{build, std::nullopt, {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // The pthread calls return their error number instead of setting errno. A failed stack size
  // skips the creation, and both failures share the one check below.
  int error = pthread_attr_setstacksize(&attributes, kConfigThreadStack);
  pthread_t thread{};
  if (error == 0) error = pthread_create(&thread, &attributes, run_job, &job);
  pthread_attr_destroy(&attributes);
  if (error != 0) return std::unexpected(ConfigError{ConfigFailure::ThreadNotStarted, os_error_text(error)});
  pthread_join(thread, nullptr);
  // An empty config after the join means that the build threw; failure then holds its text.
  if (!job.config) return std::unexpected(ConfigError{ConfigFailure::BuildFailed, job.failure});
  return std::move(*job.config);
}

}  // namespace lumevrin::window
