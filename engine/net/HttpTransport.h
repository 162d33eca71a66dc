#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// How a request ended.
enum class HttpState { Finished, Error, Aborted, ConnectionTimedOut, TimedOut };
const char* ToString(HttpState state);

struct HttpField {
    std::string name;
    std::string value;
    bool operator==(const HttpField&) const = default;
};

// One POST. A form's fields go out in the order given.
struct HttpRequest {
    enum class Body { None, Raw, UrlEncoded, Multipart };
    std::string url;
    std::vector<HttpField> headers;
    Body body = Body::None;
    std::string raw;  // Body::Raw: sent as it stands, with no content type
    std::vector<HttpField> fields;
};

struct HttpResponse {
    HttpState state = HttpState::Error;
    // Only a finished request has an answer; the others carry `error` instead.
    int status = 0;
    std::string body;
    std::string error;
    // The world that was to deliver this completion is going away: nothing that waited for the
    // answer may be called any more.
    bool worldEnded = false;
};

using HttpCompletion = std::function<void(const HttpResponse&)>;

// An answer longer than this ends its request as an error: nothing the servers send comes near
// it, and an endless one must not fill the memory.
inline constexpr std::size_t kHttpMaxAnswerBytes = std::size_t{1} << 20;

// Sends POST requests and hands each completion back on the main thread, exactly once.
// Redirects are never followed: the identification headers would go to another host.
class IHttpTransport {
public:
    virtual ~IHttpTransport() = default;
    virtual void Post(HttpRequest request, HttpCompletion done) = 0;
    // For every request sent from now on: the whole request, and the connection within it.
    virtual void SetTimeOuts(std::chrono::milliseconds request, std::chrono::milliseconds connect) = 0;
    virtual std::size_t InFlight() const = 0;
};

// Names and values percent-encoded as UTF-8 (a space as %20), "name=value" pairs joined by "&".
std::string UrlEncodeForm(const std::vector<HttpField>& fields);

}  // namespace engine
