// Our stand-in for the device's platform library: the application folder,
// device identity, on-screen keyboard, browser and orientation, answered the
// way a desktop can.
#pragma once

typedef int PDL_Err;
enum : PDL_Err {
  PDL_NOERROR = 0,
  PDL_ERR_NOMEMORY = 1,  // a buffer too small for the answer
  PDL_ERR_REFUSED = 2,   // the request cannot be served: a refused argument or a missing helper
  PDL_ERR_FAILED = 3,    // the answer could not be made
};

// The application folder with a trailing "/": the folder named by the
// environment variable VX_APP_DIR, else "app/" beside the executable.
PDL_Err PDL_GetCallingPath(char* buffer, int size);

// "version" answers the program's version; other names are not known.
PDL_Err PDL_GetAppinfoValue(const char* name, char* buffer, int size);

// A random id made on first use and kept in the application folder (file
// "device-id"), so it stays the same between runs. Never a hardware id.
PDL_Err PDL_GetUniqueID(char* buffer, int size);
// Forgets the id read in this process, so the next call reads the folder
// again (tests).
void vxPdlForgetUniqueId();

// The device model: 601.
int PDL_GetHardwareID();

// A desktop has a real keyboard: the requested state is only recorded.
PDL_Err PDL_SetKeyboardState(int show);
int vxPdlKeyboardState();

// Opens an http or https URL in the desktop's browser (xdg-open, started
// directly, never through a shell). Any other URL is refused.
PDL_Err PDL_LaunchBrowser(const char* url);

// Nothing to do on a desktop.
PDL_Err PDL_SetOrientation(int orientation);
void PDL_Quit();
