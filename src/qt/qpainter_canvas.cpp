#include "qt/qpainter_canvas.h"

#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "platform/bitmap.h"
#include "qt/qt_text_codec.h"

namespace {

// Size used for a font that asks for height 0 ("any size").
constexpr int kDefaultPixelHeight = 12;

QColor toQColor(Color c) { return QColor(c.r, c.g, c.b); }

// Black opaque, white transparent, so drawing the image adds only the black pixels; this works
// on every paint engine, raster operations or not. The image is kept per bitmap so that a PDF
// embeds each symbol once (Qt shares images by their cache key) and the screen skips the
// conversion; the stored copy catches a different bitmap at a reused address.
const QImage& maskImageFor(const Bitmap& bitmap) {
    struct Entry {
        Bitmap source;
        QImage image;
    };
    static std::unordered_map<const Bitmap*, Entry> cache;

    auto it = cache.find(&bitmap);
    if (it != cache.end() && it->second.source == bitmap) return it->second.image;
    if (cache.size() >= 1024) {
        cache.clear();
        it = cache.end();
    }

    QImage image(bitmap.width(), bitmap.height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) row[x] = bitmap.isBlack(x, y) ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0);
    }
    if (it == cache.end()) it = cache.emplace(&bitmap, Entry{bitmap, QImage()}).first;
    it->second.source = bitmap;
    it->second.image = std::move(image);
    return it->second.image;
}

QFont::StyleHint styleHintFor(int pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
        case 0x10: return QFont::Serif;       // roman
        case 0x20: return QFont::SansSerif;   // swiss
        case 0x30: return QFont::Monospace;   // modern
        case 0x40: return QFont::Cursive;     // script
        case 0x50: return QFont::Decorative;  // decorative
        default: return QFont::AnyStyle;
    }
}

}  // namespace

QString QPainterCanvas::resolveFamily(const std::string& face) {
    static QHash<QString, QString> resolved;
    const QString requested = QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size()));
    if (auto it = resolved.constFind(requested); it != resolved.constEnd()) return *it;

    QString family = requested;
    if (!QFontDatabase::hasFamily(requested)) {
        // The Liberation fonts have the metrics of the faces the drawings were laid out with.
        static const std::pair<const char*, const char*> substitutes[] = {
            {"Courier New", "Liberation Mono"},
            {"Courier", "Liberation Mono"},
            {"Arial", "Liberation Sans"},
            {"Times New Roman", "Liberation Serif"},
        };
        for (const auto& [from, to] : substitutes) {
            if (requested.compare(QLatin1String(from), Qt::CaseInsensitive) == 0 &&
                QFontDatabase::hasFamily(QLatin1String(to))) {
                family = QLatin1String(to);
                break;
            }
        }
    }
    resolved.insert(requested, family);
    return family;
}

QFont QPainterCanvas::makeFont(const FontSpec& spec, const QPaintDevice* device) {
    QFont font(resolveFamily(spec.face));
    font.setStyleHint(styleHintFor(spec.pitchAndFamily));
    if ((spec.pitchAndFamily & 0x03) == 1) font.setFixedPitch(true);
    font.setWeight(static_cast<QFont::Weight>(spec.weight <= 0 ? 400 : std::clamp(spec.weight, 1, 1000)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    // Text advances as the drawings expect them: glyph by glyph, no pair kerning.
    font.setKerning(false);

    auto* paintDevice = const_cast<QPaintDevice*>(device);
    auto cellHeight = [&](const QFont& f) {
        const QFontMetrics fm = paintDevice ? QFontMetrics(f, paintDevice) : QFontMetrics(f);
        return fm.ascent() + fm.descent();
    };

    const int height = spec.height == 0 ? -kDefaultPixelHeight : spec.height;
    if (height < 0) {
        font.setPixelSize(std::max(1, -height));
    } else {
        // A positive height is the whole cell: scale the character size until ascent + descent
        // fits it.
        int pixels = std::max(1, height);
        font.setPixelSize(pixels);
        const int cell = cellHeight(font);
        if (cell > 0 && cell != height) {
            pixels = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * height / cell)));
            font.setPixelSize(pixels);
            for (int i = 0; i < 8 && pixels > 1 && cellHeight(font) > height; ++i) font.setPixelSize(--pixels);
            for (int i = 0; i < 8; ++i) {
                QFont bigger = font;
                bigger.setPixelSize(pixels + 1);
                if (cellHeight(bigger) > height) break;
                font = bigger;
                ++pixels;
            }
        }
    }

    if (spec.width > 0) {
        const QFontMetrics fm = paintDevice ? QFontMetrics(font, paintDevice) : QFontMetrics(font);
        const int average = fm.averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * spec.width / average)), 1, 4000));
    }
    return paintDevice ? QFont(font, paintDevice) : font;
}

