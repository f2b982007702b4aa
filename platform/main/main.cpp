/*
 * Hands the process arguments to vxMain and returns its result as the exit status.
 */
#include "KOR/vx_main.h"

int main(int argc, char** argv) { return vxMain(argc, argv); }
