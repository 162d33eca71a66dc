/*
 * Keeps one process-wide pointer to the device in use and breaks quads and fans into indexed
 * triangles, so both shapes end in DrawGeometry.
 */
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {
RenderDevice*& Installed() {
    static RenderDevice* d = nullptr;
    return d;
}
}  // namespace

RenderDevice& RenderDevice::Current() {
    static NullRenderDevice null;
    RenderDevice* d = Installed();
    return d ? *d : null;
}

void RenderDevice::SetCurrent(RenderDevice* device) { Installed() = device; }

void RenderDevice::DrawQuad(const Texture* texture, const Vertex (&corners)[4]) {
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, corners, 4, kIndices, 6);
}

void RenderDevice::DrawConvexFan(const Texture* texture, const Vertex* vertices, int vertexCount) {
    constexpr int kMax = 64;
    const int count = vertexCount - 1;
    // Vertex 0 is the centre, so the limit counts outline points only; outside 3 to 64 nothing is
    // drawn.
    if (count < 3 || count > kMax) return;
    int idx[kMax * 3];
    for (int i = 0; i < count; ++i) {
        idx[i * 3] = 0;
        idx[i * 3 + 1] = i + 1;
        // The last triangle returns to point 1 to close the outline: 4 points end with (0, 4, 1).
        idx[i * 3 + 2] = i + 1 < count ? i + 2 : 1;
    }
    DrawGeometry(texture, vertices, vertexCount, idx, count * 3);
}

}  // namespace engine
