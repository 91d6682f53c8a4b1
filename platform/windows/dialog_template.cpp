#include "windows/dialog_template.h"
