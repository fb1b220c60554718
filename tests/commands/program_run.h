#pragma once

// Runs a program the way a shell user would and keeps what it says.

#include <glib.h>

#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not run or did not exit
  std::string out;
  std::string err;
};

inline ProgramRun RunProgram(const std::vector<std::string>& words) {
  std::vector<gchar*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<gchar*>(word.c_str()));
  argv.push_back(nullptr);
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint wait = 0;
  ProgramRun run;
  if (g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err, &wait, nullptr)) {
    if (WIFEXITED(wait)) run.status = WEXITSTATUS(wait);
    run.out = out ? out : "";
    run.err = err ? err : "";
  }
  g_free(out);
  g_free(err);
  return run;
}

// Lines of a text, without their line ends; no empty last line.
inline std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
