/*
 * Scripted file and folder choosers: each call is recorded in requests_ and answered from the
 * front of its own queue of answers.
 */
#include "platform/headless/headless_choosers.h"

namespace platform::headless {

std::optional<std::string> HeadlessChoosers::Next(std::deque<std::optional<std::string>>& answers) {
  // An empty queue answers nullopt, the same as a scripted cancel.
  if (answers.empty()) return std::nullopt;
  // The front answer is moved out before it is popped.
  std::optional<std::string> answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

std::optional<std::string> HeadlessChoosers::ChooseFolder(const std::string& title, const std::string& startFolder) {
  requests_.push_back({Request::Kind::Folder, title, startFolder, {}});
  return Next(folders_);
}

std::optional<std::string> HeadlessChoosers::ChooseFileToOpen(const std::vector<FileFilter>& filters) {
  requests_.push_back({Request::Kind::OpenFile, {}, {}, filters});
  return Next(files_);
}

std::optional<std::string> HeadlessChoosers::ChooseFileToSave(const std::vector<FileFilter>& filters) {
  requests_.push_back({Request::Kind::SaveFile, {}, {}, filters});
  return Next(saveFiles_);
}

}  // namespace platform::headless
