// Must not compile: game code has no way to name an entry point's header.
#include "app/GameSession.h"
