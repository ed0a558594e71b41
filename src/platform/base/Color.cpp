#include "platform/base/Color.h"
