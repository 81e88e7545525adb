#pragma once
// Profile on QSettings("Plexa Ladder", "KM-5840Ladder"); a value lives under "section/key".

#include <QSettings>

#include "platform/profile.h"

class TextCodec;

class QtProfile : public Profile {
public:
    // Strings are program texts, stored converted with `codec` (the shared Big5 codec when null)
    // so the settings file stays readable.
    explicit QtProfile(const TextCodec* codec = nullptr);

    int readInt(const std::string& section, const std::string& key, int defaultValue) const override;
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override;
    void writeInt(const std::string& section, const std::string& key, int value) override;
    void writeString(const std::string& section, const std::string& key, const std::string& value) override;
    bool contains(const std::string& section, const std::string& key) const override;

    // Where the values are kept (for the user and for tests).
    QString fileName() const { return m_settings.fileName(); }

private:
    QString path(const std::string& section, const std::string& key) const;

    mutable QSettings m_settings;
    const TextCodec& m_codec;
};
