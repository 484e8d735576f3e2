#pragma once

#include "norva/core/Value.h"
#include "norva/core/WeakValue.h"
#include "platform/HttpTask.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norva {

// A holder of request settings over the platform's HTTP tasks: each get, post or perform
// starts one request with a copy of the settings, and any number may run at once. The decoder
// and the callback are read when a request completes, not when it starts; an Http destroyed
// with requests in flight cancels them and nothing is called.
class Http : public plat::Object {
public:
    static constexpr const char* VERB_GET = "GET";
    static constexpr const char* VERB_POST = "POST";
    static constexpr const char* VERB_PUT = "PUT";
    static constexpr const char* VERB_DELETE = "DELETE";
    static constexpr const char* VERB_HEAD = "HEAD";
    static constexpr int CODE_OK = 200;
    // The bytes of a failed response's body that a warning shows.
    static constexpr std::size_t LOGGED_BODY_BYTES = 256;

    static std::shared_ptr<Http> create();
    ~Http() override;
    std::string className() const override { return "Http"; }

    void init();
    // An absent verb leaves it unchanged.
    void setVerb(std::optional<std::string> verb);
    void setUrl(std::optional<std::string> url);
    void setHost(std::optional<std::string> host);
    // Adds every entry of a table (name -> value, both as text); a name already present is
    // replaced. Anything but a table logs a warning and changes nothing.
    void setHeader(const Value& header);
    // decoder(decoderObj, body), or decoder(body) without an object; it replaces the body. An
    // object that has gone by then skips the decoder.
    void setDecoder(Value decoder, Value decoderObj = Value());
    // callback(callbackObj, body or nil, response code); not called once its object has gone.
    void setCallback(Value callback, Value callbackObj = Value());
    // Nothing: ""; a text as it is; a table form-encoded in its own order; anything else its text.
    void setPostData(const Value& data);
    void setPostContent(std::string text) { m_postData = std::move(text); }
    // The time-outs of later requests (connect, whole request) in seconds.
    void setTimeouts(double connectSeconds, double totalSeconds);
    // The largest response body a later request accepts.
    void setMaxBodyBytes(std::uint64_t bytes) { m_maxBody = bytes; }

    void perform();
    void get(std::optional<std::string> url, Value callback = Value(),
             std::optional<std::string> host = std::nullopt, Value callbackObj = Value());
    void post(std::optional<std::string> url, const Value& data = Value(), Value callback = Value(),
              Value callbackObj = Value());
    // The completion step of one request.
    void onHttpResponse(plat::HttpTask& task, int responseCode);

    // One text form-encoded: line feeds become CR LF, every byte but ASCII letters, digits and
    // the blank becomes %XX (upper case), and blanks become "+".
    static std::string formEncode(std::string_view text);

    const std::string& verb() const { return m_verb; }
    const std::optional<std::string>& url() const { return m_url; }
    const std::optional<std::string>& host() const { return m_host; }
    const std::vector<std::pair<std::string, std::string>>& header() const { return m_header; }
    const std::optional<std::string>& postData() const { return m_postData; }
    std::size_t requestsInFlight() const { return m_inFlight.size(); }

private:
    std::string m_verb = VERB_GET;
    std::optional<std::string> m_url;
    std::optional<std::string> m_host;
    std::vector<std::pair<std::string, std::string>> m_header;
    std::optional<std::string> m_postData;
    // The objects are weak: an owner that passes itself must not be kept alive by its request.
    Value m_decoder;
    WeakValue m_decoderObj;
    Value m_callback;
    WeakValue m_callbackObj;
    double m_connectTimeout = 10;
    double m_totalTimeout = 30;
    std::uint64_t m_maxBody = 64ull << 20;
    std::vector<std::shared_ptr<plat::HttpTask>> m_inFlight;
};

} // namespace norva
