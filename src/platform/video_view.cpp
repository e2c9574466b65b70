/*
 * Turns video frames into RGB images on the CPU and paints the latest one over the whole widget.
 * Frames come in through the sink's signal or a direct call to showFrame, which converts them with
 * toImage, keeps the result and asks for a repaint. paintEvent draws only that kept image, so the
 * frame itself is not needed once it is converted.
 */
#include "platform/video_view.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>

namespace platform {

namespace {

// Valid Y'CbCr input can give values outside a byte: a luma of 255 with neutral chroma comes out
// as 278 and must stop at 255 instead of wrapping.
uchar clamp8(int v)
{
    return static_cast<uchar>(std::clamp(v, 0, 255));
}

// One pixel from limited-range BT.601 Y'CbCr, the colours of the
// guide's video codecs, in integer arithmetic.
QRgb yuvToRgb(int y, int u, int v)
{
    // The factors are scaled by 256: 298/256 stretches luma 16..235 to 0..255. The 128 added
    // before each shift rounds to the nearest value. With neutral chroma, y = 235 gives (219 * 298
    // + 128) >> 8 = 255.
    const int c = (y - 16) * 298;
    const int d = u - 128;
    const int e = v - 128;
    return qRgb(clamp8((c + 409 * e + 128) >> 8), clamp8((c - 100 * d - 208 * e + 128) >> 8),
                clamp8((c + 516 * d + 128) >> 8));
}

// Planar 4:2:0: a Y plane and two quarter-size chroma planes, or one plane
// of interleaved chroma pairs (NV12: U then V; NV21: V then U).
QImage fromPlanar420(const QVideoFrame& f, int uPlane, int vPlane, bool interleaved, bool vFirst)
{
    const int w = f.width(), h = f.height();
    QImage img(w, h, QImage::Format_RGB32);
    const uchar* yp = f.bits(0);
    // Rows are stepped by the plane's own stride, since a decoder may pad them beyond the
    // picture's width.
    const int ys = f.bytesPerLine(0);
    for (int row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(row));
        const uchar* yl = yp + row * ys;
        for (int col = 0; col < w; ++col) {
            int u, v;
            if (interleaved) {
                // Each 2 x 2 block of pixels shares one chroma pair, so row and column are halved.
                // Column 5 uses pair 2, which starts at byte 4 of the chroma row.
                const uchar* c = f.bits(1) + (row / 2) * f.bytesPerLine(1) + (col / 2) * 2;
                u = vFirst ? c[1] : c[0];
                v = vFirst ? c[0] : c[1];
            } else {
                u = f.bits(uPlane)[(row / 2) * f.bytesPerLine(uPlane) + col / 2];
                v = f.bits(vPlane)[(row / 2) * f.bytesPerLine(vPlane) + col / 2];
            }
            out[col] = yuvToRgb(yl[col], u, v);
        }
    }
    return img;
}

// Packed 4:2:2: two pixels in four bytes (YUYV or UYVY order).
QImage fromPacked422(const QVideoFrame& f, bool yFirst)
{
    const int w = f.width(), h = f.height();
    QImage img(w, h, QImage::Format_RGB32);
    for (int row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(row));
        const uchar* in = f.bits(0) + row * f.bytesPerLine(0);
        for (int col = 0; col < w; ++col) {
            // Both pixels of a group read the same u and v and differ only in luma. Column 3 lies
            // in the group at byte 4, and its luma is byte 2 of that group in YUYV order, byte 3
            // in UYVY.
            const uchar* pair = in + (col / 2) * 4;
            const int y = yFirst ? pair[(col % 2) * 2] : pair[1 + (col % 2) * 2];
            const int u = yFirst ? pair[1] : pair[0];
            const int v = yFirst ? pair[3] : pair[2];
            out[col] = yuvToRgb(y, u, v);
        }
    }
    return img;
}

} // namespace

VideoView::VideoView(QWidget* parent) : QWidget(parent), m_sink(new QVideoSink(this))
{
    // Qt no longer erases the background before painting, so paintEvent has to cover the whole
    // rectangle, with the image or with black.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &VideoView::showFrame);
}

void VideoView::clear()
{
    // A null image makes paintEvent fill the widget with black.
    m_frame = QImage();
    update();
}

void VideoView::showFrame(const QVideoFrame& frame)
{
    // An invalid or unreadable frame leaves the previous picture on screen.
    if (!frame.isValid())
        return;
    QImage img = toImage(frame);
    if (img.isNull())
        return;
    m_frame = std::move(img);
    update();
}

QImage VideoView::toImage(const QVideoFrame& source)
{
    // Mapping needs a non-const frame; the copy is a cheap handle to the same shared data.
    QVideoFrame f = source;
    // The plane pointers are valid only while the frame is mapped, so every case below breaks out
    // to the unmap at the end instead of returning.
    if (!f.map(QVideoFrame::ReadOnly))
        return {};
    const int w = f.width(), h = f.height();
    QImage img;
    auto wrap = [&](QImage::Format format) {
        // Copied, so that the image outlives the mapping.
        img = QImage(f.bits(0), w, h, f.bytesPerLine(0), format).copy();
    };
    switch (f.pixelFormat()) {
    // Alpha is dropped, and premultiplied colours are taken as stored.
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        // Bytes A R G B in memory.
        img = QImage(w, h, QImage::Format_RGB32);
        for (int row = 0; row < h; ++row) {
            const uchar* in = f.bits(0) + row * f.bytesPerLine(0);
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(row));
            for (int col = 0; col < w; ++col)
                out[col] = qRgb(in[col * 4 + 1], in[col * 4 + 2], in[col * 4 + 3]);
        }
        break;
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        // Bytes B G R A in memory: what QImage's 32-bit RGB is on little-endian machines.
        wrap(QImage::Format_RGB32);
        break;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        wrap(QImage::Format_RGBX8888);
        break;
    // Bytes A B G R in memory, so red is at offset 3 and blue at offset 1.
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        img = QImage(w, h, QImage::Format_RGB32);
        for (int row = 0; row < h; ++row) {
            const uchar* in = f.bits(0) + row * f.bytesPerLine(0);
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(row));
            for (int col = 0; col < w; ++col)
                out[col] = qRgb(in[col * 4 + 3], in[col * 4 + 2], in[col * 4 + 1]);
        }
        break;
    case QVideoFrameFormat::Format_YUV420P:
        img = fromPlanar420(f, 1, 2, false, false);
        break;
    // YV12 stores the V plane before the U plane, hence the swapped indexes.
    case QVideoFrameFormat::Format_YV12:
        img = fromPlanar420(f, 2, 1, false, false);
        break;
    case QVideoFrameFormat::Format_NV12:
        img = fromPlanar420(f, 1, 1, true, false);
        break;
    case QVideoFrameFormat::Format_NV21:
        img = fromPlanar420(f, 1, 1, true, true);
        break;
    case QVideoFrameFormat::Format_YUYV:
        img = fromPacked422(f, true);
        break;
    case QVideoFrameFormat::Format_UYVY:
        img = fromPacked422(f, false);
        break;
    // Other formats leave the image null, which showFrame ignores.
    default:
        break;
    }
    f.unmap();
    return img;
}

void VideoView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_frame.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // The picture is stretched to the widget without keeping its proportions, so it is smoothed
    // while scaling.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), m_frame);
}

} // namespace platform
