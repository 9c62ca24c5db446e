// The nesting rules of a connection's transactions, apart from the database they guard: only
// the outermost begin and commit reach SQLite, and an abandoned inner scope makes the outermost
// commit roll back and raise. Each call answers what the owner must do to the database.
#pragma once

#include <cstdint>

namespace KestrinCore {

class TransactionNesting {
 public:
  enum class Step {
    Nothing,            // outside a transaction, or an inner scope: the database is not touched
    Outermost,          // begin, commit or roll back the database now
    RollBackAbandoned,  // roll back, then report the abandoned inner scope
  };

  Step Begin() { return level_++ == 0 ? Step::Outermost : Step::Nothing; }

  // After Outermost, the owner commits and then calls Ended.
  Step Commit() {
    if (level_ <= 0) return Step::Nothing;
    if (level_ > 1) {
      --level_;
      return Step::Nothing;
    }
    return abandoned_ ? Step::RollBackAbandoned : Step::Outermost;
  }

  // An inner scope only marks the transaction; the outermost one rolls back.
  Step Abandon() {
    if (level_ < 2) return Step::Outermost;
    abandoned_ = true;
    --level_;
    return Step::Nothing;
  }

  // Leaves every level at once.
  Step Rollback() {
    if (level_ <= 0) return Step::Nothing;
    Ended();
    return Step::Outermost;
  }

  void Ended() {
    level_ = 0;
    abandoned_ = false;
  }

  int32_t Level() const { return level_; }
  bool IsActive() const { return level_ > 0; }
  bool IsAbandoned() const { return abandoned_; }
  bool NextCommitEnds() const { return level_ == 1; }

 private:
  int32_t level_ = 0;
  bool abandoned_ = false;
};

}  // namespace KestrinCore
