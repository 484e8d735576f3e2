#pragma once

#include <functional>
#include <optional>
#include <string>

namespace plat::net {

// Whether the text is a numeric IPv4 or IPv6 address (no lookup needed).
bool isNumericAddress(const std::string& host);

// The address (numeric text, IPv4 preferred) or nothing with the reason.
using LookupDone = std::function<void(std::optional<std::string> address, std::string reason)>;
// Looks a host name up on a worker thread, so no frame ever waits on a name server. The answer
// comes on the game thread at a later frame start, never inside this call.
void lookupHost(const std::string& name, LookupDone done);

// Tests answer lookups themselves, so no name server is ever asked: while a resolver is set,
// lookupHost hands it every name (it must answer later, on the game thread). None restores
// the system's lookup.
using Resolver = std::function<void(const std::string& name, LookupDone done)>;
void setResolver(Resolver resolver);

} // namespace plat::net
