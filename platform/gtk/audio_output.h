#pragma once

#include <gst/gst.h>

namespace platform::gtk {

// The sink for a clip's sound: the system's audio output when one can be opened,
// otherwise a silent sink that still keeps time, so that clips play at their
// speed on a machine without sound. The system is asked once per run; while
// another thread is asking, this waits for the answer a short while only, and
// gives the silent sink when it has not come.
// Gives a new (floating) element, or null when not even the silent one exists.
GstElement* MakeAudioOutput();

// Asks the system whether its audio output opens, unless that has been asked:
// for a thread that gets the answer ready before the first clip needs it.
void ChooseAudioOutput();

}  // namespace platform::gtk
