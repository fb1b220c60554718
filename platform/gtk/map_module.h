#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser.h"
#include "platform/gtk/running_map_service.h"

namespace platform::gtk {

// The map lives in a module that is loaded the first time it is needed: the
// WebKit browser and the map service. WebKit's libraries take some thirty
// megabytes once mapped, and the service's (its HTTP server and its tile
// databases) another one and a half, which a run that shows no map, and every
// command of the player, should not pay.
//
// The module is looked for beside the program (a player copied to a folder of
// its own, with its module), then where an install puts it (relative to the
// program, so any prefix works), then, for a program of the build tree, in the
// build tree. When the module cannot be loaded, a browser shows no page and no
// service runs; the reason is said once on the error stream.
std::unique_ptr<Browser> CreateWebKitBrowser(GtkWidget* parent, Rect bounds);

// The player's map service, started with the user's settings (a non-empty
// `offlineTileFile` replaces theirs); null when it cannot run.
std::unique_ptr<RunningMapService> StartMapService(const std::string& offlineTileFile);

// The folders the module is looked for in, in turn, by the program at
// `program` (canonical): the program's own folder; where an install puts it;
// then, for a program inside the build tree `buildTree`, where the build puts it.
std::vector<std::filesystem::path> MapModuleFolders(const std::filesystem::path& program,
                                                    const std::filesystem::path& buildTree);

}  // namespace platform::gtk
