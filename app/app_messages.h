#pragma once

// Every message and timer the main window handles, from the folders that own them.
#include "clip_list/clip_list_messages.h"
#include "controls/control_messages.h"
#include "map/map_messages.h"
#include "playback/playback_clock.h"
#include "playback/playback_messages.h"

// The main window's one-shot password check after start-up.
inline constexpr int TIMER_PASSWORD_GATE = 1000;
// The main window's one-shot opening of the folder chooser asked for at start.
inline constexpr int TIMER_CHOOSE_FOLDER = 1001;
