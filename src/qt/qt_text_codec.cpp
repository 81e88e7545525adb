/*
 * Converts program texts between Big5 bytes, QString and UTF-8; toQString and fromQString do the
 * work and the UTF-8 functions are built on them. Pure ASCII is copied straight across, and other
 * text goes to Qt's converter, or to a substitute loop when the constructor found no converter.
 * The free functions at the end accept any TextCodec and make the detour through UTF-8 unless it
 * is a Big5Codec.
 */
#include "qt/qt_text_codec.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* kCodecName = "Big5";

QByteArrayView bytesOf(std::string_view text) {
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

// Both directions must exist; with only one of them the codec counts as unavailable and both use
// the substitute loops.
Big5Codec::Big5Codec() : m_available(QStringDecoder(kCodecName).isValid() && QStringEncoder(kCodecName).isValid()) {}

// Built on the first call, so other static objects may use it while they are being initialised.
const Big5Codec& Big5Codec::shared() {
    static const Big5Codec codec;
    return codec;
}

namespace {
bool IsAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
}  // namespace

QString Big5Codec::toQString(std::string_view codePageBytes) const {
    // Most texts of a ladder are ASCII; they need no converter.
    if (IsAscii(codePageBytes))
        return QString::fromLatin1(codePageBytes.data(), static_cast<qsizetype>(codePageBytes.size()));
    // Works byte by byte, without pairing. The bytes A4 40, a single Big5 character, come out as a
    // replacement character followed by '@'.
    if (!m_available) {
        QString out;
        out.reserve(static_cast<qsizetype>(codePageBytes.size()));
        for (char c : codePageBytes) {
            const auto byte = static_cast<unsigned char>(c);
            out.append(byte < 0x80 ? QChar(byte) : QChar(QChar::ReplacementCharacter));
        }
        return out;
    }
    // The converter silently drops a lead byte cut off at the end; it is shown as a replacement
    // character instead, so a clipped text looks clipped.
    std::size_t i = 0;
    bool loneLead = false;
    // The walk has to start at the front, because a trail byte can lie in the lead range too and
    // the last byte alone proves nothing. For 41 A4 A4, i goes 1, 3 and nothing is cut off. For 41
    // A4 it stops at i = 1 with loneLead set, and only the first byte is decoded.
    while (i < codePageBytes.size()) {
        const auto lead = static_cast<unsigned char>(codePageBytes[i]);
        if (lead >= 0x81 && lead <= 0xFE) {
            if (i + 1 == codePageBytes.size()) {
                loneLead = true;
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytesOf(codePageBytes.substr(0, i)));
    if (loneLead) text.append(QChar(QChar::ReplacementCharacter));
    return text;
}

std::string Big5Codec::fromQString(const QString& text) const {
    bool ascii = true;
    for (QChar ch : text) ascii = ascii && ch.unicode() < 0x80;
    if (ascii) {
        const QByteArray latin1 = text.toLatin1();
        return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
    }
    if (!m_available) {
        std::string out;
        out.reserve(static_cast<std::size_t>(text.size()));
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            // A surrogate pair is one character, so its low half is skipped; ch still holds the
            // high half and gives a single '?'.
            if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
            out.push_back(ch.unicode() < 0x80 ? static_cast<char>(ch.unicode()) : '?');
        }
        return out;
    }
    // Characters without a Big5 code come out as '?', one per character.
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string Big5Codec::toUtf8(std::string_view codePageBytes) const {
    const QByteArray utf8 = toQString(codePageBytes).toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::string Big5Codec::fromUtf8(std::string_view utf8) const {
    return fromQString(QString::fromUtf8(bytesOf(utf8)));
}

QString ToQString(const TextCodec& codec, std::string_view codePageBytes) {
    if (const auto* big5 = dynamic_cast<const Big5Codec*>(&codec)) return big5->toQString(codePageBytes);
    const std::string utf8 = codec.toUtf8(codePageBytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const TextCodec& codec, const QString& text) {
    if (const auto* big5 = dynamic_cast<const Big5Codec*>(&codec)) return big5->fromQString(text);
    const QByteArray utf8 = text.toUtf8();
    return codec.fromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}
