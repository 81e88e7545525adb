/*
 * Keeps each setting as text under its section and key, so a number that was written can also be
 * read back as a string, and a string as a number if it is one.
 */
#include "platform/profile.h"

#include <charconv>

int MemoryProfile::readInt(const std::string& section, const std::string& key, int defaultValue) const {
    auto it = m_values.find({section, key});
    if (it == m_values.end()) return defaultValue;
    int value = 0;
    const std::string& text = it->second;
    // The whole text must be a decimal int: "12" gives 12, while "12px", " 12", an empty text or a
    // number too big for int gives the default.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
    return value;
}

std::string MemoryProfile::readString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
    auto it = m_values.find({section, key});
    return it == m_values.end() ? defaultValue : it->second;
}

void MemoryProfile::writeInt(const std::string& section, const std::string& key, int value) {
    m_values[{section, key}] = std::to_string(value);
}

void MemoryProfile::writeString(const std::string& section, const std::string& key, const std::string& value) {
    m_values[{section, key}] = value;
}

bool MemoryProfile::contains(const std::string& section, const std::string& key) const {
    return m_values.count({section, key}) != 0;
}
