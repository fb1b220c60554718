#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/browser.h"

namespace platform::gtk {

// The WebKit browser lives in a module that is loaded the first time a browser
// is made: WebKit's libraries take some thirty megabytes once mapped, which a
// run that shows no map, and every command of the player, should not pay.
//
// The module is looked for beside the program (a player copied to a folder of
// its own, with its module), then where an install puts it (relative to the
// program, so any prefix works), then, for a program of the build tree, in the
// build tree. A browser made when the module cannot be loaded shows no page;
// the reason is said once on the error stream.
std::unique_ptr<Browser> CreateWebKitBrowser(GtkWidget* parent, Rect bounds);

// The folders the module is looked for in, in turn, by the program at
// `program` (canonical): the program's own folder; where an install puts it;
// then, for a program inside the build tree `buildTree`, where the build puts it.
std::vector<std::filesystem::path> BrowserModuleFolders(const std::filesystem::path& program,
                                                        const std::filesystem::path& buildTree);

}  // namespace platform::gtk
