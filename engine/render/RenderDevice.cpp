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

}  // namespace engine
