// A local stand-in for the game server and the gift-code server, for trying the game by hand:
// "get-game-config" answers this machine's UTC time, "get-event" serves events.json and
// "claim-gift" looks the code up in gifts.json, both read from the data folder at every request
// so edits show at once. It listens on the loopback address only unless told otherwise.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kSuccess = 1;
constexpr int kNotExist = 15;
constexpr int kInternalServerError = 21;

std::string Envelope(int code, const Json& data) {
    Json envelope;
    envelope["code"] = code;
    envelope["data"] = data;
    return envelope.dump();
}

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The file's JSON, or an error naming the file.
bool ReadJson(const std::filesystem::path& file, Json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        out = Json::parse(text.str());
        return true;
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
}

// The data file's JSON when it has the shape `isShape` checks; otherwise answers 500 and says
// on standard error what is wrong with which file.
template <class Check>
bool LoadData(const std::filesystem::path& file, Check isShape, const char* shape, httplib::Response& res,
              Json& out) {
    std::string error;
    if (ReadJson(file, out, error) && isShape(out)) return true;
    if (error.empty()) error = file.string() + ": not " + shape;
    std::cerr << "hellas-devserver: " << error << std::endl;
    res.status = 500;
    res.set_content(Envelope(kInternalServerError, ""), "application/json");
    return false;
}

std::string FormValue(const httplib::Request& req, const std::string& name) {
    if (req.has_param(name.c_str())) return req.get_param_value(name.c_str());
    if (req.has_file(name.c_str())) return req.get_file_value(name.c_str()).content;
    return {};
}

void Answer(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

// Header values stay out of the output: the client key is a credential.
void Note(const httplib::Request& req, const std::string& outcome) {
    std::cout << req.method << " " << req.path << ": " << outcome << std::endl;
}

httplib::Server* g_servers[2] = {nullptr, nullptr};

void Stop(int) {
    for (httplib::Server* server : g_servers)
        if (server) server->stop();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Local game server and gift-code server for trying the game by hand"};
    std::string host = "127.0.0.1";
    int gamePort = 8080;
    int giftPort = 8081;
    std::string folder;
    app.add_option("data", folder, "Folder holding events.json and gifts.json")->required()->check(CLI::ExistingDirectory);
    app.add_option("--host", host, "Address to listen on")->capture_default_str();
    app.add_option("--port", gamePort, "Port of the game server")->capture_default_str();
    app.add_option("--gift-port", giftPort, "Port of the gift-code server (the same port serves both)")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    const std::filesystem::path data(folder);

    auto serve = [&](httplib::Server& server) {
        server.Post("/get-game-config", [](const httplib::Request& req, httplib::Response& res) {
            Json config;
            config["config"] = Json::object();
            config["time"] = UtcNow();
            Answer(res, 200, Envelope(kSuccess, config));
            Note(req, "time " + config["time"].get<std::string>());
        });
        server.Post("/get-event", [data](const httplib::Request& req, httplib::Response& res) {
            Json events;
            if (!LoadData(data / "events.json", [](const Json& j) { return j.is_array(); }, "a JSON list of events",
                          res, events))
                return;
            Answer(res, 200, Envelope(kSuccess, events));
            Note(req, std::to_string(events.size()) + " events");
        });
        server.Post("/claim-gift", [data](const httplib::Request& req, httplib::Response& res) {
            Json gifts;
            if (!LoadData(data / "gifts.json", [](const Json& j) { return j.is_object(); }, "a JSON object of codes",
                          res, gifts))
                return;
            const std::string code = FormValue(req, "code");
            const auto found = gifts.find(code);
            if (code.empty() || found == gifts.end() || !found->is_array()) {
                Answer(res, 200, Envelope(kNotExist, ""));
                Note(req, "no such code");  // the code itself is a secret
                return;
            }
            Json items;
            items["data"] = found->dump();  // the list travels as a JSON text
            Answer(res, 200, Envelope(kSuccess, items));
            Note(req, std::to_string(found->size()) + " items");
        });
        server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
            if (res.status == 404) res.set_content("<html><body><h1>404 Not Found</h1></body></html>", "text/html");
            Note(req, std::to_string(res.status));
        });
    };

    httplib::Server game;
    serve(game);
    httplib::Server gift;
    const bool twoPorts = giftPort != gamePort;
    if (twoPorts) serve(gift);
    if (!game.bind_to_port(host.c_str(), gamePort) || (twoPorts && !gift.bind_to_port(host.c_str(), giftPort))) {
        std::cerr << "hellas-devserver: cannot listen on " << host << " port " << gamePort
                  << (twoPorts ? " and " + std::to_string(giftPort) : std::string()) << std::endl;
        return 1;
    }
    g_servers[0] = &game;
    if (twoPorts) g_servers[1] = &gift;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::cout << "hellas-devserver: game server http://" << host << ":" << gamePort << "/, gift-code server http://"
              << host << ":" << giftPort << "/, data in " << data.string() << std::endl;
    std::thread giftThread;
    if (twoPorts) giftThread = std::thread([&] { gift.listen_after_bind(); });
    game.listen_after_bind();
    if (twoPorts) {
        gift.stop();
        giftThread.join();
    }
    return 0;
}
