#pragma once

#include "norva/core/Value.h"
#include "patcher/PatchData.h"
#include "platform/HttpTask.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velkin {

// Downloads by byte ranges with retries, host lookups with retries and a cache, the choice of
// a download server, and the readers of the patch server's files.
//
// A download asks "bytes=<held>-" on every request. A 206 adds its bytes to those held; a 200
// (a server that ignores ranges) is the file from its first byte and replaces them; a 416 to a
// later offset drops them (they reach past the server's file); an answer of another status
// brings nothing. An answer that ends short, or brings nothing, is a failed
// request: the next one waits a pause on the frame clock (growing per failure, reset by a
// request that brought bytes) and resumes from the bytes held. A request fails only when no
// byte arrives for DOWNLOAD_TIMEOUT, never for a long transfer. After 40 failed requests the
// local file is deleted and the download fails; a patch file's bytes (a cacheable download)
// are kept for the run, and the next download of the same local path resumes from them. The
// file is collected in memory and written once, atomically, so a partial file never looks
// downloaded.
class PatchDownloadUtils {
public:
    using UserCallback = std::function<void(const norva::Value& user)>;
    using ProgressCallback = std::function<void(double fraction, double bytes, const norva::Value& user)>;

    static constexpr int MAX_FAILED_REQUESTS = 40;
    static constexpr std::size_t STREAM_RESERVE = 1248576;
    static constexpr std::size_t STREAM_GROWTH = 262144;
    static constexpr double PROGRESS_INTERVAL = 0.5;
    static constexpr int LOOKUP_RETRIES = 20;
    static constexpr double LOOKUP_RETRY_WAIT = 5;
    static constexpr int SERVER_RETRIES = 3;
    static constexpr double SERVER_RETRY_WAIT = 1;
    static constexpr const char* USER_AGENT = "velkin-patcher/1.0";

    static PatchDownloadUtils& get();

    void initialize();

    // Fetches the file at the URL into the local path (Host header = host); done or failed
    // is called once, progress(fraction, bytes, user) at most every 0.5 s meanwhile. A file
    // already at the local path counts as downloaded at once.
    void download(const std::string& url, const std::string& localPath, UserCallback done, ProgressCallback progress,
                  UserCallback failed, bool cacheable, const std::string& host, norva::Value user = {});

    using AddressCallback = std::function<void(const std::optional<std::string>& address)>;
    // The address of a host name, looked up once per run (a cached one is given at once).
    void addrToIP(const std::string& host, AddressCallback done);
    // Looks a server entry ("name" or "name:port") up with retries: ok(address[:port]). After
    // the last retry: failed when given, else the exception state.
    void getIPAddr(const std::string& entry, std::function<void(const std::string& address)> ok,
                   std::function<void()> failed = nullptr);
    // The next download server of the version file's `svrlist` (the first of the run at random);
    // an empty list puts the screen into the exception state and gives nothing.
    std::optional<std::string> selectPatchServer();
    // A download server whose host can be looked up, with retries: ok(server entry, address).
    void selectValidAddr(std::function<void(const std::string& server, const std::string& address)> ok);

    // "http://" + address + "/" + REMOTE_ROOT + "/" + REMOTE_PATCH_PATH + "/" + file.
    static std::string remoteUrl(const std::string& address, const std::string& file);
    // A file of the patch server SERVER_HOST into a local path, never from caches.
    void fetchServerFile(const std::string& file, const std::string& localPath, std::function<void(bool ok)> done,
                         ProgressCallback progress = nullptr);

    // The tester list at the path (deleted once read): whether the device is a tester;
    // nothing when it cannot be read or is not JSON.
    static std::optional<bool> readTesterFile(const std::string& path, const std::string& imei);
    static bool isTester(const norva::Value& testerList, const std::string& imei);
    // The version file at the path as a value; nothing when it is not a JSON object.
    static std::optional<norva::Value> readVersionFile(const std::string& path);
    // The newest package's version code for this device and channel (0 when not listed).
    double apkGetLastVer() const;
    // Opens the newest package's link on a download server; false when there is none.
    bool requestUrlToPackage();

    // A patch list: JSON objects separated by commas without brackets. Entries with a path
    // that leaves the patch folder or a version that is no number are dropped with an error;
    // nothing when the text is not such a list.
    static std::optional<std::vector<PatchListEntry>> parsePatchList(std::string_view text);
    // The downloaded list, when its signature (128 hex digits, white space around them
    // ignored) verifies against PATCH_LIST_KEY: the same bytes are verified, then parsed.
    std::optional<std::vector<PatchListEntry>> verifyPatchList(std::string_view bytes, std::string_view signature);
    // Entries above the record's patch (or from patchVerMin when the record is below it) up to
    // patchVer, in list order.
    static PatchSelection selectPatches(const std::vector<PatchListEntry>& entries, double recordPatch,
                                        const norva::Value& verInfo);
    // The selection from the local list and signature, the record and the kept version file;
    // empty when any of them is missing or refused.
    PatchSelection getListInFile();

    bool DEBUG_RANGEDOWNLOAD = true;
    std::optional<long long> curDownloadServerID;
    std::map<std::string, std::string> ipCaches;

private:
    struct Download;
    struct Lookup;
    struct ServerChoice;

    bool m_missingKeyLogged = false;
    // Downloads in flight, held here so that a caller need not keep them.
    std::set<std::shared_ptr<Download>> m_active;
    // The bytes of patch files whose download failed, by local path, for the next round.
    std::map<std::string, std::string> m_held;
};

} // namespace velkin
