#pragma once

namespace lumevrin::updater {

// Opens the folder `name` in `parent` where it stands, never through a link: -1 with errno set
// when it cannot (ELOOP or ENOTDIR for a link or a file).
int open_folder_no_link(int parent, const char* name);

// What keeps the open folder `folder` from being the user's own, closed to everyone else: what
// lies in such a folder stays as this program left it.
enum class FolderFault { None, Unreadable, OtherUsers, WritableByOthers };
FolderFault private_folder_fault(int folder);

}  // namespace lumevrin::updater
