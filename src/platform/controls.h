// The plain controls windows are built from: a label and a picture box,
// placed in twips on their window's client area like every other control.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace platform {

// Places a control in twips (left, top, width, height) at the nearest pixels.
void placeTwips(QWidget& w, double left, double top, double width, double height);

class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget* parent);

    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void Move(double left, double top, double width, double height);
    void setTop(double top);

    QString Caption() const { return text(); }
    // Sets the text; a word-wrapping, auto-sizing label grows in height to
    // hold it. Emits Change.
    void setCaption(const QString& caption);
    void setWordWrapAutoSize(bool on);

signals:
    void Change();

private:
    void fit();
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_autoSize = false;
};

// A borderless picture that acts as a button or an image: it shows a
// picture, carries a tag and reports mouse down, mouse up and click.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent);

    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void Move(double left, double top, double width, double height);
    void setLeft(double left);

    const QPixmap& Picture() const { return m_picture; }
    void setPicture(const QPixmap& p);
    QString Tag;

    // A click from the keyboard: the click alone, without the faces of a
    // press.
    void click() { emit Click(); }

signals:
    void MouseDown();
    void MouseUp();
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    QPixmap m_picture;
    bool m_pressed = false;
};

} // namespace platform
