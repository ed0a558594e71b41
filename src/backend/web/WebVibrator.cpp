/*
 * Passes a pulse length to navigator.vibrate, held to 0..1000 ms: 5000 becomes 1000 and -20
 * becomes 0.
 */
#include "backend/web/WebVibrator.h"

#include <emscripten.h>

#include <algorithm>

namespace pel {

namespace {

EM_JS(void, pel_vibrate, (int milliseconds), {
    if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') navigator.vibrate(milliseconds);
});

}  // namespace

void vibrateWebDevice(int milliseconds) { pel_vibrate(std::clamp(milliseconds, 0, 1000)); }

}  // namespace pel
