/*
 * Fetches files over HTTP into memory with resumable range requests and writes each to disk only
 * once it is whole. It also resolves and rotates the download servers, reads the version, tester
 * and patch lists, and selects the patches to fetch. A Download lives in m_active from download()
 * until finish(), while Lookup and ServerChoice are kept alive by their own pending callbacks.
 * Server choice, package links and patch selection read the version info held by PatchData, which
 * must be set before them.
 */
#include "patcher/PatchDownloadUtils.h"

#include "config.h"
#include "norva/core/Guard.h"
#include "norva/core/Json.h"
#include "norva/core/Services.h"
#include "norva/core/Table.h"
#include "norva/util/Executors.h"
#include "norva/util/Logger.h"
#include "patcher/PatchSigning.h"
#include "patcher/PatchUI.h"
#include "patcher/patch_config.h"
#include "platform/Clock.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"
#include "platform/HostLookup.h"
#include "platform/Random.h"
#include "platform/System.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace velkin {

namespace {

// Each conversion in fmt must be %lld, because the arguments are passed as long long; those fmt
// does not use are ignored. Text beyond 255 bytes is cut.
std::string formatText(const char* fmt, long long a, long long b = 0, long long c = 0)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

// A path without a slash gives an empty string, which onComplete takes as no folder to make.
std::string parentFolder(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// "Content-Length" as a number: nothing when absent or not a whole number.
std::optional<std::uint64_t> contentLength(const plat::HttpTask& task)
{
    auto text = task.responseHeader("Content-Length");
    if (!text)
        return std::nullopt;
    std::string_view v = *text;
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front())))
        v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
        v.remove_suffix(1);
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole trimmed text must be digits: "120" gives 120, while "120 bytes", "-1" or a number
    // beyond 64 bits gives nothing, and the caller then treats the length as not announced.
    if (ec != std::errc() || end != v.data() + v.size() || v.empty())
        return std::nullopt;
    return n;
}

// Lets a signature file end in a line break without the break reaching the verification.
std::string trimmed(std::string_view v)
{
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front())))
        v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
        v.remove_suffix(1);
    return std::string(v);
}

} // namespace

// One running download: the bytes held so far, the current request and its offset.
struct PatchDownloadUtils::Download : std::enable_shared_from_this<Download> {
    std::string url;
    std::string localPath;
    UserCallback done;
    ProgressCallback progress;
    UserCallback failed;
    // False asks caches for a fresh copy. True also lets the bytes of a download that gave up wait
    // in m_held for the next try.
    bool cacheable = false;
    // Sent as the Host header, since the URL may carry a resolved address in place of the name.
    std::string host;
    norva::Value user;
    bool debug = true;

    // The file's bytes from offset 0 on, kept across requests; its size is the offset the next
    // request starts from.
    std::string stream;
    // The size of stream when the current request began, so stream.size() - rangeStart is what the
    // present answer brought.
    std::uint64_t rangeStart = 0;
    // Counted over the whole download; a request that brought bytes does not set it back.
    int failedRequests = 0;
    // The pause before the next request after a failed one; 0 until a request fails.
    double pause = 0;
    std::shared_ptr<plat::HttpTask> request;
    bool finished = false;

    // A shared_ptr must already own this object, or weak_from_this gives an empty pointer and no
    // callback ever finds the download.
    void start()
    {
        if (stream.capacity() < STREAM_RESERVE)
            stream.reserve(STREAM_RESERVE);
        std::weak_ptr<Download> weak = weak_from_this();
        norva::Executors::callLoopForTime(PROGRESS_INTERVAL, [weak] {
            auto self = weak.lock();
            // True ends the loop, once the download is gone or finished; false keeps it going.
            if (!self || self->finished)
                return true;
            self->reportProgress();
            return false;
        });
        startRequest();
    }

