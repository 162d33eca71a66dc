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

}  // namespace engine
