/*
 * Packs values into a growing byte vector and unpacks them from a block of memory that the reader
 * borrows. The stream holds no type marks, so values must be read back in the order and with the
 * widths they were written. Text carries a 32-bit length in front, and a BeginLength/EndLength
 * pair puts the same kind of length before a block, which lets a reader cut that block out with
 * Sub or step over it.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/DataError.h"

namespace engine {

// Little-endian writer for the byte serializer.
class ByteWriter {
public:
    void U8(std::uint8_t v) { data_.push_back(v); }
    void U16(std::uint16_t v) { Raw(&v, 2); }
    void U32(std::uint32_t v) { Raw(&v, 4); }
    void U64(std::uint64_t v) { Raw(&v, 8); }
    void I32(std::int32_t v) { Raw(&v, 4); }
    void I64(std::int64_t v) { Raw(&v, 8); }
    void F32(float v) { Raw(&v, 4); }
    void F64(double v) { Raw(&v, 8); }
    void String(std::string_view s) {
        U32(static_cast<std::uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    void Raw(const void* p, std::size_t n) {
        auto* b = static_cast<const std::uint8_t*>(p);
        data_.insert(data_.end(), b, b + n);
    }
    // Reserves a length slot; PatchLength fills it with the bytes written since.
    std::size_t BeginLength() {
        // The slot is remembered as an offset because later writes may reallocate the vector and
        // leave a pointer dangling. Pairs can nest, since each caller holds its own offset.
        std::size_t at = data_.size();
        U32(0);
        return at;
    }
    void EndLength(std::size_t at) {
        // The 4 is the slot itself: a slot at 10 followed by 6 bytes of payload gives a size of 20
        // and a length of 20 - 10 - 4 = 6.
        std::uint32_t len = static_cast<std::uint32_t>(data_.size() - at - 4);
        std::memcpy(data_.data() + at, &len, 4);
    }
    const std::vector<std::uint8_t>& Data() const { return data_; }
    std::vector<std::uint8_t> Take() { return std::move(data_); }

private:
    std::vector<std::uint8_t> data_;
};

// Bounds-checked reader: running past the end throws a DataError, never reads out of bounds.
class ByteReader {
public:
    // Nothing is copied here, so the buffer must outlive this reader and the sub-readers taken
    // from it.
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t U8() { std::uint8_t v; Raw(&v, 1); return v; }
    std::uint16_t U16() { std::uint16_t v; Raw(&v, 2); return v; }
    std::uint32_t U32() { std::uint32_t v; Raw(&v, 4); return v; }
    std::uint64_t U64() { std::uint64_t v; Raw(&v, 8); return v; }
    std::int32_t I32() { std::int32_t v; Raw(&v, 4); return v; }
    std::int64_t I64() { std::int64_t v; Raw(&v, 8); return v; }
    float F32() { float v; Raw(&v, 4); return v; }
    double F64() { double v; Raw(&v, 8); return v; }
    std::string String() {
        std::uint32_t n = U32();
        Need(n);
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    void Raw(void* out, std::size_t n) {
        Need(n);
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
    }
    // A sub-reader over the next n bytes, which this reader skips.
    ByteReader Sub(std::size_t n) {
        Need(n);
        ByteReader r(data_ + pos_, n);
        pos_ += n;
        return r;
    }
    std::size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ == size_; }

private:
    void Need(std::size_t n) const {
        // Tested against what is left, as pos_ + n could wrap for a huge n. pos_ moves only after
        // this check, so it stays within size_ and the subtraction cannot wrap.
        if (n > size_ - pos_) throw DataError("truncated data");
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace engine
