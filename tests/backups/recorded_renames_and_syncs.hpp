#pragma once

#include <string>
#include <vector>

namespace lumevrin::testing {

// While one lives, every rename and fsync this test program makes is recorded in order, as
// "rename <new path>", "sync folder <path>" or "sync file <path>", paths as the system resolves
// them: a folder's sync after a rename is what makes the new name survive a power cut.
class RecordedRenamesAndSyncs {
 public:
  RecordedRenamesAndSyncs();
  RecordedRenamesAndSyncs(const RecordedRenamesAndSyncs&) = delete;
  RecordedRenamesAndSyncs& operator=(const RecordedRenamesAndSyncs&) = delete;
  ~RecordedRenamesAndSyncs();

  std::vector<std::string> events() const;
};

}  // namespace lumevrin::testing
