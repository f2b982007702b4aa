#include "KOR/vx_main.h"

int vxMain(int, char**) { return 0; }
