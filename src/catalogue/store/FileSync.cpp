/*
 * Wraps host::platform's flush, rename and hard-link calls, giving failures a Portuguese reason
 * and adding a process-wide question for files held open by other programs. RenameOver keeps
 * calling MoveReplacing while the failure says the target is in use and the current question
 * answers true. AskWhileInUse installs a question on construction and puts the previous one back
 * on destruction, so nested objects restore each other in reverse order.
 */
#include "catalogue/store/FileSync.h"

#include <QFileInfo>

#include "host/core/Platform.h"

namespace catalogue {
namespace {

// One question per process, kept in a function-local static; it is empty until an AskWhileInUse
// sets one.
InUseQuestion& CurrentQuestion() {
  static InUseQuestion question;
  return question;
}

}  // namespace

QString DescribeSystemError(int code) { return host::platform::DescribeErrno(code); }

bool SyncToDisk(const QString& path) { return host::platform::FlushFile(path); }

bool SyncFolderOf(const QString& path) { return host::platform::FlushFolder(QFileInfo(path).absolutePath()); }

bool RenameOver(const QString& from, const QString& to, QString* error) {
  host::platform::FileError failure;
  while (!host::platform::MoveReplacing(from, to, &failure)) {
    // With no question, a question answering false, or a failure other than in-use, the loop ends
    // with an error; each true answer retries, with no limit on retries.
    if (failure.inUse && CurrentQuestion() && CurrentQuestion()(to)) continue;
    if (error) *error = QStringLiteral("não foi possível renomear %1 para %2 (%3)").arg(from, to, failure.why);
    return false;
  }
  // The flush result does not change the return value, because the rename has already taken
  // effect.
  SyncFolderOf(to);
  return true;
}

bool MakeHardLink(const QString& existing, const QString& link, QString* error) {
  host::platform::FileError failure;
  if (host::platform::MakeHardLink(existing, link, &failure)) return true;
  if (error) *error = QStringLiteral("não foi possível criar %1 (%2)").arg(link, failure.why);
  return false;
}

// std::exchange installs the new question and keeps the one it displaces in previous_ for the
// destructor.
AskWhileInUse::AskWhileInUse(InUseQuestion question)
    : previous_(std::exchange(CurrentQuestion(), std::move(question))) {}

AskWhileInUse::~AskWhileInUse() { CurrentQuestion() = std::move(previous_); }

}  // namespace catalogue
