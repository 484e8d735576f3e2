/*
 * Keeps one process-wide store, created on first use and replaceable at run time, so current() has
 * an object to return even after a null was set.
 */
#include "platform/CredentialStore.h"

namespace plat {

namespace {
std::shared_ptr<CredentialStore>& storage()
{
    static std::shared_ptr<CredentialStore> s = std::make_shared<MemoryCredentialStore>();
    return s;
}
} // namespace

CredentialStore& CredentialStore::current()
{
    return *storage();
}

void CredentialStore::setCurrent(std::shared_ptr<CredentialStore> store)
{
    // Releases the previous store, so a reference obtained from current() must not be kept across
    // this call.
    storage() = store ? std::move(store) : std::make_shared<MemoryCredentialStore>();
}

std::optional<std::string> MemoryCredentialStore::get(const std::string& key) const
{
    auto it = m_secrets.find(key);
    if (it == m_secrets.end())
        return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::set(const std::string& key, const std::string& secret)
{
    m_secrets[key] = secret;
    return true;
}

} // namespace plat