QPainterCanvas::QPainterCanvas(QPainter& painter, bool isPrinting, const TextCodec* codec)
    : m_painter(painter),
      m_codec(codec ? *codec : Big5Codec::shared()),
      m_isPrinting(isPrinting),
      m_qfont(makeFont(m_font, painter.device())),
      m_metrics(painter.device() ? QFontMetrics(m_qfont, painter.device()) : QFontMetrics(m_qfont)) {}

QPainterCanvas::~QPainterCanvas() = default;

namespace {
// Each operation sets the painter up for itself and gives it back as it found it, so the owner
// may keep using the painter, or end it, whenever it likes.
class PainterState {
public:
    explicit PainterState(QPainter& painter) : m_painter(painter) {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter.setBackgroundMode(Qt::TransparentMode);
    }
    ~PainterState() { m_painter.restore(); }
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter& m_painter;
};
}  // namespace

void QPainterCanvas::drawBitmap(const Bitmap& bitmap, int left, int top, int width, int height) {
    if (bitmap.isNull() || width <= 0 || height <= 0 || !m_painter.isActive()) return;
    const QImage& image = maskImageFor(bitmap);
    PainterState state(m_painter);
    // Nearest neighbour: every destination pixel takes one source pixel, as a stretch blit does.
    m_painter.drawImage(QRect(left, top, width, height), image);
}

void QPainterCanvas::drawFocusRect(int left, int top, int right, int bottom) {
    if (right - left <= 0 || bottom - top <= 0 || !m_painter.isActive()) return;

    // Every frame pixel once (an inverted pixel visited twice would cancel itself), every other
    // one along the frame: the dotted look.
    QPolygon dots;
    auto add = [&](int x, int y) {
        if (((x + y) & 1) == 0) dots.append(QPoint(x, y));
    };
    for (int x = left; x < right; ++x) add(x, top);
    if (bottom - 1 > top)
        for (int x = left; x < right; ++x) add(x, bottom - 1);
    for (int y = top + 1; y < bottom - 1; ++y) {
        add(left, y);
        if (right - 1 > left) add(right - 1, y);
    }
    if (dots.isEmpty()) return;

    PainterState state(m_painter);
    QPen pen(Qt::white);
    pen.setWidth(1);
    pen.setCosmetic(true);
    const QPaintEngine* engine = m_painter.paintEngine();
    if (engine && engine->hasFeature(QPaintEngine::RasterOpModes)) {
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    } else {
        // A printer or PDF cannot invert; the dots are drawn black there.
        pen.setColor(Qt::black);
    }
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPoints(dots);
}

void QPainterCanvas::fillSolidRect(int left, int top, int right, int bottom, Color color) {
    if (right <= left || bottom <= top || !m_painter.isActive()) return;
    PainterState state(m_painter);
    m_painter.fillRect(QRect(left, top, right - left, bottom - top), toQColor(color));
}

FontSpec QPainterCanvas::selectFont(const FontSpec& font) {
    FontSpec previous = m_font;
    m_font = font;
    QPaintDevice* device = m_painter.device();
    m_qfont = makeFont(m_font, device);
    m_metrics = device ? QFontMetrics(m_qfont, device) : QFontMetrics(m_qfont);
    return previous;
}

TextSize QPainterCanvas::textExtent(std::string_view text) {
    const QString s = ToQString(m_codec, text);
    return TextSize{m_metrics.horizontalAdvance(s), m_metrics.height()};
}

void QPainterCanvas::textOut(int x, int y, std::string_view text) {
    if (!m_painter.isActive() || text.empty()) return;
    const QString s = ToQString(m_codec, text);
    PainterState state(m_painter);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (m_bkMode == BkMode::Opaque)
        m_painter.fillRect(QRect(x, y, m_metrics.horizontalAdvance(s), m_metrics.height()), toQColor(m_bkColor));
    m_painter.setFont(m_qfont);
    m_painter.setPen(toQColor(m_textColor));
    // Qt draws from the baseline; the cell's top-left corner is at (x, y).
    m_painter.drawText(QPoint(x, y + m_metrics.ascent()), s);
}

Color QPainterCanvas::setTextColor(Color color) {
    return std::exchange(m_textColor, color);
}

Color QPainterCanvas::setBkColor(Color color) {
    return std::exchange(m_bkColor, color);
}

BkMode QPainterCanvas::setBkMode(BkMode mode) {
    return std::exchange(m_bkMode, mode);
}