    void startRequest()
    {
        const auto& settings = patch_config::get();
        // With 1000 bytes held the request asks from offset 1000; the first request of a fresh
        // download asks from 0.
        rangeStart = stream.size();
        request = plat::HttpTask::create();
        // The time-out is a limit on silence (and on the connection), never on a transfer that
        // keeps receiving.
        request->setTimeouts(settings.DOWNLOAD_TIMEOUT, 0);
        request->setIdleTimeout(settings.DOWNLOAD_TIMEOUT);
        request->setMaxBodyBytes(settings.DOWNLOAD_MAX_BYTES);
        if (!cacheable)
            request->setHeader("Cache-Control", "no-cache");
        request->setRange(rangeStart);
        request->setHeader("Host", host);
        request->setHeader("User-Agent", USER_AGENT);
        request->setVerb("GET");
        request->setUrl(url);
        // This object owns the request, so a strong pointer inside the request's completion would
        // keep both alive in a cycle.
        std::weak_ptr<Download> weak = weak_from_this();
        request->setCompletion([weak](plat::HttpTask& task, int code) {
            if (auto self = weak.lock())
                self->onComplete(task, code);
        });
        request->performAsync();
        if (debug)
            norva::Logger::info("start download: ", url);
    }

    void reportProgress()
    {
        // There is no request during a retry pause, so nothing is reported then.
        if (!progress || !request)
            return;
        const double fraction = request->getProgress();
        if (fraction >= 0 && fraction <= 1)
            norva::guard("download progress", [&] { progress(fraction, static_cast<double>(request->bytesReceived()), user); });
        else if (debug)
            norva::Logger::info("error when getProgress:", fraction);
    }

    void append(std::string body)
    {
        if (stream.empty() && body.capacity() >= STREAM_RESERVE) {
            // The first answer's buffer becomes the stream: a large file is not copied again.
            stream = std::move(body);
            return;
        }
        // Reserves at least STREAM_GROWTH more than the present capacity, so that a row of small
        // answers does not copy the held bytes each time.
        if (stream.capacity() < stream.size() + body.size())
            stream.reserve(std::max(stream.size() + body.size(), stream.capacity() + STREAM_GROWTH));
        stream += body;
    }

