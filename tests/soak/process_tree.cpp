#include "tests/soak/process_tree.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace soak {

namespace {

// The parent of a process, from /proc/PID/stat: the field after the state,
// which follows the name in parentheses (a name may hold any character).
pid_t ParentOf(const fs::path& procDir) {
  std::ifstream in(procDir / "stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return 0;
  std::istringstream rest(line.substr(nameEnd + 1));
  char state = 0;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

// The value of a "Name:   value kB" line of a /proc file; 0 when there is none.
long long Field(const fs::path& file, const std::string& name) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(name + ":")) return std::stoll(line.substr(name.size() + 1));
  return 0;
}

}  // namespace

std::vector<pid_t> ProcessTree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    children.emplace(ParentOf(entry.path()), static_cast<pid_t>(std::stol(name)));
  }
  std::vector<pid_t> tree = {root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    auto [first, last] = children.equal_range(tree[i]);
    for (auto it = first; it != last; ++it) tree.push_back(it->second);
  }
  return tree;
}

TreeSample SampleTree(pid_t root) {
  TreeSample sample;
  for (pid_t pid : ProcessTree(root)) {
    const fs::path dir = fs::path("/proc") / std::to_string(pid);
    const long long pss = Field(dir / "smaps_rollup", "Pss");
    if (pid == root) sample.rootPssKiB = pss;
    sample.pssKiB += pss;
    ++sample.processes;
  }
  const fs::path dir = fs::path("/proc") / std::to_string(root);
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir / "fd", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    ++sample.fds;
  sample.threads = static_cast<int>(Field(dir / "status", "Threads"));
  return sample;
}

}  // namespace soak
