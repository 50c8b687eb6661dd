// A lock that one program at a time holds on a file it edits, on a lock file beside it
// that lives as long as the lock. The system drops the lock with its process, so a
// killed program never leaves the file locked.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace rilvex {

class FileLock {
 public:
  enum class Outcome {
    Held,
    Busy,         // another program holds it
    Unavailable,  // no lock file can be made (a read-only folder): nobody can write there
    Untrusted,    // something else lies at its name (a folder, a link, a pipe, a file with a
                  // second name): nothing may be written, as the lock would not keep anyone out
  };

  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  // Tries for up to `wait`. Holding it, the lock file tells who does.
  Outcome Acquire(const std::filesystem::path& lockFile, std::chrono::milliseconds wait);
  void Release();
  bool Held() const { return fd_ >= 0; }
  // After Busy: who holds it ("user auf host, Prozess 12"), rebuilt from what its holder
  // wrote, system bytes; empty when that is not a user, host and process, so that a
  // planted lock file puts no words of its own into a message.
  const std::string& Holder() const { return holder_; }

 private:
  int fd_ = -1;
  std::filesystem::path path_;
  std::string holder_;
};

}  // namespace rilvex
