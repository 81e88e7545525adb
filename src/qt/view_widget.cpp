#include "qt/view_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "qt/qpainter_canvas.h"

LadderViewWidget::LadderViewWidget(CKorvoLadderView& view, QWidget* parent) : QWidget(parent), m_view(view) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_view.SetWindow(this);
}

LadderViewWidget::~LadderViewWidget() { m_view.SetWindow(nullptr); }

void LadderViewWidget::paintView(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::white);
    QPainterCanvas canvas(painter, false);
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
