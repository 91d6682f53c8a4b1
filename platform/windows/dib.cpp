#include "windows/dib.h"
