/*
 * Declares how settings are read and written, and a map that does it in memory. Callers go through
 * the abstract class, so the store can be swapped without touching them.
 */
#pragma once
// Per-user settings in sections of named values.

#include <map>
#include <string>
#include <utility>

class Profile {
public:
    virtual ~Profile() = default;
    virtual int readInt(const std::string& section, const std::string& key, int defaultValue) const = 0;
    virtual std::string readString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const = 0;
    virtual void writeInt(const std::string& section, const std::string& key, int value) = 0;
    virtual void writeString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    // Tells a stored value from a default, which the two reads cannot do because they answer the
    // default silently.
    virtual bool contains(const std::string& section, const std::string& key) const = 0;
};

// Settings kept in memory only; tests use it, and so does a start that must not touch the user's.
class MemoryProfile : public Profile {
public:
    int readInt(const std::string& section, const std::string& key, int defaultValue) const override;
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override;
    void writeInt(const std::string& section, const std::string& key, int value) override;
    void writeString(const std::string& section, const std::string& key, const std::string& value) override;
    bool contains(const std::string& section, const std::string& key) const override;

private:
    // Both kinds of value share this map, so writing an int and then a string under one name
    // leaves only the string. The pair keeps equal keys in different sections apart.
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};
