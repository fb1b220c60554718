// Built only by the layering test, which expects it not to build: a source of
// the playback engine's level sees the folders below it, never the main window
// above it.
#include "playback/screen_dlg.h"
#include "app/zelvik_player_dlg.h"
