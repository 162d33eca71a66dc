/*
 * Keeps an RGBA picture in one byte vector and moves it between memory and image files through
 * SDL. Creating or loading a texture goes through the constructor into Resize, which sets the
 * size, clears the pixels and bumps the version; the pixel setters change bytes only, so their
 * callers still have to call Apply. Saving wraps the pixels in a borrowed SDL surface, encodes
 * them into a memory buffer through custom stream callbacks, and writes that buffer to disk only
 * once encoding has succeeded.
 */
#include "engine/render/Texture.h"

#include "engine/render/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace {
// Counting starts at 1 and an id is not handed out again when its texture dies, so a cache keyed
// by id cannot mistake a new texture for a dead one, as it could with addresses. The atomic keeps
// ids distinct across threads.
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
// Adding 0.5 rounds to nearest instead of down: 0.5 becomes 127.5 + 0.5 = 128. Values outside 0 to
// 1 are clamped first, since they would not fit a byte.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The encoder writes into memory; the file is written in one go after, so that a failed write or
// close (a full disk) is seen, which SDL's own file stream does not report.
std::vector<std::uint8_t>& BufferOf(SDL_RWops* rw) {
    return *static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
}
Sint64 SDLCALL BufferSize(SDL_RWops* rw) { return static_cast<Sint64>(BufferOf(rw).size()); }
Sint64 SDLCALL BufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only "where am I" is needed: the bytes are appended in order.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return BufferSize(rw);
    return SDL_SetError("the picture buffer only appends");
}
size_t SDLCALL BufferRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// The result counts items, not bytes, as SDL's write callback expects; a smaller number than
// `count` would signal a failed write.
size_t SDLCALL BufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    BufferOf(rw).insert(BufferOf(rw).end(), bytes, bytes + size * count);
    return count;
}
int SDLCALL BufferClose(SDL_RWops*) { return 0; }

bool WriteWhole(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    // Flushing here pushes out what stdio still buffers, so a full disk shows up while errno can
    // still be read.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    if (!ok) error = std::strerror(errno);
    // The file is closed even after a failed write, but a close error is reported only if nothing
    // failed earlier, so the first reason is kept.
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) {
        // Half a picture is no picture; a device or a pipe is left alone.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    }
    return ok;
}
}  // namespace

Texture::Texture(int width, int height, std::string n) : name(std::move(n)), id_(NextTextureId()) {
    Resize(width, height);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name) {
    return std::make_shared<Texture>(width, height, std::move(name));
}

void Texture::Resize(int width, int height) {
    // A negative size becomes 0; cast to size_t below it would ask for an enormous buffer.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // assign reuses the vector's capacity, which is what makes Reserve useful: 16384 reserved
    // bytes hold 64 x 64 pixels. Growing past it reallocates, so pointers from data() must be
    // fetched again after a resize.
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color::clear;
    // Widened before multiplying so large pictures do not overflow int. In a picture 10 wide,
    // pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture::Fill(const Color& c) {
    const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    // Written as i + 3 < size because size - 3 would wrap around on an empty picture.
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, std::string* error) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    // RGBA32 names the byte order in memory, whatever the machine's endianness, so rows can be
    // copied straight into the texture.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    auto t = Create(s->w, s->h, file.stem().string());
    SDL_LockSurface(s);
    // Copied row by row because SDL may pad its rows, while the texture's are exactly width * 4
    // bytes.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(t->data() + t->pitch() * y, static_cast<const std::uint8_t*>(s->pixels) + s->pitch * y, t->pitch());
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return t;
}

bool Texture::WritePng(const std::filesystem::path& file, std::string* error) const {
    if (pixels_.empty()) {
        if (error) *error = "the image is empty";
        return false;
    }
    return WritePixelsPng(pixels_.data(), width_, height_, 4, static_cast<int>(pitch()), file, error);
}

bool WritePixelsPng(const std::uint8_t* pixels, int width, int height, int channels, int pitch,
                    const std::filesystem::path& file, std::string* error) {
    if (!pixels || width <= 0 || height <= 0) {
        if (error) *error = "the image is empty";
        return false;
    }
    if (channels != 3 && channels != 4) {
        if (error) *error = "only RGB and RGBA pixels are written";
        return false;
    }
    // The surface borrows the caller's pixels without copying, so they must outlive it; freeing it
    // leaves them alone. The const_cast is needed only because SDL takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels), width, height, channels * 8,
                                                        pitch, channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    std::vector<std::uint8_t> png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        if (error) *error = SDL_GetError();
        SDL_FreeSurface(s);
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->size = BufferSize;
    rw->seek = BufferSeek;
    rw->read = BufferRead;
    rw->write = BufferWrite;
    rw->close = BufferClose;
    // The 0 tells SDL_image not to close the stream, so it is freed here on success and failure
    // alike; the encoded bytes stay in `png`.
    const bool encoded = IMG_SavePNG_RW(s, rw, 0) == 0;
    SDL_FreeRW(rw);
    SDL_FreeSurface(s);
    if (!encoded) {
        if (error) *error = IMG_GetError();
        return false;
    }
    std::string why;
    if (!WriteWhole(file, png, why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

}  // namespace engine
