/*
 * Holds the chosen config.sys location and derives the one beside the program: "/opt/app/player"
 * gives "/opt/app/config.sys".
 */
#include "device/config_path.h"

std::string configPath;
bool configMayBeMade = true;

std::string DeriveConfigPath(const std::string& programPath) {
  std::size_t separator = programPath.rfind('/');
  std::string folder = separator == std::string::npos ? std::string() : programPath.substr(0, separator);
  return folder + "/" + "config.sys";
}
