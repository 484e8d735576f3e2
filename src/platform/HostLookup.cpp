/*
 * Resolves host names away from the game thread. An installed resolver takes the request whole;
 * otherwise a background job fills a shared result and a second function, run after it, hands that
 * result to the caller. The installed resolver is checked at each lookup, so a change affects only
 * later calls.
 */
#include "platform/HostLookup.h"

#include "platform/MainQueue.h"

#include <arpa/inet.h>
#include <memory>
#include <netdb.h>
#include <sys/socket.h>

namespace plat::net {

bool isNumericAddress(const std::string& host)
{
    // Sized for the larger IPv6 form, so either parse fits.
    unsigned char buf[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

namespace {
Resolver& installedResolver()
{
    static Resolver r;
    return r;
}
} // namespace

void setResolver(Resolver resolver)
{
    installedResolver() = std::move(resolver);
}

void lookupHost(const std::string& name, LookupDone done)
{
    if (installedResolver()) {
        installedResolver()(name, std::move(done));
        return;
    }
    struct Result {
        std::optional<std::string> address;
        std::string reason;
    };
    // Shared by both functions below, so it outlives this call.
    auto result = std::make_shared<Result>();
    mainQueue::runInBackground(
        [name, result] {
            // c_str() ends at the first NUL, so a name holding one would be looked up cut short.
            if (name.empty() || name.find('\0') != std::string::npos) {
                result->reason = "empty host name";
                return;
            }
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            // Naming one socket type keeps an address from being listed once per type.
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* list = nullptr;
            int rc = getaddrinfo(name.c_str(), nullptr, &hints, &list);
            if (rc != 0) {
                result->reason = gai_strerror(rc);
                return;
            }
            const addrinfo* pick = nullptr;
            for (const addrinfo* a = list; a; a = a->ai_next)
                if (a->ai_family == AF_INET && !pick)
                    pick = a;
            // No IPv4 entry: the first one, IPv6, is used.
            if (!pick)
                pick = list;
            char text[INET6_ADDRSTRLEN] = {};
            const void* addr =
                pick->ai_family == AF_INET
                    ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(pick->ai_addr)->sin_addr)
                    : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(pick->ai_addr)->sin6_addr);
            if (inet_ntop(pick->ai_family, addr, text, sizeof text))
                result->address = std::string(text);
            else
                result->reason = "address could not be written";
            // `pick` and `addr` point into this list, so it is freed only after the text is
            // written.
            freeaddrinfo(list);
        },
        [result, done = std::move(done)] {
            if (done)
                done(result->address, result->reason);
        });
}

} // namespace plat::net
