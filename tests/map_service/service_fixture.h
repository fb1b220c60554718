#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/map_service/map_service.h"
#include "tests/map_service/loopback_http.h"

// A folder of its own for each test, and a map service that keeps its cache
// there and never goes online unless the test gives it a tile server.
class MapServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("zelvik-map-service-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    settings_.tileUrlTemplate.clear();
    settings_.cacheFile = Path("cache.mbtiles");
  }
  void TearDown() override {
    service_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  map_service::MapService& StartService() {
    service_ = map_service::MapService::Start(settings_, messages_);
    EXPECT_TRUE(service_) << messages_.str();
    return *service_;
  }

  std::string TileUrl(int zoom, long long x, long long y) const {
    return "http://" + service_->ScriptHost() + "/tiles/" + std::to_string(zoom) + "/" + std::to_string(x) + "/" +
           std::to_string(y) + ".png?key=" + service_->Key();
  }

  std::filesystem::path folder_;
  map_service::MapSettings settings_;
  std::ostringstream messages_;
  std::unique_ptr<map_service::MapService> service_;
};
