// An exclusive lock on a small file, held until the lock is destroyed or the process ends
// (the system releases it then, however the process ended). Only other holders of the same lock
// file are kept out; the locked file itself is not touched.
#pragma once

#include <string>

namespace engine {

class FileLock {
 public:
  enum class Result { Taken, HeldElsewhere, Failed };

  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates the lock file if needed and takes the lock without waiting. On HeldElsewhere another
  // holder has it (another process, or another lock in this one); on Failed the file could not be
  // made or locked, and `error` says why.
  Result TryTake(const std::string& path, std::string* error);
  bool held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace engine
