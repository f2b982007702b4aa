// The thread count of Mesa's software renderer. It starts one rendering
// thread per processor; the game's frames are small enough that beyond a
// few threads the others only wait and wake, costing processor time for no
// frames (on 15 processors, 4 threads draw the same frames at the same
// rate for less processor time). The renderer reads its count from the
// environment when EGL initialises, so the choice is made before that; a
// count the player set is left alone, and other drivers never read it.
#pragma once

// The count the program gives the renderer on a machine with `processors`
// processors; 0 leaves the renderer's own (no more processors than that).
int vxRendererThreadsFor(long processors);

// Sets LP_NUM_THREADS to that count unless it is set already or the count
// is 0. Called before EGL initialises.
void vxChooseRendererThreads();