    // Judges one answer: settles which bytes are kept, compares them with the announced length,
    // then retries, gives up or writes the file. With 1000 bytes held, a 206 that announces 500
    // and brings 300 leaves 1300; 300 is below 500, so the request counts as failed and the next
    // one starts at 1300.
    void onComplete(plat::HttpTask& task, int code)
    {
        // finish() drops the reference in m_active, so this one keeps the object alive to the end
        // of the method.
        auto keep = shared_from_this();
        // The status line as received: a 206 that broke off still shows it, with its bytes.
        const int status = task.httpStatus();
        if (status == 200) {
            // A server that ignores ranges sends the whole file from its first byte: the bytes
            // held give way to it, and it is judged as an answer from offset 0.
            if (rangeStart > 0)
                norva::Logger::info(formatText("the server ignored the range: the file starts again from 0 (was %lld)",
                                               static_cast<long long>(rangeStart)));
            stream.clear();
            rangeStart = 0;
        }
        // Only the bodies of these two answers are file content; the text of an error page is not
        // appended.
        const bool ranged = status == 206 || status == 200;
        if (ranged)
            append(task.takeString());
        std::uint64_t length = stream.size();
        // True when this answer added bytes, which sends retryLater back to the first pause.
        const bool progressed = ranged && length > rangeStart;
        std::optional<std::uint64_t> announced = contentLength(task);
        std::uint64_t expected = announced.value_or(0);
        if (debug) {
            norva::Logger::info("responseCode: ", status, code == 0 ? task.errorText() : std::string());
            norva::Logger::info("fileLength = ", static_cast<double>(length));
        }
        bool failedRequest = false;
        // Must come before the general failure branch, whose resize to rangeStart then leaves an
        // empty stream and a next request from 0.
        if (status == 416 && rangeStart > 0) {
            // The bytes held reach past the server's file: they are not of this file.
            norva::Logger::info(formatText("range not satisfiable from %lld: the file starts again from 0",
                                           static_cast<long long>(rangeStart)));
            stream.clear();
            rangeStart = 0;
            length = 0;
        }
        // Any other status, no answer included, is a failed request. The bytes from earlier
        // requests stay and the next one resumes behind them.
        if (!ranged) {
            norva::Logger::info(formatText("CDN Error,rewind %lld ", static_cast<long long>(expected)));
            stream.resize(rangeStart);
            length = rangeStart;
            expected = 0;
            failedRequest = true;
        } else if (!announced) {
            // Without a length the answer is whole only when the transfer ended cleanly.
            if (code == 0)
                failedRequest = true;
            else
                expected = length - rangeStart;
        } else if (length - rangeStart < expected) {
            // The answer broke off early; the bytes that did arrive stay in stream for the resume.
            failedRequest = true;
        }
        if (failedRequest) {
            // Raised before the test, so with a limit of 3 the third failure ends the download:
            // three requests, two of them retries.
            ++failedRequests;
            if (failedRequests < MAX_FAILED_REQUESTS) {
                norva::Logger::info(formatText("retrying %lld/%lld times,from %lld", failedRequests,
                                               MAX_FAILED_REQUESTS, static_cast<long long>(length)));
                retryLater(progressed);
                return;
            }
            norva::Logger::error(formatText("retrying %lld/%lld times", failedRequests, MAX_FAILED_REQUESTS));
            // Giving up is told to the progress callback as fraction 0 with the byte count
            // negated: 1300 bytes held arrive as -1300.
            if (progress)
                norva::guard("download progress", [&] { progress(0, -static_cast<double>(length), user); });
            // A patch file's bytes stay for the run: the next round (another server, the same
            // file by its digest) resumes from them.
            if (cacheable && !stream.empty())
                PatchDownloadUtils::get().m_held[localPath] = std::move(stream);
            // Must follow the move into m_held, because it empties stream.
            release();
            static_cast<void>(plat::fs::remove(localPath));
            finish(false);
            return;
        }
        if (debug)
            norva::Logger::info(formatText("finish downloaded %lld bytes", static_cast<long long>(length)));
        // Bytes beyond the announced end are cut: from offset 1000 with 500 announced and 1600
        // held, 1500 are written. The minimum keeps the view below inside the stream.
        const std::uint64_t fileBytes = std::min<std::uint64_t>(rangeStart + expected, stream.size());
        if (debug)
            norva::Logger::info("create: ", localPath);
        const std::string folder = parentFolder(localPath);
        if (!folder.empty() && !plat::fs::isDirectory(folder))
            static_cast<void>(plat::fs::makePath(folder));
        // Replaced whole (a temporary file renamed): a crash never leaves a partial file under
        // the name. A file that power loss left short fails its digest and is deleted there.
        std::string why;
        if (!plat::fs::writeFileReplacing(localPath, std::string_view(stream.data(), fileBytes), &why)) {
            // A failed write is final: there is no retry, and the bytes are not kept in m_held.
            norva::Logger::error("download cannot be written:", localPath, why);
            release();
            finish(false);
            return;
        }
        if (progress)
            norva::guard("download progress", [&] { progress(1, static_cast<double>(fileBytes), user); });
        // Gives the memory back before the done callback runs, so a download started there does
        // not add to this one's buffer.
        release();
        if (debug)
            norva::Logger::info("download finish: ", localPath);
        finish(true);
    }

