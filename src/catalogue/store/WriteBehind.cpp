#include "catalogue/store/WriteBehind.h"

#include <exception>

namespace catalogue {

WriteBehind::WriteBehind(RowInserter& inserter, int fields) : inserter_(inserter), fields_(std::size_t(fields)) {
  for (int i = 0; i < kBatches; ++i) {
    owned_.push_back(std::make_unique<Batch>());
    owned_.back()->cells.resize(kRowsPerBatch * fields_);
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

bool WriteBehind::Push(const std::vector<RowCell>& cells, std::int64_t tag, QString* error) {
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
    filling_->rows = 0;
  }
  RowCell* row = filling_->cells.data() + filling_->rows * fields_;
  for (std::size_t i = 0; i < fields_; ++i) {
    row[i].state = cells[i].state;
    switch (cells[i].state) {
      case RowCell::State::Text: row[i].text.assign(cells[i].text); break;
      case RowCell::State::Integer: row[i].integer = cells[i].integer; break;
      case RowCell::State::Real: row[i].real = cells[i].real; break;
      default: break;
    }
  }
  filling_->tags[filling_->rows++] = tag;
  if (filling_->rows == kRowsPerBatch) {
    std::lock_guard lock(mutex_);
    queued_.push_back(filling_);
    filling_ = nullptr;
    changed_.notify_all();
    return !Refused(error);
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
    ok = inserter_.InsertRows(batch.cells.data(), batch.rows, &why, &refused);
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
