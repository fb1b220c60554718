#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

// A FIFO at `path`, and `read` run against it. A reader that opens a FIFO waits
// for a writer forever, so a read still running after `timeout` is freed by the
// watchdog opening the FIFO for writing; the answer says whether it had to.
inline bool FinishesWithoutWaitingOnFifo(const std::string& path, const std::function<void()>& read,
                                         std::chrono::seconds timeout = std::chrono::seconds(10)) {
  if (::mkfifo(path.c_str(), 0600) != 0) return false;
  std::future<void> done = std::async(std::launch::async, read);
  if (done.wait_for(timeout) == std::future_status::ready) return true;
  int writer = ::open(path.c_str(), O_WRONLY);
  if (writer >= 0) ::close(writer);
  done.wait();
  return false;
}