    // The next request after a pause on the frame clock: the first pause after a request that
    // brought bytes, else twice the last one, up to the longest.
    void retryLater(bool progressed)
    {
        const auto& settings = patch_config::get();
        // With a first pause of 1 and a longest of 8, failures that bring nothing wait 1, 2, 4, 8
        // and 8 seconds; one that brought bytes goes back to 1.
        pause = progressed || pause <= 0 ? settings.RETRY_PAUSE_FIRST : std::min(pause * 2, settings.RETRY_PAUSE_MAX);
        // Needed when the first pause is itself set above the longest, which the line before does
        // not cap.
        pause = std::min(pause, settings.RETRY_PAUSE_MAX);
        request.reset();
        if (debug)
            norva::Logger::info("next request in", pause, "s");
        std::weak_ptr<Download> weak = weak_from_this();
        norva::Executors::callLaterTime(pause, [weak] {
            if (auto self = weak.lock(); self && !self->finished)
                self->startRequest();
        });
    }

    void release()
    {
        request.reset();
        // Swapping with a temporary frees the buffer, whereas clear() would keep its capacity.
        std::string().swap(stream);
        finished = true;
    }

    void finish(bool ok);
};

// Leaves m_active before telling the caller, so the callbacks may start a new download of the same
// path. At most one of done and failed runs.
void PatchDownloadUtils::Download::finish(bool ok)
{
    finished = true;
    // Taken before the erase, which may drop the last other reference while the callbacks and user
    // are still needed.
    auto self = shared_from_this();
    PatchDownloadUtils::get().m_active.erase(self);
    if (ok) {
        if (done)
            norva::guard("download done", [&] { done(user); });
    } else if (failed) {
        norva::guard("download failed", [&] { failed(user); });
    }
}

// One lookup with retries of a server entry.
struct PatchDownloadUtils::Lookup : std::enable_shared_from_this<Lookup> {
    std::string host;
    // Set only when the entry carried a port; attempt() puts it back behind the resolved address.
    std::optional<std::string> port;
    std::function<void(const std::string&)> ok;
    // When empty, the last failure is shown through PatchUI instead.
    std::function<void()> failed;
    int retries = 0;

    void attempt()
    {
        // Nothing else owns this object: the lambdas carry self from the lookup to the timer and
        // back, and it goes away with the last of them.
        auto self = shared_from_this();
        PatchDownloadUtils::get().addrToIP(host, [self](const std::optional<std::string>& address) {
            if (address) {
                self->ok(self->port ? *address + ":" + *self->port : *address);
                return;
            }
            norva::Executors::callLaterTime(LOOKUP_RETRY_WAIT, [self] { self->retry(); });
        });
    }

    void retry()
    {
        // Tested before the count is raised, so a limit of 3 allows four lookups in all.
        if (retries == LOOKUP_RETRIES) {
            if (failed)
                failed();
            else
                PatchUI::get().onException("网络异常，请确认WIFI或者手机联网功能已开启。");
            return;
        }
        ++retries;
        PatchUI::get().setTip(formatText("网络连接异常，%lld秒后为您重新连接(%lld/%lld)",
                                         static_cast<long long>(LOOKUP_RETRY_WAIT), retries, LOOKUP_RETRIES));
        attempt();
    }
};

// One choice of a download server with retries.
struct PatchDownloadUtils::ServerChoice : std::enable_shared_from_this<ServerChoice> {
    // Gets the entry as listed and its resolved address, in that order.
    std::function<void(const std::string&, const std::string&)> ok;
    int retries = 0;

    void attempt()
    {
        // Asked anew at each attempt, which moves on to the next server in the list, so a retry
        // tries another one when there is more than one.
        auto server = PatchDownloadUtils::get().selectPatchServer();
        // selectPatchServer has already shown the error, so the choice ends here without calling
        // ok.
        if (!server)
            return;
        auto self = shared_from_this();
        std::string entry = *server;
        // A server first uses up the retries of its own lookup; only then does the failure
        // callback wait and count one retry here.
        PatchDownloadUtils::get().getIPAddr(
            entry, [self, entry](const std::string& address) { self->ok(entry, address); },
            [self] { norva::Executors::callLaterTime(SERVER_RETRY_WAIT, [self] { self->retry(); }); });
    }

