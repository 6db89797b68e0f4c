#include "announcer.h"

#include "accessible_role.h"
#include "platform.h"

#include <QWidget>

namespace ui {

void exposeAsNotification(QWidget *widget)
{
    exposeWithRole(widget, QAccessible::Notification);
}

}  // namespace ui

Announcer::Announcer(QWidget *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("Announcer"));
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        auto *voice = new QWidget(parent);
        voice->setObjectName(QStringLiteral("Announcer%1").arg(i + 1));
        voice->setAttribute(Qt::WA_TransparentForMouseEvents);
        voice->setFocusPolicy(Qt::NoFocus);
        voice->resize(0, 0);  // heard, never seen
        ui::exposeAsNotification(voice);
        // Hidden until it has something to say.
        voice->hide();
        m_voices[i] = voice;
    }
}

void Announcer::announce(const QString &text)
{
    QWidget *voice = m_voices[std::size_t(m_next)];
    m_next = (m_next + 1) % Voices;
    voice->setAccessibleName(text);
    // Before the window itself shows there is no one to tell.
    if (!voice->parentWidget()->isVisible())
        return;
    platform::announce(text);
    voice->hide();
    voice->show();
}
