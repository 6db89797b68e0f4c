#include "child.h"

#include "frame_clock.h"
#include "main_window.h"
#include "picture_label.h"
#include "play.h"
#include "stats.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <string>

namespace bench {

namespace {

void say(const std::string &line)
{
    std::fputs((line + '\n').c_str(), stdout);
    std::fflush(stdout);
}

void sayPeakMemory()
{
    const std::optional<long> kb = peakResidentKb();
    say("hwm " + (kb ? std::to_string(*kb) : std::string("n/a")));
}

QRgb pixel(const QWidget &window, QPoint at)
{
    return backingStore(window, QRect(at, QSize(1, 1))).pixel(0, 0) & 0xFFFFFFU;
}

// Whether the label's text colour is in the backing store where its text
// stands. Only that small area is grabbed: a whole-window copy would raise
// the peak memory that this same child may report next.
bool showsText(const QWidget &window, const QLabel &label)
{
    const QSize text = label.sizeHint();
    const QRect area(QPoint(0, (label.height() - text.height()) / 2), text);  // left, centred vertically
    const QImage image =
        backingStore(window, area.translated(label.mapTo(&window, QPoint()))).convertToFormat(QImage::Format_RGB32);
    const QRgb ink = label.palette().color(QPalette::WindowText).rgb();
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::find(line, line + image.width(), ink) != line + image.width())
            return true;
    }
    return false;
}

}  // namespace

int runChild(int &argc, char **argv, const ChildRequest &request)
{
    FrameClock app(argc, argv);
    // As the program itself starts, so that every child pays the same.
    QApplication::setApplicationName(QStringLiteral("number-race"));
    QGuiApplication::setDesktopFileName(QStringLiteral("number-race"));
    const bool race = request.race;

    if (request.kind == ChildKind::Board) {
        // The full-screen start, a whole race, and what its pictures hold then.
        ui::TForm1 board;
        app.watch(&board, [&board](std::int64_t) {
            QMetaObject::invokeMethod(
                &board,
                [&board] {
                    if (!playWholeRace(board))
                        say("error the full-screen race did not end as clicked");
                    qsizetype bytes = 0;
                    for (const ui::PictureLabel *label : board.findChildren<ui::PictureLabel *>())
                        bytes += label->pictureBytes();
                    say("pictures " + std::to_string(bytes));
                    sayPeakMemory();
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        });
        board.fit().showFullScreenOn(QGuiApplication::primaryScreen());
        return QApplication::exec();
    }

    if (request.kind == ChildKind::Game) {
        ui::TForm1 form;
        app.watch(&form, [&form, race](std::int64_t at) {
            say("frame " + std::to_string(at));
            // Checked at once, before any other event can paint: the expose
            // alone must have put the board into the backing store.
            const QRect cell = cellInWindow(form, race::Side::Left, race::FirstNumber);
            if (pixel(form, cell.topLeft() + QPoint(2, 2)) != layout::CellColor)
                say("error the first frame has no board in the backing store");
            // Queued: the race is played outside the expose's delivery.
            QMetaObject::invokeMethod(
                &form,
                [&form, race] {
                    if (race) {
                        if (!playWholeRace(form))
                            say("error the race did not end as clicked");
                        sayPeakMemory();
                    }
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        });
        form.show();
        return QApplication::exec();
    }

    QMainWindow window;
    if (request.kind == ChildKind::Text) {
        window.menuBar()->addMenu(QStringLiteral("Файл"));
        auto *number = new QLabel(QStringLiteral("50"));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(36);
        font.setBold(true);
        number->setFont(font);
        window.setCentralWidget(number);
    }
    window.resize(request.size);
    app.watch(&window, [&window, race](std::int64_t at) {
        say("frame " + std::to_string(at));
        const QColor background = window.palette().color(QPalette::Window);
        if (pixel(window, window.rect().bottomRight() - QPoint(2, 2)) != (background.rgb() & 0xFFFFFFU))
            say("error the first frame is not in the backing store");
        const auto *number = qobject_cast<const QLabel *>(window.centralWidget());
        if (number && !showsText(window, *number))
            say("error the first frame has no text in the backing store");
        QMetaObject::invokeMethod(
            &window,
            [race] {
                if (race)
                    sayPeakMemory();
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    });
    window.show();
    return QApplication::exec();
}

}  // namespace bench
