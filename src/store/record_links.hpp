#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"
#include "core/sqlite/statement.hpp"

namespace lumevrin::store {

// The table of (owner, linked) pairs that holds a kind's link member. Every link table has a
// primary key on the pair and a cascading foreign key on each side.
struct LinkTable {
  // The linked ids of the owner ?1.
  std::string_view select_for_owner;
  // Every pair as (owner, linked), for lists: one pass over the table in place of one query per
  // record. Where the record's own reads give its ids in index order, this reads the same
  // index in the same order, so a list and a get answer the same bytes.
  std::string_view select_all_pairs;
  std::string_view delete_for_owner;
  // INSERT OR IGNORE of one pair, its parameters in the table's column order.
  std::string_view insert_pair;
  // Which of ?1 and ?2 of `insert_pair` takes the owner id.
  int owner_parameter = 1;
  // Persons never become their own secondary source: the id is dropped before the table's CHECK
  // could refuse the whole save.
  bool skips_owner_id = false;
};

// Reads the link lists of one record after another on one prepared statement.
//
// A read error fails the record rather than ending its list early: the edit form sends the list
// back on save, so a truncated list would delete links. Only a value that is not text, which no
// foreign key can hold, is left out.
class LinkReader {
 public:
  static Result<LinkReader> prepare(sqlite::Connection& connection, const LinkTable& links);
  Result<std::vector<std::string>> ids_of(const std::string& owner_id);

 private:
  explicit LinkReader(sqlite::Statement statement) : statement_(std::move(statement)) {}
  sqlite::Statement statement_;
};

// The pairs of a link table grouped by owner: every id in one buffer, so a table of many pairs
// costs a few allocations, not one per id. Within an owner the ids keep the statement's order.
//
// A list looks up one owner per row, in its own order, with the groups long out of the cache:
// each owner's ids are also written once as a JSON array right after the owner's id, and the
// owners are found in one flat table, so a look-up touches about two places in memory.
class LinkGroups {
 public:
  // The ids linked to `owner`, in order; empty for an owner without links. Valid while the
  // groups live.
  std::span<const std::string_view> of(std::string_view owner) const;
  std::vector<std::string> copy_of(std::string_view owner) const;
  // The same ids as a compact JSON array, "[]" for an owner without links; `hash` is the
  // owner's hash_of, computed once for both calls of a row.
  std::string_view json_of(std::string_view owner, std::size_t hash) const;
  // Starts fetching the owner's place in the table into the cache, for a json_of a little later.
  void prefetch(std::size_t hash) const;
  static std::size_t hash_of(std::string_view owner) { return std::hash<std::string_view>{}(owner); }

 private:
  friend Result<LinkGroups> read_link_groups(sqlite::Statement& statement);
  struct Group {
    std::size_t hash = 0;
    // The owner's id, then its JSON array, in `written_`.
    std::size_t owner_at = kUnused;
    std::uint32_t owner_size = 0;
    std::uint32_t json_size = 0;
    // Its ids in `linked_`.
    std::uint32_t linked_begin = 0;
    std::uint32_t linked_end = 0;
  };
  static constexpr std::size_t kUnused = static_cast<std::size_t>(-1);

  void add_group(std::string_view owner, std::uint32_t linked_begin, std::uint32_t linked_end);
  const Group* find(std::string_view owner, std::size_t hash) const;

  // On the heap, so that the views below stay valid when the groups move.
  std::unique_ptr<std::string> text_ = std::make_unique<std::string>();
  std::vector<std::string_view> linked_;
  std::string written_;
  // Open addressing with linear probing, a power of two at most half full.
  std::vector<Group> table_;
};

// The links of the row a list is writing. Looking an owner up waits on memory the rows read
// since have pushed out of the cache: the fetch starts when the row is read and overlaps the
// writing of the members before the list.
class RowLinks {
 public:
  RowLinks(const LinkGroups& groups, std::string_view owner)
      : groups_(groups), owner_(owner), hash_(LinkGroups::hash_of(owner)) {
    groups_.prefetch(hash_);
  }
  std::string_view json() const { return groups_.json_of(owner_, hash_); }

 private:
  const LinkGroups& groups_;
  std::string_view owner_;
  std::size_t hash_;
};

// The whole link table in one pass, for lists that would otherwise run one query per record.
// Read errors fail the same way as in LinkReader.
Result<LinkGroups> read_all_links(sqlite::Connection& connection, const LinkTable& links);
// As read_all_links, for a statement of (owner, linked) pairs whose ?1 is `parameter`.
Result<LinkGroups> read_link_pairs(sqlite::Connection& connection, std::string_view pairs_sql,
                                   std::string_view parameter);

// Replaces the owner's links by `linked_ids`, in the order given, inside the caller's
// transaction. A repeated id yields one row; an id that names no record fails with SQLite's
// foreign-key error, and the caller's rollback undoes the whole save.
Status replace_links(sqlite::Connection& connection, const LinkTable& links, const std::string& owner_id,
                     const std::vector<std::string>& linked_ids);

}  // namespace lumevrin::store
