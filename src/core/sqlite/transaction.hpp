#pragma once

#include "core/app_error.hpp"
#include "core/sqlite/connection.hpp"

namespace lumevrin::sqlite {

// BEGIN DEFERRED on creation; ROLLBACK on destruction unless committed. A failed COMMIT also
// leaves the rollback to the destructor, so no half-written change survives.
class Transaction {
 public:
  static Result<Transaction> begin(Connection& connection);
  Transaction(Transaction&& other) noexcept;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  Status commit();

 private:
  explicit Transaction(Connection* connection) : connection_(connection) {}
  Connection* connection_;
};

}  // namespace lumevrin::sqlite
