// The About panel as a person sees it: one colour inside an etched frame,
// its caption in the frame's top edge, its texts and button where designed,
// whatever style Qt draws the rest of the window in.

#include "about_panel.h"
#include "window_driver.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>

using namespace testing_window;

namespace {

// Puts another application style in force for one test, and the previous one back after it.
class StyleInForce
{
public:
    explicit StyleInForce(const QString &name)
        : previous(QApplication::style()->name())
    {
        QApplication::setStyle(QStyleFactory::create(name));
    }
    ~StyleInForce() { QApplication::setStyle(QStyleFactory::create(previous)); }
    StyleInForce(const StyleInForce &) = delete;
    StyleInForce &operator=(const StyleInForce &) = delete;

private:
    QString previous;
};

}  // namespace

class AboutPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void aboutPanelIsOneColourInsideItsFrameInEveryStyle_data();
    void aboutPanelIsOneColourInsideItsFrameInEveryStyle();
    void okAndItsKeysGoThroughTheWindowsHandler_data();
    void okAndItsKeysGoThroughTheWindowsHandler();
};

void AboutPanelTest::aboutPanelIsOneColourInsideItsFrameInEveryStyle_data()
{
    QTest::addColumn<QString>("style");
    // Fusion shades a group box's fill and puts its caption above the frame;
    // the Windows style does neither.
    QTest::newRow("Fusion") << "Fusion";
    QTest::newRow("Windows") << "Windows";
}

void AboutPanelTest::aboutPanelIsOneColourInsideItsFrameInEveryStyle()
{
    QFETCH(QString, style);
    StyleInForce inForce(style);
    Window w;
    QCOMPARE(QApplication::style()->name().toLower(), style.toLower());
    w.about();
    auto *panel = w.control<AboutPanel>("GroupBox1");
    QCOMPARE(panel->geometry(), QRect(104, 112, 612, 225));
    const QRect client(2, 16, 608, 207);
    QCOMPARE(panel->contentsRect(), client);
    // The children stand where designed, relative to the client area.
    for (const auto &[name, at] : {std::pair{"Label3", QPoint(14, 24)}, std::pair{"Label4", QPoint(13, 75)},
                                   std::pair{"Label5", QPoint(28, 130)}, std::pair{"Button1", QPoint(526, 161)}})
        QCOMPARE(w.control(name)->mapTo(panel, QPoint()), client.topLeft() + at);

    const QImage seen = w.screen().copy(panel->geometry());
    const QColor about = colour(layout::AboutColor);
    const auto allAbout = [&](QRect area) { return count(seen, area, about) == area.width() * area.height(); };
    // Inside the frame: left of every text below the caption, and below the texts and the button.
    QVERIFY(allAbout(QRect(2, 32, 13, 191)));
    QVERIFY(allAbout(QRect(2, 16 + 161 + 31 + 1, 608, 222 - (16 + 161 + 31))));
    // Outside the frame, above its top line, beside the caption.
    const QFontMetrics caption(panel->font());
    const int captionRight = AboutPanel::CaptionLeft + caption.horizontalAdvance(panel->title());
    QVERIFY(allAbout(QRect(0, 0, AboutPanel::CaptionLeft - 2, 14)));
    QVERIFY(allAbout(QRect(captionRight + 2, 0, 612 - captionRight - 2, 14)));

    // The etched frame: a shadow line and a light line on each side, both clear on the fill.
    const QColor shadow(0x40, 0x40, 0x7f);  // the fill's colour at half its brightness
    const QColor light(0xff, 0xff, 0xff);
    for (int y : {40, 120, 200}) {
        QCOMPARE(seen.pixelColor(0, y), shadow);
        QCOMPARE(seen.pixelColor(1, y), light);
        QCOMPARE(seen.pixelColor(2, y), about);
        QCOMPARE(seen.pixelColor(609, y), about);
        QCOMPARE(seen.pixelColor(610, y), shadow);
        QCOMPARE(seen.pixelColor(611, y), light);
    }
    for (int x : {3, captionRight + 10, 300, 600}) {
        QCOMPARE(seen.pixelColor(x, 14), shadow);
        QCOMPARE(seen.pixelColor(x, 15), light);
        QCOMPARE(seen.pixelColor(x, 223), shadow);
        QCOMPARE(seen.pixelColor(x, 224), light);
    }

    // The caption sits in the top edge: its letters reach above and below
    // the frame's top line, which has a gap for them.
    const QRect captionBox(AboutPanel::CaptionLeft, 0, captionRight - AboutPanel::CaptionLeft, 32);
    const auto ink = [&](int top, int bottom) {
        return captionBox.width() * (bottom - top + 1) -
               count(seen, QRect(captionBox.left(), top, captionBox.width(), bottom - top + 1), about);
    };
    QVERIFY(ink(0, 13) > 20);
    QVERIFY(ink(16, 31) > 20);
    for (int y : {14, 15}) {
        for (int x : {captionBox.left() - 2, captionBox.left() - 1, captionRight, captionRight + 1})
            QCOMPARE(seen.pixelColor(x, y), about);
        // Only a glyph's edge may happen to match the line's colour.
        QVERIFY(count(seen, QRect(captionBox.left(), y, captionBox.width(), 1), y == 14 ? shadow : light) <
                captionBox.width() / 10);
    }
}

void AboutPanelTest::okAndItsKeysGoThroughTheWindowsHandler_data()
{
    QTest::addColumn<int>("key");  // none: a click on OK
    QTest::newRow("click") << 0;
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void AboutPanelTest::okAndItsKeysGoThroughTheWindowsHandler()
{
    QFETCH(int, key);
    Window w;
    auto *panel = w.control<AboutPanel>("GroupBox1");
    QSignalSpy accepted(panel, &AboutPanel::accepted);
    // Twice: the second time the button still has the focus from the first.
    for (int round = 1; round <= 2; ++round) {
        w.about();
        QVERIFY(panel->isVisible());
        QTRY_VERIFY(w.control("Button1")->hasFocus());
        if (key) {
            w.key(Qt::Key(key));
        } else {
            auto *ok = w.control("Button1");
            w.click(ok->mapTo(w.client(), ok->rect().center()));
        }
        // The panel says OK was pressed, and the window hides it.
        QCOMPARE(accepted.count(), round);
        QVERIFY(!panel->isVisible());
    }
}

QTEST_MAIN(AboutPanelTest)
#include "about_panel_test.moc"
