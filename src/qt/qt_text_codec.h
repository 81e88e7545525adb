#pragma once
// Code page 950 (Big5) on Qt's converters, the one place where program texts become Unicode.

#include <QString>

#include "platform/text_codec.h"

class Big5Codec : public TextCodec {
public:
    Big5Codec();

    std::string toUtf8(std::string_view codePageBytes) const override;
    std::string fromUtf8(std::string_view utf8) const override;

    QString toQString(std::string_view codePageBytes) const;
    std::string fromQString(const QString& text) const;

    // False when this Qt build has no Big5 converter; texts then keep only their ASCII part.
    bool isBig5Available() const { return m_available; }

    // The codec the Qt side uses when it is given none.
    static const Big5Codec& shared();

private:
    bool m_available = false;
};

// Converts through any codec, taking the short way when it is a Big5Codec.
QString ToQString(const TextCodec& codec, std::string_view codePageBytes);
std::string FromQString(const TextCodec& codec, const QString& text);
