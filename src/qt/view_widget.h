#pragma once
// The window of the diagram view: forwards mouse and size events to the view and paints it
// through a QPainterCanvas.

#include <QWidget>

#include <functional>

#include "app/ladder_view.h"

class QPainter;
class TextCodec;

class LadderViewWidget : public QWidget, public ViewWindow {
    Q_OBJECT
public:
    LadderViewWidget(CKorvoLadderView& view, QWidget* parent = nullptr);
    ~LadderViewWidget() override;

    // Paints the view as the screen shows it: white, then the pages and the cursor.
    void paintView(QPainter& painter, const QRect& area);

    void InvalidateAll() override;
    void InvalidateRect(const ViewRect& rect) override;
    void SetStatusText(const std::string& text) override;

    // Where the status text goes (the frame's message pane).
    void setStatusSink(std::function<void(const std::string&)> sink) { m_statusSink = std::move(sink); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CKorvoLadderView& m_view;
    std::function<void(const std::string&)> m_statusSink;
    bool m_initialUpdateDone = false;
};
