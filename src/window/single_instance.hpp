#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/profile.hpp"

typedef struct _GtkApplication GtkApplication;

namespace lumevrin::window {

// The application id a start registers on the session bus. One instance runs per user and per
// configuration folder: the default folder gives the plain identifier; another one (tests,
// or a user's second set of data under its own XDG_CONFIG_HOME) gives the identifier followed
// by a hash of the folder, so starts over distinct folders never meet.
std::string application_id(const std::filesystem::path& config_dir, const std::filesystem::path& home);

// The per-user instance over GtkApplication. `automation` runs (end-to-end tests) are never
// unique, so many can run at once on one bus.
class SingleInstance {
 public:
  SingleInstance(const std::string& id, bool automation);
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Registers on the session bus. When another instance already holds the id, asks it to take
  // the profile change and bring its window forward, and answers true: this start then ends.
  // Without a session bus the start goes on alone.
  bool hand_over(const ProfileChange& profile);

  // What the running instance does when a later start hands over to it.
  void on_activate(std::function<void()> present);
  void on_profile(std::function<void(const ProfileChange&)> store);

  GtkApplication* application() const { return application_; }
  // Gives the id back at once, so that a restarted program can take it.
  void release();

 private:
  GtkApplication* application_;
  std::function<void()> present_;
  std::function<void(const ProfileChange&)> store_profile_;
};

}  // namespace lumevrin::window
