#pragma once

// What a process and the processes it started hold at one moment, read from
// /proc: the player with its WebKit and GStreamer helpers.

#include <sys/types.h>

#include <vector>

namespace soak {

struct TreeSample {
  long long pssKiB = 0;      // proportional resident memory of the whole tree
  long long rootPssKiB = 0;  // of the root process alone
  int processes = 0;     // in the tree
  int fds = 0;           // open file descriptors of the root process
  int threads = 0;       // threads of the root process
};

// `root` first, then the processes it started, and theirs.
std::vector<pid_t> ProcessTree(pid_t root);

TreeSample SampleTree(pid_t root);

}  // namespace soak
