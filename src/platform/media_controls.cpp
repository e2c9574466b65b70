#include "platform/media_controls.h"

#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/focus_mark.h"
#include "platform/mci_devices.h"
#include "platform/picture_file.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <numeric>
#include <vector>

namespace platform {

namespace {

// A control makes one player, on its first open, and opens every file on
// it for the rest of its life. A player cannot be deleted at once when it is
// let go of, since that may happen inside one of its own signals, and one
// let go of with deleteLater inside the waits of a running demonstration is
// not deleted until the demonstration returns to the outer event loop, which
// a looped one never does: each file opened would keep a whole pipeline.
//
// Carries out a command number on a control's player; returns its error
// code (0 when it worked).
int runCommand(std::unique_ptr<MediaPlayer>& player, const QString& file, int command,
               QWidget* output)
{
    using namespace media_command;
    const bool open = player && player->isOpen();
    switch (command) {
    case kClose:
        if (player)
            player->close();
        return 0;
    case kOpen: {
        if (player)
            player->close();
        const QString host = mediaHostPath(file);
        if (file.isEmpty() || !QFileInfo(host).isFile())
            return static_cast<int>(mci::kFileNotFound);
        if (!player)
            player = mediaBackend().createPlayer();
        if (!player->open(host))
            return static_cast<int>(mci::kInvalidFile);
        if (output)
            player->setVideoOutput(output);
        return 0;
    }
    case kPlay:
        if (!open)
            return static_cast<int>(mci::kInvalidDeviceName);
        // A medium that has played to its end plays again from the start.
        if (!player->isPlaying() && player->positionMs() >= player->info().durationMs)
            player->play(0);
        else if (!player->isPlaying())
            player->play();
        return 0;
    case kPause:
        if (!open)
            return static_cast<int>(mci::kInvalidDeviceName);
        player->pause();
        return 0;
    case kResume:
        if (!open)
            return static_cast<int>(mci::kInvalidDeviceName);
        if (!player->isPlaying() && player->positionMs() < player->info().durationMs)
            player->play();
        return 0;
    case kStop:
        if (!open)
            return static_cast<int>(mci::kInvalidDeviceName);
        player->stop();
        return 0;
    default:
        return static_cast<int>(mci::kUnsupportedFunction);
    }
}

} // namespace

// --- SoundControl ------------------------------------------------------------

SoundControl::SoundControl(QObject* parent) : QObject(parent) {}

SoundControl::~SoundControl()
{
    if (m_player)
        m_player->close();
}

void SoundControl::setFileName(const QString& dosPath)
{
    m_fileName = dosPath;
    if (!m_autoPlay)
        return;
    setCommand(media_command::kOpen);
    if (m_error == 0)
        setCommand(media_command::kPlay);
}

void SoundControl::setCommand(int command)
{
    const MediaPlayer* had = m_player.get();
    m_error = runCommand(m_player, m_fileName, command, nullptr);
    if (m_player && m_player.get() != had) {
        connect(m_player.get(), &MediaPlayer::finished, this, [this]() {
            if (m_notifyEnd)
                emit Done();
        });
    }
}

bool SoundControl::IsOpen() const
{
    return m_player && m_player->isOpen();
}

bool SoundControl::IsPlaying() const
{
    return m_player && m_player->isPlaying();
}

// --- VideoControl ------------------------------------------------------------

VideoControl::VideoControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

VideoControl::~VideoControl()
{
    if (m_player)
        m_player->close();
}

void VideoControl::setCommand(int command)
{
    const MediaPlayer* had = m_player.get();
    m_error = runCommand(m_player, m_fileName, command, this);
    if (m_player && m_player.get() != had)
        connect(m_player.get(), &MediaPlayer::finished, this, &VideoControl::PlayEnded);
}

bool VideoControl::IsOpen() const
{
    return m_player && m_player->isOpen();
}

bool VideoControl::IsPlaying() const
{
    return m_player && m_player->isPlaying();
}

void VideoControl::paintEvent(QPaintEvent*)
{
    // The video's own surface covers this while it plays.
    QPainter(this).fillRect(rect(), Qt::black);
}

// --- ImageEffectControl ------------------------------------------------------

namespace {

constexpr const char* kEffectButtonProperty = "varnelleEffectButton";

class EffectButtonAccessible : public QAccessibleWidget
{
public:
    explicit EffectButtonAccessible(ImageEffectControl* control)
        : QAccessibleWidget(control, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return accessibleText(*widget(), t, QAccessibleWidget::text(t));
    }

