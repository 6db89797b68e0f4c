#include "announcer.h"

#include "accessible_role.h"
#include "platform.h"

#include <QAccessibleWidget>
#include <QTimer>
#if QT_CONFIG(accessibility) && QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif
#include <QWidget>

#include <utility>

namespace ui {

namespace {

const char *const MessageProperty = "numberRaceMessage";

// A notification, named by its message. Not the widget's accessible name,
// which would tell every listener of the name's change before it shows.
class Notification : public QAccessibleWidget
{
public:
    explicit Notification(QWidget *voice)
        : QAccessibleWidget(voice, QAccessible::Notification)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->property(MessageProperty).toString();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(MessageProperty).isValid())
        return new Notification(widget);
    return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("Announcer"));
    installAccessibleFactory(factory);
    // An empty group of its own: a screen reader looking for what lies under
    // the pointer passes over all of them at once.
    m_voices = new QWidget(parent);
    m_voices->setObjectName(QStringLiteral("Voices"));
    m_voices->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_voices->setFocusPolicy(Qt::NoFocus);
    m_voices->resize(0, 0);  // heard, never seen
    for (std::size_t i = 0; i < m_counts.size(); ++i) {
        auto *spacing = new QTimer(this);
        spacing->setSingleShot(true);
        // Never early: a count said sooner would cut off the one before.
        spacing->setTimerType(Qt::PreciseTimer);
        spacing->setInterval(CountInterval);
        connect(spacing, &QTimer::timeout, this, [this, i] { sayWaiting(int(i)); });
        m_counts[i].spacing = spacing;
    }
}

void Announcer::setCountInterval(Interval interval)
{
    for (Count &count : m_counts)
        count.spacing->setInterval(interval);
}

void Announcer::announce(const QString &text)
{
    // What the counts had still to say comes before, never after: it is older.
    for (std::size_t i = 0; i < m_counts.size(); ++i) {
        if (!m_counts[i].waiting.isEmpty())
            sayWaiting(int(i));
    }
    say(text);
}

void Announcer::announceCount(int count, const QString &text)
{
    Count &c = m_counts[std::size_t(count)];
    if (c.spacing->isActive()) {
        c.waiting = text == c.said ? QString() : text;
        return;
    }
    c.waiting = text;
    sayWaiting(count);
}

void Announcer::dropCounts()
{
    for (Count &count : m_counts) {
        count.spacing->stop();
        count.waiting.clear();
        count.said.clear();
    }
}

void Announcer::sayWaiting(int count)
{
    Count &c = m_counts[std::size_t(count)];
    if (c.waiting.isEmpty())
        return;
    c.said = std::exchange(c.waiting, QString());
    say(c.said);
    c.spacing->start();
}

void Announcer::say(const QString &text)
{
    // Before the window itself shows there is no one to tell.
    if (!m_voices->parentWidget()->isVisible())
        return;
    // In a browser the page's live region is all that a screen reader hears.
    if (announceThroughPlatform(text))
        return;
#if defined(Q_OS_WIN) && QT_CONFIG(accessibility) && QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // UI Automation's notification event carries its message, and Narrator
    // and NVDA read it from the event, however late: no widget need show.
    QAccessibleAnnouncementEvent event(m_voices->window(), text);
    QAccessible::updateAccessibility(&event);
    return;
#endif
    // A notification of its own: a screen reader reads it when it gets to it,
    // and by then a reused one would say a later message.
    auto *voice = new QWidget(m_voices);
    voice->setObjectName(QStringLiteral("Announcement%1").arg(++m_serial));
    voice->setAttribute(Qt::WA_TransparentForMouseEvents);
    voice->setFocusPolicy(Qt::NoFocus);
    voice->resize(0, 0);
    // Its message for good: read late, it still says what it said.
    voice->setProperty(MessageProperty, text);
    voice->show();
    QTimer::singleShot(m_lifetime, voice, &QObject::deleteLater);
}

}  // namespace ui
