// rescomp render DB.pdb (image ID | blob ID | font ID TEXT) OUT.png: loads
// the database's pictures as the game does and draws one image, one blob (by
// its global id) or one line of text through the game's own pipe in an
// off-screen context, on opaque black at the picture's own size, and writes
// the frame as PNG.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_font.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_graphics_pipe_opengles.h"
#include "KOR/vx_image.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource_database_linux.h"
#include "platform/vx_gl_context_surfaceless.h"
#include "rescomp.h"
#include "rescomp_manager.h"

namespace {

const char kUsage[] = "render DB.pdb (image ID | blob ID | font ID TEXT) OUT.png";
// The facade's value for opaque.
const UInt16 kOpaque = 256;

// Exit status 2 marks a wrong command line, while failures during the work give 1.
int usage() {
  std::fprintf(stderr, "usage: rescomp %s\n", kUsage);
  return 2;
}

// Opens the database a second time, apart from the resource manager, because the sets must be
// listed by type. A database that does not open gives an empty list, the same answer as one with
// no resource of that type.
std::vector<UInt16> resourceIds(const char* path, UInt32 type) {
  std::vector<UInt16> ids;
  CVXResourceDatabaseLinux db;
  if (db.openFile(path, true) != vxErrNone) return ids;
  for (UInt16 i = 0; i < db.numResources(); ++i) {
    UInt32 t = 0;
    UInt16 id = 0;
    db.resourceInfo(i, &t, &id);
    if (t == type) ids.push_back(id);
  }
  return ids;
}

// Takes tightly packed RGBA rows, w * 4 bytes each, with the first row in the buffer as the top of
// the picture.
bool writePNG(const std::string& path, int w, int h, const std::vector<UInt8>& rgba) {
  png_image image;
  // libpng's simplified API needs the structure cleared and the version set before the write call,
  // which otherwise refuses it.
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// After a successful load exactly one of the three pointers is set, and draw() picks its call by
// that alone. Nothing here frees them.
struct Scene {
  std::string kind;
  UInt16 id = 0;
  std::string text;
  Int16 width = 0, height = 0;
  const VXImage* image = nullptr;
  const VXBlob* blob = nullptr;
  VXFont* font = nullptr;
};

// Loads what the scene draws and measures it; false with error.
bool load(const char* dbPath, Scene& s, std::string& error) {
  if (s.kind == "image") {
    const VXStatus status = vxLoadImage(s.id);
    // The lookup decides success; the load status serves only the error message.
    s.image = vxGetImage(s.id, 0);
    if (!s.image) {
      error = "image " + std::to_string(s.id) + " does not load (status " + std::to_string(status) + ")";
      return false;
    }
    s.width = s.image->m_width;
    s.height = s.image->m_height;
  } else if (s.kind == "blob") {
    // A global id does not say which set holds the blob, so every set is loaded before the lookup.
    // A set that fails is only reported, since the wanted blob may be in another.
    for (UInt16 setId : resourceIds(dbPath, vxFourCC("vBST"))) {
      const VXStatus status = vxLoadBlobSet(Int16(setId), 0, 0);
      if (status < 0) std::fprintf(stderr, "rescomp render: blob set %u does not load (status %d)\n", setId, status);
    }
    s.blob = vxGetBlob(Int16(s.id));
    if (!s.blob) {
      error = "no blob has the global id " + std::to_string(s.id);
      return false;
    }
    s.width = s.blob->m_width;
    s.height = s.blob->m_height;
  } else {
    const VXStatus status = vxLoadFont(s.id);
    s.font = vxFindFont(s.id);
    if (!s.font) {
      error = "font " + std::to_string(s.id) + " does not load (status " + std::to_string(status) + ")";
      return false;
    }
    UInt16 w = 0, h = 0;
    s.font->measureLine(s.text, &w, &h, 0xFFFF);
    s.width = Int16(w);
    s.height = Int16(h);
  }
  // This also catches text too wide for Int16: a measured width of 40000 turns into -25536 and is
  // refused here, before it can reach the frame size or the pixel buffer.
  if (s.width <= 0 || s.height <= 0 || s.width > Int16(kVXMaxTextureSide) || s.height > Int16(kVXMaxTextureSide)) {
    error = "the picture is " + std::to_string(s.width) + " x " + std::to_string(s.height) + ", nothing to draw";
    return false;
  }
  return true;
}

void draw(VXOpenGLESGraphicsPipe& pipe, const Scene& s) {
  if (s.image) pipe.drawImageRegion(s.image, 0, 0, 0, 0, s.width, s.height, 0, kOpaque);
  if (s.blob) pipe.drawBlob(s.blob, 0, 0, 0, kOpaque);
  // The length is clamped before the cast: 65536 characters would otherwise wrap to a length of 0.
  if (s.font) pipe.drawText(s.font, s.text.c_str(), 0, 0, 0, kOpaque, UInt16(std::min<size_t>(s.text.size(), 0xFFFF)));
  pipe.flush();
}

int render(int argc, char** argv) {
  if (argc < 4) return usage();
  Scene scene;
  scene.kind = argv[1];
  const bool isFont = scene.kind == "font";
  // argv[0] is the database, so image and blob take four arguments and font takes five. Text with
  // spaces must arrive as one argument.
  if ((scene.kind != "image" && scene.kind != "blob" && !isFont) || argc != (isFont ? 5 : 4) ||
      !rcParseId(argv[2], scene.id))
    return usage();
  if (isFont) scene.text = argv[3];
  const char* out = argv[argc - 1];

  std::string error;
  if (!rcOpenManager(argv[0], RcLookupOptions(), error)) {
    std::fprintf(stderr, "rescomp render: %s\n", error.c_str());
    return 1;
  }
  // Every global id and every set of the database must have room.
  gVXAppConfig.m_blobTableSize = 0x7FFF;
  // Leaves at least 32 places: 5 sets give 32, 40 sets give 40. Both table sizes are set before
  // vxGraphicsInit() and the first load.
  gVXAppConfig.m_blobSetTableSize = UInt16(std::max<size_t>(32, resourceIds(argv[0], vxFourCC("vBST")).size()));
  // The picture's size is known only after load(), which runs once graphics are up, so everything
  // starts at 1 x 1 and is resized afterwards.
  vxSetScreenMode(32, 1, 1);
  int status = 0;
  if (vxGlSurfacelessOpen(1, 1) != 0) {
    std::fprintf(stderr, "rescomp render: no off-screen OpenGL ES context\n");
    status = 1;
  } else if (vxGraphicsInit() < 0) {
    std::fprintf(stderr, "rescomp render: graphics do not start\n");
    status = 1;
  } else if (!load(argv[0], scene, error)) {
    std::fprintf(stderr, "rescomp render: %s\n", error.c_str());
    status = 1;
  } else if (vxGlSurfacelessResize(scene.width, scene.height) != 0) {
    std::fprintf(stderr, "rescomp render: no %d x %d frame\n", scene.width, scene.height);
    status = 1;
  } else {
    vxSetScreenMode(32, UInt16(scene.width), UInt16(scene.height));
    vxSetWindowSize(UInt16(scene.width), UInt16(scene.height));
    vxInvalidateRenderState();
    {
      // The block ends the pipe's life while the context is still open, before the pixels are read
      // and graphics shut down.
      VXOpenGLESGraphicsPipe pipe;
      draw(pipe, scene);
    }
    // Four bytes per pixel: a 100 x 50 picture needs 20000.
    std::vector<UInt8> rgba(size_t(scene.width) * size_t(scene.height) * 4);
    vxGlSurfacelessReadPixels(scene.width, scene.height, rgba.data());
    if (!writePNG(out, scene.width, scene.height, rgba)) {
      std::fprintf(stderr, "rescomp render: cannot write %s\n", out);
      status = 1;
    }
  }
  // Failures after the manager has opened set status instead of returning, so they all come
  // through here. The teardown runs in the reverse order of the start.
  vxGraphicsShutdown();
  vxGlSurfacelessClose();
  rcCloseManager();
  return status;
}

RcVerbRegistrar registrar("render", kUsage, render);

}  // namespace
