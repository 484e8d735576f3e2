/*
 * Turns stored settings into platform HTTP tasks and passes each finished response through an
 * optional decoder to a callback. The settings outlive a request, so a later one reuses whatever
 * it does not replace. Each running task sits in m_inFlight until its completion removes it, and
 * the completion reaches back through a weak pointer. For that pointer to work the object must be
 * owned by a shared_ptr, as create() makes it.
 */
#include "norva/network/Http.h"

#include "norva/core/Guard.h"
#include "norva/core/Table.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace norva {

namespace {

bool plainByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

// Header names compare without regard to case.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

std::shared_ptr<Http> Http::create()
{
    auto h = std::make_shared<Http>();
    h->init();
    return h;
}

Http::~Http()
{
    // The list is moved out first, so that the loop does not walk a member while the tasks are
    // being cancelled.
    auto tasks = std::move(m_inFlight);
    for (auto& t : tasks)
        t->cancel();
}

// Resets the request settings only: time-outs, the body limit and requests already in flight are
// left alone.
void Http::init()
{
    m_verb = VERB_GET;
    m_url.reset();
    m_host.reset();
    m_header.clear();
    m_postData.reset();
    m_decoder = Value();
    m_decoderObj.reset();
    m_callback = Value();
    m_callbackObj.reset();
}

void Http::setVerb(std::optional<std::string> verb)
{
    if (verb)
        m_verb = std::move(*verb);
}

void Http::setUrl(std::optional<std::string> url)
{
    m_url = std::move(url);
}

void Http::setHost(std::optional<std::string> host)
{
    m_host = std::move(host);
}

void Http::setHeader(const Value& header)
{
    if (!header.isTable()) {
        Logger::warn("Http: header nil when setHeader!");
        return;
    }
    header.asTable()->forEach([this](const Value& key, const Value& value) {
        std::string name = toText(key);
        std::string text = toText(value);
        auto it = std::find_if(m_header.begin(), m_header.end(),
                               [&](const auto& h) { return sameName(h.first, name); });
        // The new spelling of the name wins along with the value: setting "content-type" over
        // "Content-Type" leaves one header, written "content-type", in its old position.
        if (it != m_header.end())
            *it = {std::move(name), std::move(text)};
        else
            m_header.emplace_back(std::move(name), std::move(text));
    });
}

void Http::setDecoder(Value decoder, Value decoderObj)
{
    m_decoder = std::move(decoder);
    m_decoderObj = WeakValue(decoderObj);
}

void Http::setCallback(Value callback, Value callbackObj)
{
    m_callback = std::move(callback);
    m_callbackObj = WeakValue(callbackObj);
}

// As an example, "a b&c" followed by a line feed becomes "a+b%26c%0D%0A".
std::string Http::formEncode(std::string_view text)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, because a negative char would give a negative index into HEX for bytes above
        // 127.
        auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "%0D%0A";
        } else if (c == ' ') {
            out += '+';
        } else if (plainByte(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

void Http::setPostData(const Value& data)
{
    if (data.isNil()) {
        // An empty text is not the same as no data: perform gives a PUT an empty body in this
        // case, but no body at all while m_postData is unset.
        m_postData = std::string();
    } else if (data.isString()) {
        m_postData = data.asString();
    } else if (data.isTable()) {
        std::string body;
        data.asTable()->forEach([&body](const Value& key, const Value& value) {
            // The separator goes before each pair but the first, so {a = "1", b = "x y"} gives
            // "a=1&b=x+y" when walked in that order.
            if (!body.empty())
                body += '&';
            body += formEncode(toText(key));
            body += '=';
            body += formEncode(toText(value));
        });
        m_postData = std::move(body);
    } else {
        m_postData = toText(data);
    }
}

void Http::setTimeouts(double connectSeconds, double totalSeconds)
{
    m_connectTimeout = connectSeconds;
    m_totalTimeout = totalSeconds;
}

void Http::perform()
{
    auto task = plat::HttpTask::create();
    task->setVerb(m_verb);
    task->setUrl(m_url.value_or(""));
    for (const auto& [name, value] : m_header)
        task->setHeader(name, value);
    if (m_host)
        task->setHeader("Host", *m_host);
    // A POST gets a body even if no data was set, a PUT only if some was. Other verbs ignore
    // m_postData, which may still be there from an earlier request.
    if (m_verb == VERB_POST || (m_verb == VERB_PUT && m_postData))
        task->setBody(m_postData.value_or(""));
    task->setTimeouts(m_connectTimeout, m_totalTimeout);
    task->setMaxBodyBytes(m_maxBody);
    task->setVerbose(false);
    // A strong pointer would form a cycle, with this object holding the task and the task's
    // completion holding this object, and the destructor could not run to cancel anything.
    std::weak_ptr<Object> weak = weak_from_this();
    task->setCompletion([weak](plat::HttpTask& t, int code) {
        auto self = std::static_pointer_cast<Http>(weak.lock());
        if (!self)
            return;
        // The task leaves the list before the response is handled, so requestsInFlight no longer
        // counts it when the decoder and callback run. The locked self keeps this object alive
        // until they return.
        auto& list = self->m_inFlight;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &t; }),
                   list.end());
        self->onHttpResponse(t, code);
    });
    // Listed before it starts, so that the completion finds its entry however early it comes.
    m_inFlight.push_back(task);
    task->performAsync();
}

