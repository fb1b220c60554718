// The map module's entry for the map service (map_module.h).
#include <exception>
#include <iostream>
#include <memory>
#include <utility>

#include "platform/gtk/running_map_service.h"
#include "platform/map_service/map_service.h"

namespace {

class ModuleMapService final : public platform::gtk::RunningMapService {
 public:
  explicit ModuleMapService(std::unique_ptr<map_service::MapService> service) : service_(std::move(service)) {}
  platform::MapServiceAddress Address() const override {
    return {service_->ScriptHost(), service_->Key(), service_->ServesOffline()};
  }

 private:
  std::unique_ptr<map_service::MapService> service_;
};

}  // namespace

// A new running service, owned by the caller; null when it cannot run.
extern "C" __attribute__((visibility("default"))) platform::gtk::RunningMapService* zelvik_map_service_start(
    const char* offlineTileFile) {
  try {
    auto service = map_service::MapService::StartForUser(offlineTileFile != nullptr ? offlineTileFile : "", std::cerr);
    return service ? new ModuleMapService(std::move(service)) : nullptr;
  } catch (const std::exception& error) {
    std::cerr << "zelvik-player: the map service cannot run: " << error.what() << '\n';
    return nullptr;
  }
}
