#pragma once

// The statements of persons, companies, actions and projects, shared by the four. Each kind is
// described once as a RecordKind (its statements, row mapper, link table and deviations); the
// reads and writes below never name a kind, and the commands' bodies (commands/record_commands)
// hold the lock around them.

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_links.hpp"
#include "store/stored_row.hpp"
#include "core/app_error.hpp"
#include "core/clock.hpp"
#include "core/dispatch/reply.hpp"
#include "models/json_writer.hpp"
#include "core/sqlite/connection.hpp"
#include "core/sqlite/statement.hpp"
#include "core/sqlite/statement_helpers.hpp"
#include "core/sqlite/transaction.hpp"

namespace lumevrin::store {

template <class Record, class Input>
struct RecordKind {
  std::string_view table;
  // The record's fields (see models::RecordField): the row and its statements come from them.
  std::span<const models::RecordField<Record, Input>> fields;
  // The list's order, after ORDER BY.
  std::string_view order_by;
  std::string_view delete_by_id;
  LinkTable links;
  // What an update answers when its read-back finds no row.
  std::string_view not_found_after_update;
  // A refusal that needs no statement; runs once the lock is held, before the transaction.
  Status (*check_update)(const std::string& id, const Input& input) = nullptr;
};

// The kind's row and statements, derived from its fields at the first use. One kind per record
// type, so one per instantiation.
template <class Record, class Input>
const StoredRow<Record, Input>& stored_row(const RecordKind<Record, Input>& kind) {
  static const StoredRow<Record, Input> row(kind.table, kind.fields, kind.order_by);
  return row;
}

// Which statement a save runs.
enum class Write { insert, update };

inline constexpr std::string_view kInsertFailed = "insert failed";

// Loaders and finders: the caller holds the `db` lock.

template <class Record, class Input>
Result<std::vector<Record>> load_all(sqlite::Connection& connection, const RecordKind<Record, Input>& kind) {
  const auto& stored = stored_row(kind);
  auto statement = connection.prepare(stored.select_all_sql());
  if (!statement) return std::unexpected(statement.error());
  std::vector<Record> records;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    // A row that cannot be mapped fails the list: an export must not quietly miss records.
    auto record = stored.read(*statement);
    if (!record) return std::unexpected(record.error());
    records.push_back(std::move(*record));
  }
  auto by_owner = read_all_links(connection, kind.links);
  if (!by_owner) return std::unexpected(by_owner.error());
  for (auto& record : records) record.*stored.record_links() = by_owner->copy_of(record.id);
  return records;
}

// The list's reply, written row by row as the rows come: the same bytes as the records that
// load_all gives, written by their own writer, for two statements and no record built. With
// `pieces`, whole rows leave as pieces while the list is written (see ReplyPieces) and the
// result is the rows after the last piece.
template <class Record, class Input>
Result<JsonText> list_json(sqlite::Connection& connection, const RecordKind<Record, Input>& kind,
                           ReplyPieces* pieces = nullptr) {
  const auto& stored = stored_row(kind);
  auto statement = connection.prepare(stored.select_all_sql());
  if (!statement) return std::unexpected(statement.error());
  auto by_owner = read_all_links(connection, kind.links);
  if (!by_owner) return std::unexpected(by_owner.error());
  // A whole list is about as long as it was the last time; a piece's room is used again.
  static std::atomic<std::size_t> last_length{0};
  models::JsonWriter writer;
  if (!pieces) writer.reserve(last_length.load(std::memory_order_relaxed) / 8 * 9);
  writer.begin_array();
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    // The id is only looked up here; the row's writer checks it. An id that is not text has no
    // links and fails the row.
    auto id = statement->text_bytes(0);
    const RowLinks links(*by_owner, id ? *id : std::string_view());
    // A row that cannot be written fails the list, as one that cannot be mapped fails load_all.
    if (auto written = stored.write_json(*statement, links, writer); !written) return std::unexpected(written.error());
    if (pieces && pieces->piece_full(writer.text().size())) {
      writer.end_array();
      pieces->send(writer.text());
      writer.clear();
      writer.begin_array();
    }
  }
  writer.end_array();
  if (!pieces) last_length.store(writer.text().size(), std::memory_order_relaxed);
  return JsonText{writer.take()};
}

template <class Record, class Input>
Result<std::optional<Record>> find(sqlite::Connection& connection, const RecordKind<Record, Input>& kind,
                                   const std::string& id) {
  const auto& stored = stored_row(kind);
  auto statement = connection.prepare(stored.select_by_id_sql());
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind(1, id); !bound) return std::unexpected(bound.error());
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<Record>();
  auto record = stored.read(*statement);
  if (!record) return std::unexpected(record.error());
  auto reader = LinkReader::prepare(connection, kind.links);
  if (!reader) return std::unexpected(reader.error());
  auto ids = reader->ids_of(record->id);
  if (!ids) return std::unexpected(ids.error());
  (*record).*stored.record_links() = std::move(*ids);
  return std::optional<Record>(std::move(*record));
}

// Runs the row's write and the rewrite of its links as one transaction. Any failure before the
// commit has gone through rolls both back, and the failing step's error is the answer.
template <class Record, class Input>
Status write_with_links(sqlite::Connection& connection, const RecordKind<Record, Input>& kind, Write write,
                        const std::string& id, const Input& input) {
  auto transaction = sqlite::Transaction::begin(connection);
  if (!transaction) return std::unexpected(transaction.error());
  // One reading of the clock, so a new record's created and updated times are the same text.
  const std::string now = now_timestamp();
  const auto& stored = stored_row(kind);
  auto statement = connection.prepare(write == Write::insert ? stored.insert_sql() : stored.update_sql());
  if (!statement) return std::unexpected(statement.error());
  auto bound = write == Write::insert ? stored.bind_insert(*statement, id, input, now)
                                      : stored.bind_update(*statement, id, input, now);
  if (!bound) return bound;
  if (auto written = statement->run(); !written) return written;
  if (auto linked = replace_links(connection, kind.links, id, input.*stored.input_links()); !linked) return linked;
  return transaction->commit();
}

// What a write answers: the record as stored, links read back from their table. A committed
// write stays when the read-back fails or finds nothing.
template <class Record, class Input>
Result<Record> read_back(sqlite::Connection& connection, const RecordKind<Record, Input>& kind, const std::string& id,
                         std::string_view when_missing) {
  auto stored = find(connection, kind, id);
  if (!stored) return std::unexpected(stored.error());
  if (!*stored) return std::unexpected(AppError::other(std::string(when_missing)));
  return std::move(**stored);
}

}  // namespace lumevrin::store
