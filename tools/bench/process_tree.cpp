#include "tools/bench/process_tree.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace bench {
namespace {

// The fields of /proc/PID/stat after the command name: state is field 3.
std::vector<std::string> StatFields(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> fields;
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return fields;
  std::istringstream rest(text.substr(close + 2));
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

// A "Name:   123 kB" line of a /proc file, in kB.
long KbLine(const std::string& file, const std::string& name) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(name)) return std::atol(line.c_str() + name.size());
  return 0;
}

}  // namespace

std::vector<pid_t> ProcessTree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::atoi(name.c_str());
    std::vector<std::string> fields = StatFields(pid);
    if (fields.size() > 1) children.emplace(std::atoi(fields[1].c_str()), pid);
  }
  std::vector<pid_t> tree{root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    auto [begin, end] = children.equal_range(tree[i]);
    for (auto it = begin; it != end; ++it) tree.push_back(it->second);
  }
  return tree;
}

double CpuSeconds(const std::vector<pid_t>& processes) {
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
    memory.pssKb += KbLine(dir + "/smaps_rollup", "Pss:");
  }
  return memory;
}

long PeakResidentKb(pid_t process) { return KbLine("/proc/" + std::to_string(process) + "/status", "VmHWM:"); }

}  // namespace bench
