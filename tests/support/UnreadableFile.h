#pragma once
// A file that the test's own process cannot read, for the tests of what a program does
// with such a file: its mode allows nothing, and while this object lives the thread also
// gives up the two capabilities that let root read past a file's mode (tests often run
// as root in containers). Everything is put back when it goes.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace testing {

class UnreadableFile {
 public:
  explicit UnreadableFile(QString path) : path_(std::move(path)) {
    ::chmod(QFile::encodeName(path_).constData(), 0);
    if (::geteuid() != 0 || syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~UnreadableFile() {
    if (lowered_) syscall(SYS_capset, &header_, saved_);
    ::chmod(QFile::encodeName(path_).constData(), 0644);
  }
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

  // False where the system lets this process read the file all the same; a test has
  // nothing to show then.
  bool Holds() const {
    QFile file(path_);
    return !file.open(QIODevice::ReadOnly);
  }

 private:
  QString path_;
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool lowered_ = false;
};

}  // namespace testing
