#include "qt/view_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/bitmap.h"
#include "platform/text_codec.h"
#include "qt/qpainter_canvas.h"
#include "qt/qt_text_codec.h"

namespace {
// The diagram's texts are nearly all ASCII: those go straight through, and only the others
// take the code page converter, which is costly to set up for each of the hundreds of texts
// of a screen.
class ViewTextCodec : public TextCodec {
public:
    std::string toUtf8(std::string_view bytes) const override {
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80) return Big5Codec::shared().toUtf8(bytes);
        return std::string(bytes);
    }
    std::string fromUtf8(std::string_view utf8) const override { return Big5Codec::shared().fromUtf8(utf8); }
};

const ViewTextCodec& ViewCodec() {
    static const ViewTextCodec codec;
    return codec;
}

// The screen canvas, made fast for what a screen of rungs repeats: the same operand texts and
// the same symbols, hundreds of times. A text is laid out and rendered once into an image of
// its own (its ink as alpha, so drawing it blends exactly as drawing the glyphs would); symbols
// at their own size are copied without the scaling path. Everything else is the plain canvas.
class ViewCanvas : public QPainterCanvas {
public:
    explicit ViewCanvas(QPainter& painter) : QPainterCanvas(painter, false, &ViewCodec()), m_painter(painter) {
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_fontKey = currentQFont().key().toStdString();
    }

    FontSpec selectFont(const FontSpec& font) override {
        FontSpec previous = QPainterCanvas::selectFont(font);
        m_fontKey = currentQFont().key().toStdString();
        return previous;
    }

    TextSize textExtent(std::string_view text) override { return text_(text).size; }

    void textOut(int x, int y, std::string_view text) override {
        if (!m_painter.isActive() || text.empty()) return;
        Text& t = text_(text);
        if (bkMode() == BkMode::Opaque) {
            const Color bk = bkColor();
            m_painter.fillRect(QRect(x, y, t.size.cx, t.size.cy), QColor(bk.r, bk.g, bk.b));
        }
        m_painter.drawImage(QPoint(x - kTextMargin, y), ink(t));
    }

    void drawBitmap(const Bitmap& bitmap, int left, int top, int width, int height) override {
        if (width != bitmap.width() || height != bitmap.height() || !m_painter.isActive())
            return QPainterCanvas::drawBitmap(bitmap, left, top, width, height);
        const std::vector<QRect>& black = blackRects(bitmap);
        if (black.empty()) return;
        QVarLengthArray<QRect, 128> placed;
        for (const QRect& r : black) placed.append(r.translated(left, top));
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Qt::black);
        m_painter.drawRects(placed.constData(), static_cast<int>(placed.size()));
    }

private:
    static constexpr int kTextMargin = 2;  // room for glyphs that reach past their advance

    struct Text {
        TextSize size;
        QString string;
        std::unordered_map<uint32_t, QImage> inks;  // by colour
    };

    Text& text_(std::string_view text) {
        std::string key = m_fontKey;
        key += '\x01';
        key.append(text);
        auto& cache = Texts();
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        if (cache.size() >= 2048) cache.clear();
        Text t;
        t.size = QPainterCanvas::textExtent(text);
        t.string = ToQString(ViewCodec(), text);
        return cache.emplace(std::move(key), std::move(t)).first->second;
    }

    const QImage& ink(Text& t) {
        const Color c = textColor();
        const uint32_t rgb = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        if (auto it = t.inks.find(rgb); it != t.inks.end()) return it->second;
        QImage image(std::max(1, t.size.cx + 2 * kTextMargin), std::max(1, t.size.cy), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            p.setFont(currentQFont());
            p.setPen(QColor(c.r, c.g, c.b));
            p.drawText(QPoint(kTextMargin, QFontMetrics(currentQFont()).ascent()), t.string);
        }
        return t.inks.emplace(rgb, std::move(image)).first->second;
    }

    // A symbol's black pixels as rectangles: runs of each row, joined with the same run of the
    // rows below. Filling them is what the AND-combination of the bitmap does, touching only
    // the few pixels that are black.
    static const std::vector<QRect>& blackRects(const Bitmap& bitmap) {
        struct Entry {
            Bitmap source;
            std::vector<QRect> rects;
        };
        static std::unordered_map<const Bitmap*, Entry> cache;
        auto it = cache.find(&bitmap);
        if (it != cache.end() && it->second.source == bitmap) return it->second.rects;
        if (cache.size() >= 1024) cache.clear();
        std::vector<QRect> rects;
        std::vector<std::size_t> open;  // rects that end on the previous row
        for (int y = 0; y < bitmap.height(); ++y) {
            std::vector<std::size_t> next;
            for (int x = 0; x < bitmap.width();) {
                if (!bitmap.isBlack(x, y)) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < bitmap.width() && bitmap.isBlack(x, y)) ++x;
                const auto same = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                    return rects[i].left() == start && rects[i].right() == x - 1;
                });
                if (same != open.end()) {
                    rects[*same].setBottom(y);
                    next.push_back(*same);
                } else {
                    rects.emplace_back(QPoint(start, y), QPoint(x - 1, y));
                    next.push_back(rects.size() - 1);
                }
            }
            open = std::move(next);
        }
        Entry& e = cache[&bitmap];
        e.source = bitmap;
        e.rects = std::move(rects);
        return e.rects;
    }

    static std::unordered_map<std::string, Text>& Texts() {
        static std::unordered_map<std::string, Text> cache;
        return cache;
    }

    QPainter& m_painter;
    std::string m_fontKey;
};
}  // namespace

LadderViewWidget::LadderViewWidget(CKorvoLadderView& view, QWidget* parent) : QWidget(parent), m_view(view) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_view.SetWindow(this);
}

LadderViewWidget::~LadderViewWidget() { m_view.SetWindow(nullptr); }

void LadderViewWidget::paintView(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::white);
    ViewCanvas canvas(painter);
    m_view.OnDraw(canvas);
}

void LadderViewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    paintView(painter, event->rect());
}

void LadderViewWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_initialUpdateDone) {
        m_initialUpdateDone = true;
        m_view.OnInitialUpdate(width(), height());
    }
}

void LadderViewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_view.OnSize(width(), height());
}

void LadderViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        m_view.OnLButtonDown(p.x(), p.y());
    }
    QWidget::mousePressEvent(event);
}

void LadderViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        m_view.OnLButtonDblClk(p.x(), p.y());
    }
}

void LadderViewWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_view.OnMouseMove(p.x(), p.y());
    QWidget::mouseMoveEvent(event);
}

void LadderViewWidget::InvalidateAll() { update(); }

void LadderViewWidget::InvalidateRect(const ViewRect& rect) {
    if (!rect.isEmpty()) update(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void LadderViewWidget::SetStatusText(const std::string& text) {
    if (m_statusSink) m_statusSink(text);
}
