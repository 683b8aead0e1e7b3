#pragma once
// A write-behind queue for the rows of one table: the thread that reads and converts
// hands each row over and goes on at once, while a thread of the queue's own binds and
// writes them through a RowInserter, in order, in batches (the two cores each do half
// of an import). The first row the database refuses stops the writes: it and the rows
// after it are not written, and the refusal comes back, with the tag the caller gave
// that row (a line number), at the next Push() or at Flush(). The connection must not be
// used by anyone else while rows are queued: Flush() first.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "catalogue/store/RowInserter.h"

namespace catalogue {

class WriteBehind {
 public:
  // Starts the writing thread over `inserter`, whose rows have `fields` cells each.
  WriteBehind(RowInserter& inserter, int fields);
  // Writes what is still queued (a refusal there is not reported: Flush() first to hear
  // it), then ends the thread.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Queues the row `cells` tagged `tag`, taking its cells without a copy: `cells` gets in
  // exchange a row of as many cells whose values are left over from an earlier row. False,
  // with the refusal in `error`, once a row was refused (RefusedTag() names it); the row is
  // then not queued and `cells` keeps it.
  bool Push(std::vector<RowCell>& cells, std::int64_t tag, QString* error);
  // Waits until every queued row is written; false as Push.
  bool Flush(QString* error);
  // The tag of the refused row, -1 while none was.
  std::int64_t RefusedTag() const;

 private:
  struct Batch {
    std::vector<std::vector<RowCell>> cells;  // a row each, traded with the producer's
    std::vector<const RowCell*> rows;         // where each row's cells are, for the writer
    std::vector<std::int64_t> tags;
    std::size_t count = 0;
  };
  static constexpr std::size_t kRowsPerBatch = 256;
  static constexpr int kBatches = 4;

  void Run();
  void Write(Batch& batch);
  bool Refused(QString* error) const;  // with mutex_ held

  RowInserter& inserter_;
  const std::size_t fields_;
  std::vector<std::unique_ptr<Batch>> owned_;
  Batch* filling_ = nullptr;  // the producer's
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch*> free_, queued_;
  bool writing_ = false;
  bool stop_ = false;
  bool refused_ = false;
  std::atomic<bool> refusedSeen_{false};  // read by Push without the lock
  QString error_;
  std::int64_t refusedTag_ = -1;
  std::thread thread_;
};

}  // namespace catalogue
