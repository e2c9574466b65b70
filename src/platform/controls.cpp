#include "platform/controls.h"

#include "platform/forms.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace platform {

void placeTwips(QWidget& w, double left, double top, double width, double height)
{
    const auto px = [](double twips) { return int(std::lround(twips / kTwipsPerPixel)); };
    w.setGeometry(px(left), px(top), std::max(0, px(width)), std::max(0, px(height)));
}

Label::Label(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::Move(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    fit();
}

void Label::setTop(double top)
{
    m_top = top;
    placeTwips(*this, m_left, m_top, m_width, m_height);
}

void Label::setCaption(const QString& caption)
{
    setText(caption);
    fit();
    emit Change();
}

void Label::setWordWrapAutoSize(bool on)
{
    m_autoSize = on;
    setWordWrap(on);
    fit();
}

void Label::fit()
{
    if (m_autoSize) {
        const int widthPx = int(std::lround(m_width / kTwipsPerPixel));
        const int h = heightForWidth(widthPx);
        if (h > 0)
            m_height = PixelsToTwips(h);
    }
    placeTwips(*this, m_left, m_top, m_width, m_height);
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::Move(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    placeTwips(*this, m_left, m_top, m_width, m_height);
}

void PictureBox::setLeft(double left)
{
    m_left = left;
    placeTwips(*this, m_left, m_top, m_width, m_height);
}

void PictureBox::setPicture(const QPixmap& p)
{
    m_picture = p;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), m_picture);
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    emit MouseDown();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    emit MouseUp();
    if (rect().contains(e->position().toPoint()))
        emit Click();
}

} // namespace platform