    void retry()
    {
        // After the last retry the error goes to PatchUI and ok is not called.
        if (retries == SERVER_RETRIES) {
            PatchUI::get().onException("解析下载服务器地址失败！");
            return;
        }
        ++retries;
        PatchUI::get().setTip(formatText("解析下载服务器错误，正在重新尝试(%lld/%lld)", retries, SERVER_RETRIES));
        attempt();
    }
};

PatchDownloadUtils& PatchDownloadUtils::get()
{
    return norva::Services::get<PatchDownloadUtils>();
}

// Forgets the server position, the resolved addresses and the held bytes. Downloads already in
// m_active are not stopped.
void PatchDownloadUtils::initialize()
{
    DEBUG_RANGEDOWNLOAD = true;
    curDownloadServerID.reset();
    ipCaches.clear();
    m_held.clear();
}

void PatchDownloadUtils::download(const std::string& url, const std::string& localPath, UserCallback done,
                                  ProgressCallback progress, UserCallback failed, bool cacheable,
                                  const std::string& host, norva::Value user)
{
    // An existing file counts as done whatever it holds, and done runs before this method returns.
    // A caller that wants a fresh copy must remove the file first.
    if (plat::fs::exists(localPath)) {
        if (done)
            done(user);
        return;
    }
    auto d = std::make_shared<Download>();
    d->url = url;
    d->localPath = localPath;
    d->done = std::move(done);
    d->progress = std::move(progress);
    d->failed = std::move(failed);
    d->cacheable = cacheable;
    d->host = host;
    d->user = std::move(user);
    d->debug = DEBUG_RANGEDOWNLOAD;
    // Held bytes are keyed by local path, not by URL, so another server can carry on with the same
    // file. They are given out once: the entry is erased even when a download that is not
    // cacheable leaves them unused.
    if (auto held = m_held.find(localPath); held != m_held.end()) {
        if (cacheable) {
            d->stream = std::move(held->second);
            norva::Logger::info(formatText("download resumes from the %lld bytes held", static_cast<long long>(d->stream.size())));
        }
        m_held.erase(held);
    }
    // The one lasting strong reference; timers and completion hold weak ones, so without it the
    // download would end as soon as this method returns.
    m_active.insert(d);
    d->start();
}

// On a cache hit done runs before this returns. Only successes are cached, so a retry after a
// failure looks the name up again.
void PatchDownloadUtils::addrToIP(const std::string& host, AddressCallback done)
{
    auto cached = ipCaches.find(host);
    if (cached != ipCaches.end()) {
        done(cached->second);
        return;
    }
    // Host and callback are captured by value, because the result may arrive after the caller's
    // arguments are gone.
    plat::net::lookupHost(host, [host, done = std::move(done)](std::optional<std::string> address,
                                                                std::string reason) {
        if (address)
            PatchDownloadUtils::get().ipCaches[host] = *address;
        else
            norva::Logger::error("dns to ip error: ", reason.empty() ? std::string("no error") : reason);
        done(address);
    });
}

void PatchDownloadUtils::getIPAddr(const std::string& entry, std::function<void(const std::string&)> ok,
                                   std::function<void()> failed)
{
    auto l = std::make_shared<Lookup>();
    l->host = entry;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        // Splits at the first colon followed by a digit: "host:8080" looks up "host" and later
        // gives the address with ":8080" behind it, while "host:" is looked up as it stands.
        if (entry[i] == ':' && i + 1 < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i + 1]))) {
            l->host = entry.substr(0, i);
            l->port = entry.substr(i + 1);
            break;
        }
    }
    l->ok = std::move(ok);
    l->failed = std::move(failed);
    l->attempt();
}

