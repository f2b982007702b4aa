// The pipe's own CPU cost per quad: one frame of 2000 blobs from three blob
// sets, with the texture, alpha or blend changing between runs of blobs, is
// queued, batched and flushed. The frame goes to a 1 x 1 off-screen surface
// while the draw target says 1024 x 768, so clipping works on the game's
// screen and the driver has almost nothing to rasterise: what is measured is
// the pipe (state rule, clipping, texture coordinates, vertex arrays) and
// the driver's per-call overhead.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_graphics_pipe_opengles.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_texture.h"
#include "platform/vx_gl_context_surfaceless.h"

namespace {

const int kBlobsPerFrame = 2000;
const int kSets = 3;
const UInt16 kBlobsPerSet = 16;

struct Scene {
  std::vector<std::unique_ptr<VXBlobSet>> sets;
  std::unique_ptr<VXOpenGLESGraphicsPipe> pipe;
  bool ok = false;
};

// Three 64 x 64 atlases of 16 blobs each (16 x 16, one piece; every fourth
// blob of two pieces); global ids set * 100 + i.
Scene& scene() {
  static Scene s;
  if (s.pipe) return s;
  if (vxGlSurfacelessOpen(1, 1) != 0) return s;
  gVXAppConfig.m_blobTableSize = 1800;
  vxSetScreenMode(32, 1024, 768);
  vxGraphicsInit();
  vxSetWindowSize(1024, 768);
  for (int set = 0; set < kSets; ++set) {
    VXBlobSetDesc desc;
    desc.textureWidth = desc.textureHeight = 64;
    desc.pixelFormat = vxPixelRGBA8888;
    std::vector<UInt8> rgba(64 * 64 * 4, UInt8(0x40 * (set + 1)));
    desc.storagePixels = vxStorageImage(rgba.data(), 64, 64, 64, 64, desc.pixelFormat);
    for (UInt16 i = 0; i < kBlobsPerSet; ++i) {
      VXBlobDesc blob;
      blob.globalId = UInt16(set * 100 + i);
      blob.width = blob.height = 16;
      VXBlobRect piece;
      piece.width = (i % 4 == 0) ? 8 : 16;
      piece.height = 16;
      piece.textureX = (i % 4) * 16;
      piece.textureY = (i / 4) * 16;
      blob.pieces.push_back(piece);
      if (i % 4 == 0) {
        piece.offsetX = 8;
        piece.textureX += 8;
        blob.pieces.push_back(piece);
      }
      desc.blobs.push_back(blob);
    }
    const std::vector<UInt8> bytes = vxWriteBlobSet(desc);
    s.sets.emplace_back(new VXBlobSet);
    if (s.sets.back()->parse(bytes.data(), UInt32(bytes.size())) != 0) return s;
  }
  s.pipe.reset(new VXOpenGLESGraphicsPipe);
  s.ok = true;
  return s;
}

// One frame: runs of `run` blobs, each run from the next set and, every
// third run, at another alpha or additive; positions spread over the screen
// with some pieces cut at its edges.
UInt32 drawFrame(VXOpenGLESGraphicsPipe& pipe, int run, UInt32 frame) {
  UInt32 quads = 0;
  for (int i = 0; i < kBlobsPerFrame; ++i) {
    const int group = i / run;
    const int set = group % kSets;
    const VXBlob* blob = vxGetBlob(Int16(set * 100 + (i % kBlobsPerSet)));
    const Int16 x = Int16(((i * 37 + Int32(frame)) % 1060) - 20);
    const Int16 y = Int16(((i * 53) % 800) - 16);
    const UInt16 flags = (group % 9 == 4) ? vxDrawAdditive : ((i & 7) == 3 ? vxDrawFlipX : 0);
    const UInt16 alpha = (group % 3 == 2) ? 160 : 256;
    pipe.drawBlob(blob, x, y, flags, alpha);
    quads += UInt32(blob->m_pieces.size());
  }
  pipe.flush();
  return quads;
}

void runFrames(benchmark::State& state, int run) {
  Scene& s = scene();
  if (!s.ok) {
    state.SkipWithError("no surfaceless OpenGL ES context");
    return;
  }
  UInt32 frame = 0;
  uint64_t quads = 0;
  vxResetPipeDrawCallCount();
  for (auto _ : state) quads += drawFrame(*s.pipe, run, frame++);
  state.SetItemsProcessed(int64_t(quads));
  state.counters["quads/frame"] = double(quads) / double(frame);
  state.counters["draws/frame"] = double(vxPipeDrawCallCount()) / double(frame);
}

// Runs of 20 blobs: about a hundred state changes a frame.
void BM_FrameOf2000BlobsFrom3Sets(benchmark::State& state) { runFrames(state, 20); }
// The best case, one state for long runs, and the worst, a change per blob.
void BM_FrameLongRuns(benchmark::State& state) { runFrames(state, 500); }
void BM_FrameStateChangePerBlob(benchmark::State& state) { runFrames(state, 1); }

BENCHMARK(BM_FrameOf2000BlobsFrom3Sets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLongRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameStateChangePerBlob)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
