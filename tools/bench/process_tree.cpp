/*
 * Reads /proc to measure a group of processes, and starts and stops child programs for a
 * benchmark. ProcessTree maps each listed process to its parent from its stat file, then walks
 * down from the root. CpuSeconds and ResidentMemory take that list and sum per-process figures
 * from stat, status and smaps_rollup. SpawnQuietly starts a program through PATH with its output
 * discarded. StopProcess ends and reaps it with waitpid, so it can reap only children of this
 * process.
 */
#include "tools/bench/process_tree.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

// POSIX declares environ but no header here does; SpawnQuietly copies it.
extern char** environ;

namespace bench {
namespace {

// The fields of /proc/PID/stat after the command name: state is field 3.
std::vector<std::string> StatFields(pid_t pid) {
  // A process that has already gone leaves the stream failed and the text empty, so no ')' is
  // found and the caller gets no fields and skips it.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> fields;
  // The command name sits in parentheses and may itself hold spaces or ')', so the last ')' marks
  // its end; the +2 skips ") ".
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return fields;
  std::istringstream rest(text.substr(close + 2));
  // fields[0] is the state (field 3) and fields[1] the parent pid (field 4), so index k holds
  // field k + 3.
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

// A "Name:   123 kB" line of a /proc file, in kB.
long KbLine(const std::string& file, const std::string& name) {
  // A missing file or line gives 0. atol skips the padding and stops at " kB", so "VmRSS:   123
  // kB" gives 123.
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(name)) return std::atol(line.c_str() + name.size());
  return 0;
}

}  // namespace

std::vector<pid_t> ProcessTree(pid_t root) {
  // Keyed by parent pid, one entry per child.
  std::multimap<pid_t, pid_t> children;
  std::error_code error;
  // With the error_code overload, an unreadable /proc yields an empty loop, and the tree is then
  // just the root.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only all-digit names are process folders; names such as "self" are skipped.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::atoi(name.c_str());
    std::vector<std::string> fields = StatFields(pid);
    if (fields.size() > 1) children.emplace(std::atoi(fields[1].c_str()), pid);
  }
  std::vector<pid_t> tree{root};
  // An index is used instead of iterators because push_back may reallocate. The walk is
  // breadth-first: root 10 with children 11 and 12, and 13 under 11, gives [10, 11, 12, 13]. The
  // root is kept even if it has exited.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    auto [begin, end] = children.equal_range(tree[i]);
    for (auto it = begin; it != end; ++it) tree.push_back(it->second);
  }
  return tree;
}

double CpuSeconds(const std::vector<pid_t>& processes) {
  // Clock ticks per second; at 100, utime 250 plus stime 50 gives 3.0 s.
  const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
  double seconds = 0;
  for (pid_t pid : processes) {
    std::vector<std::string> fields = StatFields(pid);
    // utime and stime are fields 14 and 15 of the whole line.
    if (fields.size() > 12) seconds += (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / ticks;
  }
  return seconds;
}

Memory ResidentMemory(const std::vector<pid_t>& processes) {
  Memory memory;
  for (pid_t pid : processes) {
    const std::string dir = "/proc/" + std::to_string(pid);
    memory.rssKb += KbLine(dir + "/status", "VmRSS:");
    // An unreadable smaps_rollup adds 0, so pssKb can stay 0 while rssKb grows.
    memory.pssKb += KbLine(dir + "/smaps_rollup", "Pss:");
  }
  return memory;
}

// Gives 0 once the process's status file is gone.
long PeakResidentKb(pid_t process) { return KbLine("/proc/" + std::to_string(process) + "/status", "VmHWM:"); }

pid_t SpawnQuietly(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> env;
  // The strings are copied so that envp can point at buffers this function owns; the extra entries
  // follow the inherited ones.
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<char*> envp, argv;
  // env is not resized after this, so these data() pointers stay valid until posix_spawnp returns.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // argv needs non-const char*, so the arguments are copied; arguments must not be empty, since
  // argv[0] names the program.
  std::vector<std::string> args = arguments;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Only stdout and stderr are redirected; stdin is inherited.
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  // posix_spawnp returns an error number, never -1, and 0 is never a child's pid, so 0 can mark
  // failure.
  return failed ? 0 : pid;
}

void StopProcess(pid_t pid) {
  ::kill(pid, SIGTERM);
  // 50 polls 100 ms apart give the five-second grace. waitpid with WNOHANG returns the pid only
  // once the child has exited, and reaps it.
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace bench
