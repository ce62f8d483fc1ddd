#pragma once

#include <filesystem>
#include <string>

#include "core/app_error.hpp"

namespace lumevrin::store {

// The folder `attachments` beside the database file, always absolute: the stored paths must
// keep naming the same files whatever the working folder. A database path without a parent
// folder (empty or a root) is "invalid db path".
Result<std::filesystem::path> attachment_store(const std::filesystem::path& db_path);

// The name the user sees: the source's last component, or "file" when it has none (a root, or
// a path ending in "..").
std::string attached_file_name(const std::filesystem::path& source);

// The copy's name in the store: the id, then "." and the source's extension in its own letter
// case, when it has one (a lone leading dot, as in ".bashrc", starts no extension).
std::string stored_name(const std::string& id, const std::string& file_name);
// The text after the last dot of `file_name`, or empty.
std::string extension_of(const std::string& file_name);

// Whether `stored_path`, with every link followed, names something inside `store`. Rows of an
// edited or foreign database can point anywhere; only what the store holds may be deleted or
// launched.
bool is_inside_store(const std::filesystem::path& store, const std::filesystem::path& stored_path);

}  // namespace lumevrin::store
