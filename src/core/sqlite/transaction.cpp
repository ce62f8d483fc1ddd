/*
 * Ties an open transaction to an object whose connection pointer stays set until a commit succeeds
 * or a move hands it on.
 */
#include "core/sqlite/transaction.hpp"

#include <utility>

namespace lumevrin::sqlite {

Result<Transaction> Transaction::begin(Connection& connection) {
  if (auto begun = connection.execute_batch("BEGIN DEFERRED"); !begun) return std::unexpected(begun.error());
  return Transaction(&connection);
}

Transaction::Transaction(Transaction&& other) noexcept : connection_(std::exchange(other.connection_, nullptr)) {}

Transaction::~Transaction() {
  // Some errors make SQLite roll back by itself, and a ROLLBACK then has nothing to end.
  if (connection_ && connection_->in_transaction()) {
    (void)connection_->execute_batch("ROLLBACK");
  }
}

// Needs a set pointer, so not after a move or a successful commit.
Status Transaction::commit() {
  auto committed = connection_->execute_batch("COMMIT");
  if (committed) connection_ = nullptr;
  return committed;
}

}  // namespace lumevrin::sqlite
