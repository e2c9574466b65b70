#include "platform/mci_control.h"

#include <QPointer>

#include "platform/clock.h"
#include "platform/mci_devices.h"

#include <QMetaObject>
#include <algorithm>

namespace platform {

MciControl::MciControl(QWidget* parent) : QWidget(parent)
{
    // The control's own face is a thin bar; the program keeps it out of
    // sight but visible, since a hidden control delivers no notification.
    resize(240, 22);
}

MciControl::~MciControl()
{
    if (!m_deviceName.isEmpty())
        MciDevices::close(m_deviceName);
}

MciDevice* MciControl::device() const
{
    return m_deviceName.isEmpty() ? nullptr : MciDevices::find(m_deviceName);
}

void MciControl::sethWndDisplay(QWidget* display)
{
    m_display = display;
    if (MciDevice* d = device())
        d->player->setVideoOutput(display);
}

void MciControl::setTimeFormat(int format)
{
    m_timeFormat = format;
    if (MciDevice* d = device()) {
        if (format == mci::kFormatMilliseconds ||
            (format == mci::kFormatFrames && d->type == QLatin1String("avivideo")))
            d->timeFormat = format;
    }
}

void MciControl::setCommand(const QString& command)
{
    m_command = command;
    m_error = run(command.trimmed().toLower());
    // A command that failed reports that, so that a caller waiting for the
    // notification is not left waiting.
    if (m_error != 0 && m_notify)
        notifyLater(mci_notify::kFailure);
    // From and To serve one command.
    m_from = -1;
    m_to = -1;
}

void MciControl::notifyLater(int code)
{
    // On the program's clock, like every end of play, so that a test clock
    // orders it with the rest and a handler that waits is not nested in a
    // posted event.
    QPointer<MciControl> self(this);
    platform::clock().schedule(0, [self, code]() {
        if (self && !self->isHidden())
            emit self->Done(code);
    });
}

void MciControl::abortPending()
{
    if (m_playNotifyPending) {
        m_playNotifyPending = false;
        notifyLater(mci_notify::kAborted);
    }
}

void MciControl::connectDevice()
{
    MciDevice* d = device();
    if (!d)
        return;
    connect(d->player.get(), &MediaPlayer::finished, this, [this]() {
        if (m_playNotifyPending) {
            m_playNotifyPending = false;
            notifyLater(mci_notify::kSuccessful);
        }
    });
    connect(d->player.get(), &MediaPlayer::interrupted, this, [this]() { abortPending(); });
}

long MciControl::run(const QString& verb)
{
    if (verb == QLatin1String("open")) {
        if (device()) {
            abortPending();
            MciDevices::close(m_deviceName);
        }
        m_deviceName.clear();
        MciDevice* d = nullptr;
        const long rc = MciDevices::open(m_fileName, m_deviceType, QString(), &d);
        if (rc != mci::kOk)
            return rc;
        m_deviceName = d->name;
        if (m_timeFormat >= 0)
            setTimeFormat(m_timeFormat);
        if (m_display)
            d->player->setVideoOutput(m_display);
        connectDevice();
        if (m_notify)
            notifyLater(mci_notify::kSuccessful);
        return mci::kOk;
    }
    if (verb == QLatin1String("close")) {
        // Closing ends a play in progress: its notification, if any, says
        // aborted; the close itself reports nothing.
        abortPending();
        if (!m_deviceName.isEmpty())
            MciDevices::close(m_deviceName);
        m_deviceName.clear();
        return mci::kOk;
    }
    MciDevice* d = device();
    if (!d)
        return mci::kInvalidDeviceName;
    MediaPlayer* p = d->player.get();
    const int64_t duration = p->info().durationMs;
    auto frameMs = [&]() -> int64_t {
        return p->info().frameRate > 0 ? static_cast<int64_t>(1000.0 / p->info().frameRate) : 1;
    };
    if (verb == QLatin1String("play")) {
        const int64_t from = m_from >= 0 ? d->toMs(m_from) : -1;
        const int64_t to = m_to >= 0 ? d->toMs(m_to) : -1;
        if (from > duration || to > duration)
            return mci::kOutOfRange;
        if (m_playNotifyPending) {
            m_playNotifyPending = false;
            notifyLater(mci_notify::kSuperseded);
        }
        int64_t start = from;
        if (start < 0 && !p->isPlaying() && p->positionMs() >= (to >= 0 ? to : duration))
            start = 0;
        m_playNotifyPending = m_notify;
        p->play(start, to);
        if (m_wait)
            waitForMediaEnd(p);
        return mci::kOk;
    }
    long rc = mci::kOk;
    if (verb == QLatin1String("pause") || verb == QLatin1String("stop")) {
        p->pause();
    } else if (verb == QLatin1String("seek")) {
        const int64_t at = m_to >= 0 ? d->toMs(m_to) : 0;
        if (at > duration)
            return mci::kOutOfRange;
        p->seek(at);
    } else if (verb == QLatin1String("back")) {
        p->seek(std::max<int64_t>(0, p->positionMs() - frameMs()));
    } else if (verb == QLatin1String("step")) {
        p->seek(std::min(duration, p->positionMs() + frameMs()));
    } else if (verb == QLatin1String("prev")) {
        p->seek(0);
    } else if (verb == QLatin1String("next")) {
        p->seek(duration);
    } else {
        rc = mci::kUnsupportedFunction;
    }
    if (rc == mci::kOk && m_notify)
        notifyLater(mci_notify::kSuccessful);
    return rc;
}

QString MciControl::Mode() const
{
    MciDevice* d = device();
    if (!d)
        return QStringLiteral("not open");
    if (d->player->isPlaying())
        return QStringLiteral("playing");
    return d->player->positionMs() > 0 && d->player->positionMs() < d->player->info().durationMs
               ? QStringLiteral("paused")
               : QStringLiteral("stopped");
}

int MciControl::TimeFormat() const
{
    if (MciDevice* d = device())
        return d->timeFormat;
    return m_timeFormat < 0 ? mci::kFormatMilliseconds : m_timeFormat;
}

int64_t MciControl::Position() const
{
    MciDevice* d = device();
    return d ? d->fromMs(d->player->positionMs()) : 0;
}

int64_t MciControl::Length() const
{
    MciDevice* d = device();
    return d ? d->fromMs(d->player->info().durationMs) : 0;
}

} // namespace platform
