/*
 * Gives each HttpState a printable name and writes form fields as one URL-encoded string.
 */
#include "engine/net/HttpTransport.h"

namespace engine {

const char* ToString(HttpState state) {
    switch (state) {
    case HttpState::Finished: return "Finished";
    case HttpState::Error: return "Error";
    case HttpState::Aborted: return "Aborted";
    case HttpState::ConnectionTimedOut: return "ConnectionTimedOut";
    case HttpState::TimedOut: return "TimedOut";
    }
    return "?";
}

namespace {

// Appends to out byte by byte. The unsigned cast keeps bytes above 0x7F from becoming negative
// indexes: 0xC3 splits into 12 and 3 and gives "%C3".
void PercentEncode(const std::string& text, std::string& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                           byte == '-' || byte == '_' || byte == '.' || byte == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
}

}  // namespace

std::string UrlEncodeForm(const std::vector<HttpField>& fields) {
    std::string out;
    for (const HttpField& f : fields) {
        // Each pair writes at least "=", so out is empty only before the first: a="1 2" and b=""
        // give "a=1%202&b=".
        if (!out.empty()) out += '&';
        PercentEncode(f.name, out);
        out += '=';
        PercentEncode(f.value, out);
    }
    return out;
}

}  // namespace engine
