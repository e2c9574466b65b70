// The MCI multimedia control: a device driven by command words ("open",
// "play", "close" ...) with switches for completion notification and for
// waiting, a file name, a display window, a time format and from/to
// positions, and a Done event that carries the notification code.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace platform {

struct MciDevice;

// Notification codes of the Done event.
namespace mci_notify {
constexpr int kSuccessful = 1;
constexpr int kSuperseded = 2;
constexpr int kAborted = 4;
constexpr int kFailure = 8;
} // namespace mci_notify

class MciControl : public QWidget
{
    Q_OBJECT
public:
    explicit MciControl(QWidget* parent = nullptr);
    ~MciControl() override;

    // Notify on: the next commands report their completion through Done
    // (1 successful, 2 superseded, 4 aborted, 8 failed; a close reports
    // nothing). Done is delivered only while the control is visible.
    bool Notify() const { return m_notify; }
    void setNotify(bool on) { m_notify = on; }
    // Wait on: a command returns only when it has been carried out (a play
    // when the medium has played to its end).
    bool Wait() const { return m_wait; }
    void setWait(bool on) { m_wait = on; }

    // Carries out a command word (any case): open, close, play, pause, stop,
    // seek, back, step, prev, next.
    void setCommand(const QString& command);
    QString Command() const { return m_command; }

    QString FileName() const { return m_fileName; }
    void setFileName(const QString& dosPath) { m_fileName = dosPath; }
    // Empty: chosen by the file's extension.
    QString DeviceType() const { return m_deviceType; }
    void setDeviceType(const QString& type) { m_deviceType = type; }

    // The window the video is drawn in.
    QWidget* hWndDisplay() const { return m_display; }
    void sethWndDisplay(QWidget* display);

    // 0 milliseconds, 3 frames (of the file's own rate). Until it is set, a
    // device keeps its own (frames for a video, milliseconds for a sound).
    int TimeFormat() const;
    void setTimeFormat(int format);
    // Positions for the next play or seek, in the time format; -1 unset.
    // They apply to one command only.
    int64_t From() const { return m_from; }
    void setFrom(int64_t v) { m_from = v; }
    int64_t To() const { return m_to; }
    void setTo(int64_t v) { m_to = v; }

    // The last command's MCI error code (0 when it worked).
    long Error() const { return m_error; }
    // "not open", "stopped", "playing", "paused".
    QString Mode() const;
    int64_t Position() const;
    int64_t Length() const;

signals:
    void Done(int NotifyCode);

private:
    MciDevice* device() const;
    long run(const QString& verb);
    void connectDevice();
    void notifyLater(int code);
    void abortPending();

    bool m_notify = false;
    bool m_wait = false;
    QString m_command;
    QString m_fileName;
    QString m_deviceType;
    QString m_deviceName;
    QPointer<QWidget> m_display;
    int m_timeFormat = -1;
    int64_t m_from = -1;
    int64_t m_to = -1;
    long m_error = 0;
    bool m_playNotifyPending = false;
};

} // namespace platform
