/*
 * Wraps the one global resource manager so that callers get a status or a yes/no and never own a
 * resource: whatever is fetched here is unlocked and deleted before returning.
 */
#include "KOR/vx_graphics_resources.h"

#include "KOR/vx_graphics.h"
#include "KOR/vx_image.h"
#include "KOR/vx_language.h"
#include "KOR/vx_resource_manager.h"

// A missing resource gives vxErrNotFound, but one found without bytes gives emptyStatus and use is
// not called.
VXStatus vxUseGraphicsResource(UInt32 type, UInt16 id, UInt8 overrideOnly, VXStatus emptyStatus,
                               const VXResourceBytesFn& use) {
  if (!gVXResourceManager) return vxErrNotFound;
  VXResource* resource = gVXResourceManager->get(type, id, overrideOnly);
  if (!resource) return vxErrNotFound;
  const VXStatus status =
      (resource->data() && resource->size() > 0) ? use(resource->data(), resource->size()) : emptyStatus;
  // The bytes are uploaded by now; the database may drop its copy.
  resource->unlock();
  delete resource;
  return status;
}

VXStatus vxSetResourceProfile(UInt16 profile) {
  // The current language is passed along because the manager takes both together.
  if (gVXResourceManager) gVXResourceManager->setProfileAndLanguage(Int16(profile), Int16(vxGetLanguage()));
  return vxErrNone;
}

bool vxHasResourceProfile(Int16 profile) { return gVXResourceManager && gVXResourceManager->hasProfile(profile); }

// Found but empty text still counts as present.
VXStatus vxHasString(UInt16 id) {
  VXResource* text = gVXResourceManager ? gVXResourceManager->getString(id) : nullptr;
  if (!text) return vxErrNotFound;
  text->text();
  text->unlock();
  delete text;
  return vxErrNone;
}
