// Shows the frames of a video player by painting them: the player hands
// each frame to a video sink, the frame is turned into an image on the CPU
// and the widget paints it stretched to its own size. Nothing here needs an
// OpenGL surface, which for the guide's small videos would cost far more
// memory than the pictures themselves.
#pragma once

#include <QImage>
#include <QWidget>

class QVideoFrame;
class QVideoSink;

namespace platform {

class VideoView : public QWidget
{
    Q_OBJECT
public:
    explicit VideoView(QWidget* parent = nullptr);

    QVideoSink* videoSink() const { return m_sink; }
    // Shows a frame from another sink (what videoSink() receives comes here
    // too).
    void showFrame(const QVideoFrame& frame);
    // The frame on screen (a null image before the first).
    const QImage& frame() const { return m_frame; }
    // Drops the frame on screen: the view paints nothing until the next one.
    void clear();

    // The frame as an image of its own, converted on the CPU for the pixel
    // formats a decoder gives (RGB in any byte order, planar and packed
    // YUV); a null image for a frame it cannot read.
    static QImage toImage(const QVideoFrame& frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVideoSink* m_sink;
    QImage m_frame;
};

} // namespace platform
