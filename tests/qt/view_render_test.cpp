#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>

#include "app/ladder_app.h"
#include "app/ladder_editor.h"
#include "platform/profile.h"
#include "qt/qpainter_canvas.h"
#include "qt/view_widget.h"
#include "qt_test_app.h"
#include "support/scripted_host.h"

namespace {

bool IsBlack(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); }
bool IsWhite(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::white); }
int BlackIn(const QImage& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += IsBlack(image, x, y) ? 1 : 0;
    return n;
}

class ViewRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        theApp.reset();
        theApp.host = &host;
        editor = std::make_unique<LadderEditor>();
        widget = std::make_unique<LadderViewWidget>(editor->view);
        widget->resize(700, 400);
        editor->view.OnSize(700, 400);
        editor->doc.m_Diagram.InsertPage(1);
        CLadPage* page = editor->doc.m_Diagram.GetPage(1);
        page->PlaceElement(16001, 1, 0);  // a contact beside the power rail
        page->PlaceElement(13205, 2, 1);  // a horizontal line in the second rung
    }
    void TearDown() override {
        widget.reset();
        editor.reset();
        theApp.host = nullptr;
        theApp.reset();
    }
    QImage Render() {
        QImage image(700, 400, QImage::Format_RGB32);
        image.fill(Qt::red);  // the view paints its own background
        QPainter painter(&image);
        widget->paintView(painter, image.rect());
        return image;
    }

    ScriptedHost host;
    std::unique_ptr<LadderEditor> editor;
    std::unique_ptr<LadderViewWidget> widget;
};

TEST_F(ViewRenderTest, RailsElementsAndPageNumber) {
    const QImage image = Render();
    EXPECT_TRUE(IsWhite(image, 0, 0));
    EXPECT_TRUE(IsWhite(image, 699, 399));
    // Power rail: x 70-72 down all seven rungs; connected (a stub) where the contact is.
    for (int y : {5, 30, 150, 389}) {
        EXPECT_TRUE(IsBlack(image, 70, y)) << y;
        EXPECT_TRUE(IsBlack(image, 72, y)) << y;
        EXPECT_TRUE(IsWhite(image, 73, y + 2)) << y;
    }
    EXPECT_TRUE(IsBlack(image, 78, 28));
    EXPECT_TRUE(IsWhite(image, 78, 83));
    // Ground rail: x 615-617.
    EXPECT_TRUE(IsBlack(image, 615, 200));
    EXPECT_TRUE(IsBlack(image, 617, 200));
    EXPECT_TRUE(IsWhite(image, 614, 200));
    // The contact's bars in cell (1, 0): x 97-99 and 108-110, rows 17-40.
    for (int y = 17; y <= 40; ++y) {
        EXPECT_TRUE(IsBlack(image, 97, y)) << y;
        EXPECT_TRUE(IsBlack(image, 110, y)) << y;
    }
    // The line of cell (2, 1) at rows 83-84 across the cell, nothing above or below it.
    EXPECT_TRUE(IsBlack(image, 128, 83));
    EXPECT_TRUE(IsBlack(image, 175, 84));
    EXPECT_TRUE(IsWhite(image, 150, 82));
    EXPECT_TRUE(IsWhite(image, 150, 85));
    // The page number, bold, ending 16 pixels into the rail cell, in the lower part of rung 0.
    EXPECT_GT(BlackIn(image, 30, 20, 48, 50), 20);
    EXPECT_EQ(BlackIn(image, 0, 0, 28, 60), 0);
    EXPECT_EQ(BlackIn(image, 30, 60, 48, 110), 0);  // only the first rung of a page carries it
}

TEST_F(ViewRenderTest, CursorFrameInAMode) {
    const QImage browsing = Render();
    CKorvoLadderView& view = editor->view;
    view.m_bEditPage = 1;
    view.m_bTrackCursor = 1;
    view.m_nCursorCol = 4;
    view.m_nCursorRow = 3;
    const QImage editing = Render();
    // A dotted frame around (224, 170)-(272, 225): every other pixel, starting on the corner.
    for (const auto& [x, y] : {std::pair{224, 170}, {226, 170}, {271, 171}, {224, 224}, {270, 224}}) {
        EXPECT_TRUE(IsBlack(editing, x, y)) << x << "," << y;
        EXPECT_TRUE(IsWhite(browsing, x, y)) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{225, 170}, {224, 171}, {248, 197}, {273, 170}, {224, 226}})
        EXPECT_TRUE(IsWhite(editing, x, y)) << x << "," << y;
    // Nothing else changes.
    int changed = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 700; ++x) changed += editing.pixel(x, y) != browsing.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(changed, (48 + 48 + 53 + 53) / 2);
}

TEST_F(ViewRenderTest, PagesFromTheCurrentOneAcrossTheScreen) {
    editor->doc.m_Diagram.InsertPage(2);
    editor->view.OnSize(700, 800);
    const QImage tall = [&] {
        QImage image(700, 800, QImage::Format_RGB32);
        QPainter painter(&image);
        widget->paintView(painter, image.rect());
        return image;
    }();
    // Page 2 starts in display row 7: its number beside the rail at y 5 + 385 + 25 .. 50.
    EXPECT_GT(BlackIn(tall, 30, 405, 48, 435), 20);
    EXPECT_TRUE(IsBlack(tall, 71, 760));

    editor->view.m_nCurPage = 3;  // the empty page after the last: nothing at all
    editor->view.OnSize(700, 400);
    const QImage empty = Render();
    EXPECT_EQ(BlackIn(empty, 0, 0, 700, 400), 0);
}

}  // namespace

namespace {

TEST_F(ViewRenderTest, SameImageAsThePlainCanvas) {
    // The screen canvas takes shortcuts for speed; what it draws is what the plain canvas draws.
    CLadPage* page = editor->doc.m_Diagram.GetPage(1);
    const int kinds[] = {16002, 16003, 16004, 13203, 13206, 13207, 13209, 13210, 13211, 13212};
    for (int i = 0; i < 10; ++i) page->PlaceElement(kinds[i], 1 + i, 2);
    page->PlaceElement(16005, 11, 3);
    page->PlaceElement(16006, 11, 4);
    page->PlaceElement(16018, 1, 5);
    page->PlaceElement(16020, 11, 6);
    page->PlaceElement(16015, 11, 5);
    page->PlaceElement(13215, 5, 6);
    const QImage fast = Render();
    QImage plain(700, 400, QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
        QPainter painter(&plain);
        QPainterCanvas canvas(painter, false);
        editor->view.OnDraw(canvas);
    }
    int differ = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 700; ++x) differ += fast.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0);
}

}  // namespace
