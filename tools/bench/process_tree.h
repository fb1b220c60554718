#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// A process and every process it started, still running, as /proc shows them.
std::vector<pid_t> ProcessTree(pid_t root);

// User and system time the processes have used so far, in seconds.
double CpuSeconds(const std::vector<pid_t>& processes);

struct Memory {
  long rssKb = 0;  // resident, each process counted whole
  long pssKb = 0;  // resident, pages shared between processes split among them
};
Memory ResidentMemory(const std::vector<pid_t>& processes);

// The most memory a process has had resident so far (VmHWM), in kB.
long PeakResidentKb(pid_t process);

// Starts a program (looked up in PATH) with the environment and
// `extraEnvironment`, its output to /dev/null; 0 when it cannot start.
pid_t SpawnQuietly(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment = {});

// Asks a started program to end, waits for it five seconds, then kills it.
void StopProcess(pid_t pid);

}  // namespace bench