// Goes round the version file's svrlist, counted from 1: the first call picks at random, later
// calls step on and wrap. With 3 servers and a first pick of 2, the calls give 2, 3, 1, 2. Each
// call that finds a list moves the position, including the one made by requestUrlToPackage.
std::optional<std::string> PatchDownloadUtils::selectPatchServer()
{
    norva::Value list = PatchData::get().getLastVerInfo("svrlist");
    const long long n = list.isTable() ? static_cast<long long>(list.asTable()->length()) : 0;
    if (n == 0) {
        norva::Logger::error("selectPatchServer", "the version file lists no download server");
        PatchUI::get().onException("解析下载服务器地址失败！");
        return std::nullopt;
    }
    if (!curDownloadServerID) {
        // A negative time is raised to 0, since casting a negative double to an unsigned type is
        // undefined.
        plat::random::seed(static_cast<std::uint64_t>(std::max(0.0, std::floor(plat::deviceTime()))));
        curDownloadServerID = plat::random::range(1, n);
    } else {
        curDownloadServerID = *curDownloadServerID + 1;
        // Also catches a position kept from a longer list.
        if (*curDownloadServerID > n)
            curDownloadServerID = 1;
    }
    const norva::Value& picked = list.asTable()->at(static_cast<std::size_t>(*curDownloadServerID));
    if (picked.isString())
        return picked.asString();
    // An entry that is not text is replaced by the first one, while the position stays on the
    // entry passed over, so the next call goes on from there.
    const norva::Value& first = list.asTable()->at(1);
    if (first.isString())
        return first.asString();
    norva::Logger::error("selectPatchServer", "the server list holds no text");
    PatchUI::get().onException("解析下载服务器地址失败！");
    return std::nullopt;
}

// Only success reaches ok; when no server resolves, the error is shown through PatchUI.
void PatchDownloadUtils::selectValidAddr(std::function<void(const std::string&, const std::string&)> ok)
{
    PatchUI::get().setTip("正在选择下载服务器");
    auto c = std::make_shared<ServerChoice>();
    c->ok = std::move(ok);
    c->attempt();
}

// When the address is a resolved one, the server's name has to travel separately as the Host
// header, as fetchServerFile does.
std::string PatchDownloadUtils::remoteUrl(const std::string& address, const std::string& file)
{
    const auto& s = patch_config::get();
    return "http://" + address + "/" + s.REMOTE_ROOT + "/" + s.REMOTE_PATCH_PATH + "/" + file;
}

void PatchDownloadUtils::fetchServerFile(const std::string& file, const std::string& localPath,
                                         std::function<void(bool)> done, ProgressCallback progress)
{
    const std::string host = patch_config::get().SERVER_HOST;
    // Without a host there is nothing to look up, so done(false) runs at once.
    if (host.empty()) {
        norva::Logger::error("no patch server host is set (launch value \"patch_server_host\")");
        done(false);
        return;
    }
    // No failure callback is passed, so a lookup that runs out of retries is reported through
    // PatchUI. A failed download reaches done(false).
    getIPAddr(host, [this, file, localPath, host, done, progress](const std::string& address) {
        download(
            remoteUrl(address, file), localPath, [done](const norva::Value&) { done(true); }, progress,
            [done](const norva::Value&) { done(false); }, false, host);
    });
}

// The entry is found under the imei and must repeat the same text in its own field; a missing or
// differing entry gives false.
bool PatchDownloadUtils::isTester(const norva::Value& testerList, const std::string& imei)
{
    norva::Value entry = testerList.get("testers").get(std::string_view(imei));
    norva::Value id = entry.get("imei");
    return id.isString() && id.asString() == imei;
}

// Nothing means the list could not be read or parsed, as against false for a valid list that does
// not name this imei.
std::optional<bool> PatchDownloadUtils::readTesterFile(const std::string& path, const std::string& imei)
{
    auto text = plat::fs::readFile(path);
    // Removed even when reading failed: download() would take a file left here as already fetched
    // and never ask for a new list.
    static_cast<void>(plat::fs::remove(path));
    if (!text) {
        norva::Logger::error("tester list cannot be read:", path);
        return std::nullopt;
    }
    std::string why;
    auto parsed = norva::parseJson(*text, 64, &why);
    if (!parsed || !parsed->isTable()) {
        norva::Logger::error("tester list is not JSON:", path, why);
        return std::nullopt;
    }
    return isTester(*parsed, imei);
}