// Replaces the callback, host and URL, so a call without a host also drops one set earlier.
// Headers and the decoder stay.
void Http::get(std::optional<std::string> url, Value callback, std::optional<std::string> host,
               Value callbackObj)
{
    setVerb(VERB_GET);
    setCallback(std::move(callback), std::move(callbackObj));
    setHost(std::move(host));
    setUrl(std::move(url));
    perform();
}

// Unlike get, this leaves the host from earlier calls in place.
void Http::post(std::optional<std::string> url, const Value& data, Value callback, Value callbackObj)
{
    setVerb(VERB_POST);
    setCallback(std::move(callback), std::move(callbackObj));
    setPostData(data);
    setUrl(std::move(url));
    perform();
}

void Http::onHttpResponse(plat::HttpTask& task, int responseCode)
{
    std::string text = task.takeString();
    Value body;
    // Only 200 itself delivers the body. With any other code, 204 or 404 alike, the body stays nil
    // and its first bytes go to the log.
    if (responseCode == CODE_OK) {
        body = Value(std::move(text));
    } else {
        std::string shown = text.substr(0, LOGGED_BODY_BYTES);
        std::string line = "http request error! code: " + toText(Value(responseCode)) + ", content: " + shown;
        if (responseCode == 0 && !task.errorText().empty())
            Logger::warn(line, task.errorText());
        else
            Logger::warn(line);
    }
    // Copies: a callback may set new ones on this object while it runs.
    // A throw from the decoder leaves the body nil; the callback still hears of the response.
    Value decoder = m_decoder;
    // Tells an object that was never given from one that has gone, since lock() yields nil for
    // both. Without an object the decoder still runs; with a vanished one it is skipped and the
    // body goes on undecoded.
    const bool hasDecoderObj = !m_decoderObj.isNil();
    Value decoderObj = m_decoderObj.lock();
    if (decoder.isFunction() && !(hasDecoderObj && decoderObj.isNil())) {
        Value args[] = {std::move(decoderObj), std::move(body)};
        body = guard("Http decoder", [&] {
            // Starting at args + 1 leaves the object out of the call, so a decoder without one
            // gets the body as its first argument. It also runs after a failed response, and then
            // gets nil.
            return hasDecoderObj ? decoder.call(Args(args, 2)) : decoder.call(Args(args + 1, 1));
        });
    }
    Value callback = m_callback;
    const bool hasCallbackObj = !m_callbackObj.isNil();
    Value callbackObj = m_callbackObj.lock();
    if (callback.isFunction() && !(hasCallbackObj && callbackObj.isNil())) {
        // The object keeps its place here even when none was given: such a callback gets nil
        // first, then the body and the code.
        Value args[] = {std::move(callbackObj), std::move(body), Value(responseCode)};
        guard("Http callback", [&] { callback.call(Args(args, 3)); });
    }
}

} // namespace norva
