/*
 * Reads and writes the program's settings through one QSettings object, with path() building the
 * key for each access. Texts are stored as Unicode, but one that would come back changed is stored
 * as raw bytes, and readString tells the two forms apart by the type of the stored value. Each
 * write ends with sync(), so the value goes to permanent storage at once and does not wait for the
 * event loop.
 */
#include "qt/qt_profile.h"

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

#include "qt/qt_text_codec.h"

QtProfile::QtProfile(const TextCodec* codec)
    : m_settings(QStringLiteral("Plexa Ladder"), QStringLiteral("KM-5840Ladder")),
      m_codec(codec ? *codec : Big5Codec::shared()) {}

QString QtProfile::path(const std::string& section, const std::string& key) const {
    return ToQString(m_codec, section) + QLatin1Char('/') + ToQString(m_codec, key);
}

// Goes through text because a file-based store can hand numbers back as strings. " 12 " reads as
// 12, while "abc", an empty text or a number too large for int gives the default.
int QtProfile::readInt(const std::string& section, const std::string& key, int defaultValue) const {
    const QVariant value = m_settings.value(path(section, key));
    if (!value.isValid()) return defaultValue;
    bool ok = false;
    const int result = value.toString().trimmed().toInt(&ok);
    return ok ? result : defaultValue;
}

std::string QtProfile::readString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const {
    const QVariant value = m_settings.value(path(section, key));
    if (!value.isValid()) return defaultValue;
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return FromQString(m_codec, value.toString());
}

void QtProfile::writeInt(const std::string& section, const std::string& key, int value) {
    m_settings.setValue(path(section, key), value);
    m_settings.sync();
}

void QtProfile::writeString(const std::string& section, const std::string& key, const std::string& value) {
    // Bytes that do not survive the trip through Unicode are kept as bytes.
    const QString text = ToQString(m_codec, value);
    // A text ending in half a Big5 character fails this test: the half becomes a replacement
    // character, which does not convert back to the same byte.
    if (FromQString(m_codec, text) == value)
        m_settings.setValue(path(section, key), text);
    else
        m_settings.setValue(path(section, key), QByteArray(value.data(), static_cast<qsizetype>(value.size())));
    m_settings.sync();
}

bool QtProfile::contains(const std::string& section, const std::string& key) const {
    return m_settings.contains(path(section, key));
}