std::optional<norva::Value> PatchDownloadUtils::readVersionFile(const std::string& path)
{
    auto text = plat::fs::readFile(path);
    if (!text) {
        norva::Logger::error("version file cannot be read:", path);
        return std::nullopt;
    }
    std::string why;
    auto parsed = norva::parseJson(*text, 64, &why);
    // A length other than 0 means list items, as a JSON array gives; the version file has to hold
    // named fields.
    if (!parsed || !parsed->isTable() || parsed->asTable()->length() != 0) {
        norva::Logger::error("version file is not a JSON object:", path, why);
        return std::nullopt;
    }
    return parsed;
}

// Follows package, brand and channel down to verName and turns that into a version code. A level
// that is missing, or a name that is not text, gives 0.
double PatchDownloadUtils::apkGetLastVer() const
{
    norva::Value package = PatchData::get().getLastVerInfo("package");
    if (!package.isTable()) {
        norva::Logger::debug("packInfo is nil");
        return 0;
    }
    norva::Value brand = package.get(std::string_view(plat::Env::info().osBrand.value_or("")));
    if (!brand.isTable()) {
        norva::Logger::debug("brandInfo is nil");
        return 0;
    }
    norva::Value channel = brand.get(std::string_view(plat::Env::launchValue("CHANNEL_NAME").value_or("")));
    if (!channel.isTable()) {
        norva::Logger::debug("cnInfo is nil");
        return 0;
    }
    norva::Value name = channel.get("verName");
    return name.isString() ? config::getVersionCode(name.asString()) : 0;
}

// True says only that the link was handed to the opener. The link is checked before a server is
// picked, so a missing one does not move the server position.
bool PatchDownloadUtils::requestUrlToPackage()
{
    norva::Value package = PatchData::get().getLastVerInfo("package");
    const std::string brand = plat::Env::info().osBrand.value_or("");
    const std::string channel = plat::Env::launchValue("CHANNEL_NAME").value_or("");
    norva::Value url = package.get(std::string_view(brand)).get(std::string_view(channel)).get("url");
    if (!url.isString()) {
        norva::Logger::error("requestUrlToPackage", "no package link for", brand);
        return false;
    }
    auto server = selectPatchServer();
    if (!server)
        return false;
    if (brand == "Android") {
        plat::urlOpener::open("http://" + *server + "/" + url.asString(), plat::UrlTarget::Opener);
        return true;
    }
    // The itms-services scheme installs from a manifest, so on iOS the link must lead to a
    // manifest and not to the package itself.
    if (brand == "iOS") {
        plat::urlOpener::open("itms-services://?action=download-manifest&url=http://" + *server + "/" +
                                  url.asString(),
                              plat::UrlTarget::Browser);
        return true;
    }
    return false;
}

// The text is a run of JSON objects parted by commas, without the brackets, which are added here.
// A bad entry is dropped and the others kept, but text that does not parse gives nothing at all.
// Empty text is a valid empty list.
std::optional<std::vector<PatchListEntry>> PatchDownloadUtils::parsePatchList(std::string_view text)
{
    std::string why;
    std::string wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped += '[';
    wrapped += text;
    wrapped += ']';
    auto parsed = norva::parseJson(wrapped, 64, &why);
    if (!parsed || !parsed->isTable() || parsed->asTable()->keyedSize() != 0) {
        norva::Logger::error("patch list is not a list of JSON objects:", why);
        return std::nullopt;
    }
    std::vector<PatchListEntry> out;
    for (const norva::Value& item : parsed->asTable()->listPart()) {
        norva::Value path = item.get("path");
        norva::Value ver = item.get("ver");
        // The path is later joined to a folder name, so it must not be able to lead out of that
        // folder.
        if (!path.isString() || !plat::fs::isConfinedRelativePath(path.asString())) {
            norva::Logger::error("patch list entry dropped: bad path", path.isString() ? path.asString() : "");
            continue;
        }
        // NaN and infinities are kept out, as selectPatches relies on plain comparisons of
        // versions.
        if (!ver.isNumber() || !std::isfinite(ver.asNumber())) {
            norva::Logger::error("patch list entry dropped: version is no number", path.asString());
            continue;
        }
        PatchListEntry e;
        e.path = path.asString();
        e.ver = ver.asNumber();
        norva::Value size = item.get("size");
        // A missing, negative or non-numeric size stays 0. The cap keeps the cast defined, since a
        // double beyond the 64-bit range cannot be converted.
        if (size.isNumber() && size.asNumber() > 0)
            e.size = static_cast<std::uint64_t>(std::min(size.asNumber(), 9.0e15));
        norva::Value digest = item.get("sha256");
        // Taken as it stands; its length and digits are checked when the patch is applied.
        if (digest.isString())
            e.sha256 = digest.asString();
        out.push_back(std::move(e));
    }
    return out;
}

