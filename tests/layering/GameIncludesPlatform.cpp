// Must compile: the probe itself works, so the failures above mean what they say.
#include "core/MainControl.h"
#include "platform/engine/Engine.h"
