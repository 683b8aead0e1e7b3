#include "catalogue/store/WriteBehind.h"

#include <exception>

namespace catalogue {

WriteBehind::WriteBehind(RowInserter& inserter, int fields) : inserter_(inserter), fields_(std::size_t(fields)) {
  for (int i = 0; i < kBatches; ++i) {
    owned_.push_back(std::make_unique<Batch>());
    owned_.back()->cells.assign(kRowsPerBatch, std::vector<RowCell>(fields_));
    owned_.back()->rows.resize(kRowsPerBatch);
    owned_.back()->tags.resize(kRowsPerBatch);
    free_.push_back(owned_.back().get());
  }
  thread_ = std::thread([this] { Run(); });
}

WriteBehind::~WriteBehind() {
  Flush(nullptr);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool WriteBehind::Refused(QString* error) const {
  if (refused_ && error) *error = error_;
  return refused_;
}

std::int64_t WriteBehind::RefusedTag() const {
  std::lock_guard lock(mutex_);
  return refusedTag_;
}

bool WriteBehind::Push(std::vector<RowCell>& cells, std::int64_t tag, QString* error) {
  if (refusedSeen_.load(std::memory_order_acquire)) {
    std::lock_guard lock(mutex_);
    return !Refused(error);
  }
  if (!filling_) {
    std::unique_lock lock(mutex_);
    // The writer hands every batch back, written or, after a refusal, thrown away: a
    // wait here always ends.
    changed_.wait(lock, [this] { return !free_.empty(); });
    if (Refused(error)) return false;
    filling_ = free_.front();
    free_.pop_front();
    filling_->count = 0;
  }
  // The row changes hands: its texts are not copied.
  std::vector<RowCell>& slot = filling_->cells[filling_->count];
  slot.swap(cells);
  filling_->rows[filling_->count] = slot.data();
  filling_->tags[filling_->count++] = tag;
  if (filling_->count == kRowsPerBatch) {
    // A refusal meanwhile is heard at the next Push() or at Flush(): this row is queued.
    std::lock_guard lock(mutex_);
    queued_.push_back(filling_);
    filling_ = nullptr;
    changed_.notify_all();
  }
  return true;
}

bool WriteBehind::Flush(QString* error) {
  std::unique_lock lock(mutex_);
  if (filling_) {
    queued_.push_back(filling_);
    filling_ = nullptr;
    changed_.notify_all();
  }
  changed_.wait(lock, [this] { return queued_.empty() && !writing_; });
  return !Refused(error);
}

void WriteBehind::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !queued_.empty(); });
    if (queued_.empty()) return;  // stopped, with nothing left to write
    Batch* batch = queued_.front();
    queued_.pop_front();
    writing_ = true;
    const bool write = !refused_;
    lock.unlock();
    if (write) Write(*batch);
    lock.lock();
    writing_ = false;
    free_.push_back(batch);
    changed_.notify_all();
  }
}

void WriteBehind::Write(Batch& batch) {
  QString why;
  std::size_t refused = 0;
  bool ok = false;
  try {
    ok = inserter_.InsertRows(batch.rows.data(), batch.count, &why, &refused);
  } catch (const std::exception&) {
    // The run stops at the first row the batch had not written.
    why = QStringLiteral("falta memória");
  }
  if (ok) return;
  // The rows after a refused one are never written.
  std::lock_guard lock(mutex_);
  refused_ = true;
  error_ = why;
  refusedTag_ = batch.tags[refused];
  refusedSeen_.store(true, std::memory_order_release);
}

}  // namespace catalogue