std::optional<std::vector<PatchListEntry>> PatchDownloadUtils::verifyPatchList(std::string_view bytes,
                                                                               std::string_view signature)
{
    const std::string& key = patch_config::get().PATCH_LIST_KEY;
    if (key.empty()) {
        // Without a key every list is refused; the flag keeps this message to one per object.
        if (!m_missingKeyLogged)
            norva::Logger::error("no patch list key is set (launch value \"patch_list_key\"): downloaded "
                                 "patches are not applied");
        m_missingKeyLogged = true;
        return std::nullopt;
    }
    // Checked over the bytes exactly as read and before any parsing, so a refused list never
    // reaches the JSON parser.
    if (!PatchSigning::verify(key, bytes, trimmed(signature))) {
        norva::Logger::error("patch list refused: its signature does not verify");
        return std::nullopt;
    }
    return parsePatchList(bytes);
}

// Takes versions above start and up to patchVer, in list order. With record 3, patchVerMin 6 and
// patchVer 8, start becomes 5 and versions 6, 7 and 8 are taken; with record 6 only 7 and 8 are.
PatchSelection PatchDownloadUtils::selectPatches(const std::vector<PatchListEntry>& entries, double recordPatch,
                                                 const norva::Value& verInfo)
{
    PatchSelection sel;
    norva::Value maxVer = verInfo.get("patchVer");
    // Without a numeric patchVer there is no upper end, so nothing is selected.
    if (!maxVer.isNumber())
        return sel;
    double start = recordPatch;
    norva::Value minVer = verInfo.get("patchVerMin");
    // One below the minimum, because the comparison with start is strict and patchVerMin itself
    // must pass.
    if (minVer.isNumber() && recordPatch < minVer.asNumber())
        start = minVer.asNumber() - 1;
    for (const PatchListEntry& e : entries) {
        if (e.ver > start && e.ver <= maxVer.asNumber()) {
            sel.list.push_back(e);
            sel.totalSize += e.size;
        }
    }
    return sel;
}

// Unreadable files, a refused signature and a list with nothing new all give an empty selection.
// PatchData must be opened and its version info set first.
PatchSelection PatchDownloadUtils::getListInFile()
{
    const auto& s = patch_config::get();
    auto bytes = plat::fs::readFile(s.PATCH_LIST_PATH);
    auto signature = plat::fs::readFile(s.PATCH_LIST_SIG_PATH);
    if (!bytes || !signature) {
        norva::Logger::error("patch list or its signature cannot be read:", s.PATCH_LIST_PATH);
        return {};
    }
    auto entries = verifyPatchList(*bytes, *signature);
    if (!entries)
        return {};
    // A record without a patch number counts as 0, so every version above 0 and up to patchVer is
    // taken unless patchVerMin raises the start.
    return selectPatches(*entries, PatchData::get().readRecord("patch").asNumber(0),
                         PatchData::get().lastVerInfo());
}

} // namespace velkin
