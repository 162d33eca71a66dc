/*
 * Carries each POST from Post through curl to its HttpCompletion. Post builds a Transfer, hands
 * its easy handle to the multi handle and lets Schedule queue one step on the current world; that
 * step runs Poll, which completes what ended, and then queues the next step while transfers
 * remain. transfers_ owns what is in flight, and a Transfer leaves both it and the multi handle
 * before its completion runs. An ending world or a destroyed transport goes through AbortAll
 * instead. Nothing here locks this state, so calls must stay on one thread.
 */
#include "engine/net/CurlHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/core/World.h"

namespace engine {
namespace {

// Every transport between its constructor and destructor, so that an ending world can find those
// stepping on it.
std::vector<CurlHttpTransport*>& Live() {
    static std::vector<CurlHttpTransport*> live;
    return live;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

// Lives as long as its world; as it goes, the transports stepping on that world abort.
struct CurlHttpTransport::WorldLink : WorldModule {
    ~WorldLink() override {
        // Loops over a copy, since a completion run by AbortAll may construct a transport and so
        // change the list.
        for (CurlHttpTransport* transport : std::vector<CurlHttpTransport*>(Live()))
            if (transport->stepLink_ == this) {
                // Both are reset before the completions run: with polling_ left true, Schedule
                // would return early from then on and queue no step for later requests.
                transport->stepLink_ = nullptr;
                transport->polling_ = false;
                transport->AbortAll(true);
            }
    }
};

// One request's curl handles and buffers. curl keeps raw pointers to it, so it stays at one heap
// address and must be off the multi handle before it is destroyed.
struct CurlHttpTransport::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string answer;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
    HttpCompletion done;

    ~Transfer() {
        curl_mime_free(mime);
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // Checked before appending: with 1048000 bytes held, 576 more just reach the limit of
        // 1048576 and are kept, while 577 end the transfer. tooLarge lets Poll tell this from
        // other write errors.
        if (self->answer.size() + bytes > kHttpMaxAnswerBytes) {
            self->tooLarge = true;
            return 0;  // ends the transfer
        }
        self->answer.append(data, bytes);
        return bytes;
    }
};

CurlHttpTransport::CurlHttpTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    Live().push_back(this);
}

CurlHttpTransport::~CurlHttpTransport() {
    std::erase(Live(), this);
    AbortAll(false);
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

CurlHttpTransport& CurlHttpTransport::Shared() {
    static auto* shared = new CurlHttpTransport();  // never destroyed: completions may run late
    return *shared;
}

void CurlHttpTransport::SetTimeOuts(std::chrono::milliseconds request, std::chrono::milliseconds connect) {
    requestTimeOut_ = request;
    connectTimeOut_ = connect;
}

void CurlHttpTransport::Post(HttpRequest request, HttpCompletion done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->done = std::move(done);
    // One bad header refuses the whole request before curl sees it. A colon is barred from names
    // only, as a header's name ends at its first colon.
    for (const HttpField& h : request.headers)
        if (h.name.empty() || HasLineBreak(h.name) || HasLineBreak(h.value) || h.name.find(':') != std::string::npos) {
            // A line break would let a value write headers of its own.
            HttpResponse refused;
            refused.error = "a request header with an unusable name or a line break";
            // Still answered on a later frame, as every other request is.
            auto answer = [done = std::move(transfer->done), refused] {
                if (done) done(refused);
            };
            // Without a current world there is no queue, so the completion runs inside Post
            // itself.
            if (World* world = World::CurrentOrNull()) world->PostToMainThread(std::move(answer));
            else answer();
            return;
        }

    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A redirect therefore comes back as a finished answer with its 3xx status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    // Ends the request early when the server announces a longer body; Transfer::Write catches one
    // of unannounced length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpMaxAnswerBytes));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(requestTimeOut_.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeOut_.count()));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    // "Name;" is how curl sends a header with an empty value, which must still go out.
    for (const HttpField& h : request.headers)
        transfer->headers =
            curl_slist_append(transfer->headers, (h.value.empty() ? h.name + ";" : h.name + ": " + h.value).c_str());
    // No 100-continue round trip for a long form.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");

    switch (request.body) {
    case HttpRequest::Body::None:
    case HttpRequest::Body::Raw:
        // An empty "Content-Type:" keeps curl from calling the body a form.
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");
        // The size is set before the copy, as curl would otherwise use strlen and cut a body at
        // its first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.raw.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body == HttpRequest::Body::Raw ? request.raw.c_str() : "");
        break;
    case HttpRequest::Body::UrlEncoded: {
        const std::string form = UrlEncodeForm(request.fields);
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, form.c_str());
        break;
    }
    case HttpRequest::Body::Multipart:
        transfer->mime = curl_mime_init(easy);
        for (const HttpField& f : request.fields) {
            curl_mimepart* part = curl_mime_addpart(transfer->mime);
            curl_mime_name(part, f.name.c_str());
            curl_mime_data(part, f.value.data(), f.value.size());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
        break;
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    transfers_.push_back(std::move(transfer));
    // Start connecting now rather than a frame later; what ends is still completed by a step.
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    Schedule();
}

void CurlHttpTransport::Schedule() {
    // polling_ keeps at most one step queued, however many requests are posted in a frame. Without
    // a world nothing is queued and the caller has to run Poll.
    if (polling_ || transfers_.empty()) return;
    World* world = World::CurrentOrNull();
    if (!world) return;
    stepLink_ = &world->Attachment<WorldLink>();
    polling_ = true;
    world->PostToMainThread([this, alive = std::weak_ptr<int>(alive_)] {
        // Destroying the transport expires alive_, so this test must come before any member is
        // touched.
        if (alive.expired()) return;
        // Reset before Poll so that a completion's Post can queue the next step; the Schedule
        // below then finds polling_ true and adds no second one.
        polling_ = false;
        Poll();
        Schedule();
    });
}

void CurlHttpTransport::Poll() {
    if (transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);

    // Completions may send new requests, so take the ended ones out first.
    std::vector<std::pair<std::unique_ptr<Transfer>, CURLcode>> ended;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        // Copied out now, because removing the handle invalidates message.
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(multi, message->easy_handle);
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [raw](const auto& t) { return t.get() == raw; });
        if (it == transfers_.end()) continue;
        ended.emplace_back(std::move(*it), result);
        transfers_.erase(it);
    }

    for (auto& [transfer, result] : ended) {
        HttpResponse response;
        // An HTTP error such as 404 is still CURLE_OK: Finished means an answer came, and status
        // has to be judged by the receiver.
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            response.state = HttpState::Finished;
            response.status = static_cast<int>(status);
            response.body = std::move(transfer->answer);
        } else if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            response.state = HttpState::Error;
            response.error = "the answer is longer than " + std::to_string(kHttpMaxAnswerBytes) + " bytes";
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            // curl reports both limits with one code. A connect time of 0 is taken as never
            // connected; 30000 microseconds, say, gives TimedOut.
            curl_off_t connected = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_CONNECT_TIME_T, &connected);
            response.state = connected == 0 ? HttpState::ConnectionTimedOut : HttpState::TimedOut;
            response.error = transfer->error[0] ? transfer->error : curl_easy_strerror(result);
        } else {
            response.state = HttpState::Error;
            response.error = transfer->error[0] ? transfer->error : curl_easy_strerror(result);
        }
        Complete(*transfer, std::move(response));
    }
}

// Moves done out of the transfer before calling it, so the transfer keeps no completion to call
// again; an empty one is skipped.
void CurlHttpTransport::Complete(Transfer& transfer, HttpResponse response) {
    HttpCompletion done = std::move(transfer.done);
    if (done) done(response);
}

void CurlHttpTransport::AbortAll(bool worldEnded) {
    std::vector<std::unique_ptr<Transfer>> aborted;
    // Swapped out first, so a request posted by a completion joins the emptied transfers_ and is
    // not aborted by this loop.
    aborted.swap(transfers_);
    for (auto& transfer : aborted) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
        HttpResponse response;
        response.state = HttpState::Aborted;
        response.error = "aborted";
        response.worldEnded = worldEnded;
        Complete(*transfer, std::move(response));
    }
}

}  // namespace engine
