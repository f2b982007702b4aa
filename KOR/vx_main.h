// The program's entry: set-up, start-up phases, main loop and shutdown.
#pragma once

int vxMain(int argc, char** argv);
