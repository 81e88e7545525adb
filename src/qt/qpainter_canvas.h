#pragma once
// The drawing surface on a QPainter: a widget, a QImage, a printer or a PDF page. Positions are
// the painter's coordinates (device pixels unless the owner set a transform).

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include "platform/canvas.h"

class QPainter;
class TextCodec;

class QPainterCanvas : public Canvas {
public:
    // The painter should be active while the canvas draws; each operation leaves the
    // painter's state as it found it. Texts are converted with `codec` (the shared Big5 codec when null), which must outlive us.
    QPainterCanvas(QPainter& painter, bool isPrinting, const TextCodec* codec = nullptr);
    ~QPainterCanvas() override;

    QPainterCanvas(const QPainterCanvas&) = delete;
    QPainterCanvas& operator=(const QPainterCanvas&) = delete;

    bool isPrinting() const override { return m_isPrinting; }

    void drawBitmap(const Bitmap& bitmap, int left, int top, int width, int height) override;
    void drawFocusRect(int left, int top, int right, int bottom) override;
    void fillSolidRect(int left, int top, int right, int bottom, Color color) override;

    FontSpec selectFont(const FontSpec& font) override;
    TextSize textExtent(std::string_view text) override;
    void textOut(int x, int y, std::string_view text) override;

    Color setTextColor(Color color) override;
    Color setBkColor(Color color) override;
    BkMode setBkMode(BkMode mode) override;
    Color textColor() const override { return m_textColor; }
    Color bkColor() const override { return m_bkColor; }
    BkMode bkMode() const override { return m_bkMode; }

    // The installed family that stands in for a requested face ("Courier New" becomes
    // "Liberation Mono" where only the metric-compatible fonts are installed).
    static QString resolveFamily(const std::string& face);
    // The Qt font for a FontSpec on a paint device (null: the screen).
    static QFont makeFont(const FontSpec& spec, const QPaintDevice* device);

    const QFont& currentQFont() const { return m_qfont; }

private:
    QPainter& m_painter;
    const TextCodec& m_codec;
    bool m_isPrinting;
    FontSpec m_font;
    QFont m_qfont;
    QFontMetrics m_metrics;
    Color m_textColor = colors::black;
    Color m_bkColor = colors::white;
    BkMode m_bkMode = BkMode::Opaque;
};
