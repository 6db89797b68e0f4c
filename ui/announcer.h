#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <chrono>

QT_FORWARD_DECLARE_CLASS(QTimer)
QT_FORWARD_DECLARE_CLASS(QWidget)

namespace ui {

// What a screen reader should say when nothing it follows changes by itself:
// a number found, say. Orca ignores name changes of plain labels, but it
// speaks a notification as soon as one shows.
//
// Orca reads a notification's text only when it gets to the event, which may
// be seconds late, and it falls behind, drops events and cuts itself off when
// they come faster than it can speak. So every message shows in a
// notification of its own, whose text never changes, kept for a while after;
// and a running count (each player's numbers found) is said at most once an
// interval, always its newest value: children touch up to five numbers a
// second, and no one can follow that. Results are said at once.
//
// On Windows, Qt 6.8 and later say each message with a notification event of
// UI Automation instead, which carries the message itself.
class Announcer : public QObject
{
    Q_OBJECT

public:
    using Interval = std::chrono::milliseconds;

    // The notifications stand in parent, which must show for them to be heard.
    explicit Announcer(QWidget *parent);

    // Said at once, after any count still waiting: a result, say.
    void announce(const QString &text);
    // The newest value of a running count: said now if the count has said
    // nothing for an interval, else when the interval is over, replaced by
    // any newer value that comes before.
    void announceCount(int count, const QString &text);
    // Forgets the counts still waiting, which a new game makes stale.
    void dropCounts();

    // About as long as a screen reader takes to say a count.
    static constexpr Interval CountInterval{1000};
    // Long enough for a screen reader that fell behind to read a notification.
    static constexpr Interval Lifetime{10000};
    static constexpr int Counts = 2;

    void setCountInterval(Interval interval);
    // How long each notification stays, from when it is said.
    void setLifetime(Interval lifetime) { m_lifetime = lifetime; }

private:
    void say(const QString &text);
    void sayWaiting(int count);

    struct Count {
        QTimer *spacing = nullptr;  // runs for an interval after the count spoke
        QString waiting;
        QString said;
    };
    std::array<Count, Counts> m_counts;
    QWidget *m_voices = nullptr;  // holds the notifications, out of the way
    int m_serial = 0;
    Interval m_lifetime = Lifetime;
};

}  // namespace ui