    QStringList actionNames() const override
    {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    // The click comes once the request has returned, so that what it opens
    // (a modal window) does not hold up the screen reader that asked.
    void doAction(const QString& action) override
    {
        auto* control = static_cast<ImageEffectControl*>(widget());
        if (action != pressAction() || !control->isEnabled() || !control->isVisible())
            return;
        QTimer::singleShot(0, control, [control] {
            if (control->isEnabled() && control->isVisible())
                control->click();
        });
    }
};

QAccessibleInterface* effectButtonFactory(const QString&, QObject* object)
{
    auto* control = qobject_cast<ImageEffectControl*>(object);
    if (control && control->property(kEffectButtonProperty).toBool())
        return new EffectButtonAccessible(control);
    return nullptr;
}

} // namespace

void setAccessibleButton(ImageEffectControl& control, const QString& name,
                         const QString& description)
{
    static const bool installed = [] {
        QAccessible::installFactory(effectButtonFactory);
        return true;
    }();
    (void)installed;
    control.setProperty(kEffectButtonProperty, true);
    control.setAccessibleName(name);
    control.setAccessibleDescription(description);
    makeKeyboardButton(control);
}

ImageEffectControl::ImageEffectControl(QWidget* parent) : QWidget(parent) {}

void ImageEffectControl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_pressed = true;
    emit MouseDown();
}

void ImageEffectControl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_pressed) {
        e->ignore();
        return;
    }
    m_pressed = false;
    emit MouseUp();
    if (rect().contains(e->position().toPoint()))
        emit Click();
}

ImageEffectControl::~ImageEffectControl()
{
    if (m_timerId)
        clock().cancel(m_timerId);
}

bool ImageEffectControl::setPicture(const QString& dosPath)
{
    const QPixmap p = dosPath.isEmpty() ? QPixmap() : loadWholePicture(mediaHostPath(dosPath));
    if (p.isNull())
        return false;
    const QPixmap old = m_picture;
    m_picture = p;
    m_pictureFile = dosPath;
    emit Change();
    startEffect(old);
    return true;
}

void ImageEffectControl::setPicture(const QPixmap& picture)
{
    const QPixmap old = m_picture;
    m_picture = picture;
    m_pictureFile.clear();
    emit Change();
    startEffect(old);
}

void ImageEffectControl::replayEffect()
{
    startEffect(QPixmap());
}

double ImageEffectControl::EffectProgress() const
{
    if (!m_timerId || m_steps == 0)
        return 1.0;
    return double(m_step) / double(m_steps);
}

void ImageEffectControl::startEffect(const QPixmap& from)
{
    // The effect is the one set when the picture came; an effect still
    // running for the previous picture ends first (and reports its end,
    // whose handler may reset the number).
    const int effect = m_effect;
    if (m_timerId)
        finishEffect();
    m_running = effect;
    if (effect == 0) {
        update();
        return;
    }
    m_previous = from;
    m_steps = std::max(1, m_param);
    m_step = 0;
    step();
}

void ImageEffectControl::step()
{
    ++m_step;
    update();
    if (m_step >= m_steps) {
        m_timerId = clock().schedule(static_cast<uint32_t>(kEffectMs / m_steps), [this]() {
            m_timerId = 0;
            finishEffect();
        });
        return;
    }
    m_timerId = clock().schedule(static_cast<uint32_t>(kEffectMs / m_steps), [this]() {
        m_timerId = 0;
        step();
    });
}

void ImageEffectControl::finishEffect()
{
    if (m_timerId) {
        clock().cancel(m_timerId);
        m_timerId = 0;
    }
    m_running = 0;
    m_previous = QPixmap();
    update();
    emit EffectDone();
}

void ImageEffectControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_timerId || m_running == 0) {
        p.drawPixmap(0, 0, m_picture);
        return;
    }
    const double t = EffectProgress();
    const int w = width(), h = height();
    if (!m_previous.isNull())
        p.drawPixmap(0, 0, m_previous);
    QRegion reveal;
    switch (m_running) {
    case 1: // wipe from the left
        reveal = QRect(0, 0, int(w * t), h);
        break;
    case 3: { // dissolve in square blocks, in a fixed scattered order
        const int block = 12;
        const int cols = (w + block - 1) / block, rows = (h + block - 1) / block;
        std::vector<int> order(static_cast<size_t>(cols * rows));
        std::iota(order.begin(), order.end(), 0);
        QRandomGenerator gen(1993);
        std::shuffle(order.begin(), order.end(), gen);
        const auto shown = static_cast<size_t>(double(order.size()) * t);
        for (size_t i = 0; i < shown; ++i)
            reveal += QRect(order[i] % cols * block, order[i] / cols * block, block, block);
        break;
    }
    case 5: { // iris opening from the centre
        const int rw = int(w * t), rh = int(h * t);
        reveal = QRect((w - rw) / 2, (h - rh) / 2, rw, rh);
        break;
    }
    case 22: { // horizontal blinds
        const int bands = 8;
        const int bandH = (h + bands - 1) / bands;
        for (int b = 0; b < bands; ++b)
            reveal += QRect(0, b * bandH, w, int(bandH * t));
        break;
    }
    case 23: { // split from the middle outwards
        const int rw = int(w * t);
        reveal = QRect((w - rw) / 2, 0, rw, h);
        break;
    }
    case 24: // fade
        p.setOpacity(t);
        p.drawPixmap(0, 0, m_picture);
        return;
    default: // wipe from the top
        reveal = QRect(0, 0, w, int(h * t));
        break;
    }
    p.setClipRegion(reveal);
    p.drawPixmap(0, 0, m_picture);
}

} // namespace platform
