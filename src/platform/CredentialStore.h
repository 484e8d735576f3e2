#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace plat {

// The platform's protected store for secrets (the login password), kept apart from every
// record file. This desktop has no keyring: its store keeps secrets in memory for the run, so a
// password must be typed again after a restart. Tests install a fake with setCurrent.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The secret under the key, or nothing.
    virtual std::optional<std::string> get(const std::string& key) const = 0;
    [[nodiscard]] virtual bool set(const std::string& key, const std::string& secret) = 0;
    virtual void remove(const std::string& key) = 0;

    // The store in use: the desktop's in-memory one unless another was set.
    static CredentialStore& current();
    // nullptr puts a fresh desktop store back.
    static void setCurrent(std::shared_ptr<CredentialStore> store);
};

// Secrets for the life of the process only.
class MemoryCredentialStore : public CredentialStore {
public:
    std::optional<std::string> get(const std::string& key) const override;
    [[nodiscard]] bool set(const std::string& key, const std::string& secret) override;
    void remove(const std::string& key) override { m_secrets.erase(key); }

private:
    std::map<std::string, std::string> m_secrets;
};

} // namespace plat
