// Must not compile: game code has no way to name a back-end header.
#include "backend/store/SqlitePrefsStore.h"
