#pragma once

#include <cstdint>
#include <string>

namespace velkin::patch_config {

// The patcher's own settings. Paths are built from `config` once, on first use; the
// deployment values come from launch values when the host sets them and are empty otherwise
// (nothing is built in).
struct Settings {
    // Host of the patch server for the tester list, the version files and the patch list,
    // optionally with ":" and a port (launch value "patch_server_host").
    std::string SERVER_HOST;
    // The Ed25519 public key that signs downloaded patch lists, 64 hexadecimal digits (launch
    // value "patch_list_key"). Without it no downloaded patch is applied.
    std::string PATCH_LIST_KEY;

    std::string REMOTE_ROOT = "velkin/t01x1";
    std::string REMOTE_PATCH_PATH = "dpatches";
    std::string LOCAL_PATCH_PATH = "dpatches";
    std::string TESTER_FILE_PATH;
    std::string VER_FILE_PATH;
    std::string VER_TEST_FILE_PATH;
    std::string PATCH_LIST_PATH;
    // Beside the list: the signature of its exact bytes.
    std::string PATCH_LIST_SIG_PATH;
    std::string RELEASE_LIST_PATH = "dpatches/patches.list";
    std::string RELEASE_DB_PATH = "dpatches/res";
    std::string RELEASE_SRC_DIR = "dpatches/";
    std::string RELEASE_DEST_DIR;
    std::string DECOMPRESS_ROOT;

    // One request of a download gives up when no byte arrives for this many seconds, or when
    // its connection is not made in that time (real time). A request that keeps receiving is
    // never cut, however long the transfer takes.
    double DOWNLOAD_TIMEOUT = 30;
    // The pause before the next request after a failed one (the frame clock): the first
    // pause, doubled per failure up to the longest, back to the first after a request that
    // brought bytes. The round after a download's last failed request waits the longest pause.
    // The longest is the launch value "patch_retry_pause_max" when set (test tooling).
    double RETRY_PAUSE_FIRST = 0.5;
    double RETRY_PAUSE_MAX = 30;
    // The largest answer one request of a download may carry.
    std::uint64_t DOWNLOAD_MAX_BYTES = 64ull << 20;
    // The largest data block one record of a patch stream may carry.
    std::uint64_t PATCH_DATA_MAX = 64ull << 20;
};

// The settings, built on first use.
Settings& get();
// Builds them again from the current `config` and launch values (tests change those first).
Settings& reset();

} // namespace velkin::patch_config
