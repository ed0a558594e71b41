#pragma once

namespace pel {

// The phone's vibrator through navigator.vibrate; a browser without one (desktop Chrome has the
// call and ignores it, Safari has none) stays still.
void vibrateWebDevice(int milliseconds);

}  // namespace pel
