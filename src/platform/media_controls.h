// The media custom controls: the sound control and the video control, which
// take a file name and the command numbers 1 close, 3 open, 6 pause, 8 play,
// 10 resume and 11 stop and report failure through their Error property; and
// the image-effect control, a picture shown with a numbered transition.
#pragma once

#include "platform/media_backend.h"

#include <QPixmap>
#include <QWidget>
#include <memory>

namespace platform {

// Command numbers of the sound and video controls.
namespace media_command {
constexpr int kClose = 1;
constexpr int kOpen = 3;
constexpr int kPause = 6;
constexpr int kPlay = 8;
constexpr int kResume = 10;
constexpr int kStop = 11;
} // namespace media_command

// A wave player without a face. With AutoPlay on, giving it a file name
// closes what it had, opens the file and plays it; with NotifyEnd on, it
// raises Done when a sound has played to its end.
class SoundControl : public QObject
{
    Q_OBJECT
public:
    explicit SoundControl(QObject* parent = nullptr);
    ~SoundControl() override;

    QString FileName() const { return m_fileName; }
    void setFileName(const QString& dosPath);
    // Carries out a command number; unknown numbers set Error.
    void setCommand(int command);
    // 0 after a command that worked, greater than 0 after one that failed.
    int Error() const { return m_error; }

    bool AutoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool on) { m_autoPlay = on; }
    bool NotifyEnd() const { return m_notifyEnd; }
    void setNotifyEnd(bool on) { m_notifyEnd = on; }

    bool IsOpen() const;
    bool IsPlaying() const;

signals:
    void Done();

private:
    std::unique_ptr<MediaPlayer> m_player;
    QString m_fileName;
    int m_error = 0;
    bool m_autoPlay = false;
    bool m_notifyEnd = false;
};

// A video player that draws the picture in its own area and raises
// PlayEnded when a video has played to its end.
class VideoControl : public QWidget
{
    Q_OBJECT
public:
    explicit VideoControl(QWidget* parent = nullptr);
    ~VideoControl() override;

    QString FileName() const { return m_fileName; }
    void setFileName(const QString& dosPath) { m_fileName = dosPath; }
    void setCommand(int command);
    int Error() const { return m_error; }

    bool IsOpen() const;
    bool IsPlaying() const;

signals:
    void PlayEnded();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::unique_ptr<MediaPlayer> m_player;
    QString m_fileName;
    int m_error = 0;
};

// A picture with transition effects. Assigning a picture shows it with the
// effect that is set (0 none; 1 wipe, 3 dissolve, 5 iris, 22 blinds,
// 23 split, 24 fade; any other number a downward wipe). EffectParam sets the
// grain of an effect: how many steps it moves in. EffectDone is raised when
// an effect has run. It reports the left button's MouseDown, MouseUp and
// Click (a release inside it), so that it can act as a picture button.
class ImageEffectControl : public QWidget
{
    Q_OBJECT
public:
    explicit ImageEffectControl(QWidget* parent = nullptr);
    ~ImageEffectControl() override;

    // How long an effect takes, in ms of the program clock.
    static constexpr int kEffectMs = 350;

    // From a DOS path: false when the file is missing or not a picture, and
    // the old picture stays.
    bool setPicture(const QString& dosPath);
    void setPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return m_picture; }
    // The DOS path of the picture shown (empty for one set as a pixmap).
    const QString& PictureFile() const { return m_pictureFile; }

    int Effect() const { return m_effect; }
    void setEffect(int effect) { m_effect = effect; }
    int EffectParam() const { return m_param; }
    void setEffectParam(int param) { m_param = param; }

    // Shows the picture again with the effect that is set.
    void replayEffect();

    bool EffectRunning() const { return m_timerId != 0; }
    // 0 to 1 while an effect runs.
    double EffectProgress() const;

    // What a press from assistive technology does: the click alone.
    void click() { emit Click(); }

signals:
    void EffectDone();
    // A new picture was assigned.
    void Change();
    void MouseDown();
    void MouseUp();
    void Click();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void startEffect(const QPixmap& from);
    void finishEffect();
    void step();

    QPixmap m_picture;
    QPixmap m_previous;
    QString m_pictureFile;
    int m_effect = 0;
    int m_param = 10;
    int m_running = 0;
    int m_steps = 0;
    int m_step = 0;
    int m_timerId = 0;
    bool m_pressed = false;
};

// Makes an image-effect control a push button for assistive technology,
// named by the word its face shows (set the name again when the face
// changes); its press action clicks it once the request has returned.
void setAccessibleButton(ImageEffectControl& control, const QString& name,
                         const QString& description);

} // namespace platform
