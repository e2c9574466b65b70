#include "controls/g_scroll_bar.h"

#include "controls/round_half_even.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/slider.h"

#include <QCoreApplication>
#include <QVariant>
#include <cmath>

namespace {

constexpr double kHimetricFactor = 0.56818;
constexpr double kHimetricPerInch = 2540;
constexpr double kPixelsPerInch = 96;

const QString kObjectNotSet = QStringLiteral("Object variable not set");
const QString kDivisionByZero = QStringLiteral("Division by zero");

int32_t himetric(int pixels)
{
    return int32_t(std::lround(pixels * kHimetricPerInch / kPixelsPerInch));
}

double pixelsOf(double twips)
{
    return twips / platform::kTwipsPerPixel;
}

// The arrows are image controls that do not stretch: they take the size of
// the picture they show, at their place.
void showPicture(platform::PictureBox& box, const QPixmap& picture)
{
    const QSizeF size = picture.deviceIndependentSize();
    box.Move(box.Left(), box.Top(), size.width() * platform::kTwipsPerPixel,
             size.height() * platform::kTwipsPerPixel);
    box.setPicture(picture);
}

void moveBox(platform::PictureBox& box, double leftPx, double topPx)
{
    box.Move(leftPx * platform::kTwipsPerPixel, topPx * platform::kTwipsPerPixel, box.Width(),
             box.Height());
}

// Names a part that has no name of its window's giving; a name the bar
// gave itself is given again, in the language spoken now.
void nameIfUnnamed(QWidget& w, const char* name, const char* description)
{
    const char* const mark = "varnelleScrollBarNamed";
    if (w.accessibleName().isEmpty() || w.property(mark).toBool()) {
        w.setAccessibleName(QCoreApplication::translate("GScrollBar", name));
        w.setAccessibleDescription(QCoreApplication::translate("GScrollBar", description));
        w.setProperty(mark, true);
    }
}

} // namespace

int32_t PictureWidthHimetric(const QPixmap& picture)
{
    return himetric(int(std::lround(picture.deviceIndependentSize().width())));
}

int32_t PictureHeightHimetric(const QPixmap& picture)
{
    return himetric(int(std::lround(picture.deviceIndependentSize().height())));
}

int32_t HimetricToPixelsX(double v)
{
    return roundHalfEven<int32_t>(v * kHimetricFactor / platform::kTwipsPerPixel).value_or(0);
}

int32_t HimetricToPixelsY(double v)
{
    return roundHalfEven<int32_t>(v * kHimetricFactor / platform::kTwipsPerPixel).value_or(0);
}

bool GScrollBar::Init(int16_t nGSStyle, const QPixmap& picArrow1Up, const QPixmap& picArrow1Down,
                      const QPixmap& picArrow2Up, const QPixmap& picArrow2Down,
                      const QPixmap& picTrack_, const QPixmap& picThumb_,
                      platform::PictureBox* ppicGSArrowUpLt_,
                      platform::PictureBox* ppicGSArrowDnRt_, platform::Slider* pslGSTrack_)
{
    if (nGSStyle != kVertical && nGSStyle != kHorizontal)
        return false;
    const auto report = [](const QString& description) {
        platform::MsgBox(description, 0, QStringLiteral("Varnelle"));
    };

    m_style = nGSStyle;
    m_released = {picArrow1Up, picArrow2Up};
    m_pressed = {picArrow1Down, picArrow2Down};
    picTrack = picTrack_;
    picThumb = picThumb_;
    m_arrowUpLt = ppicGSArrowUpLt_;
    m_arrowDnRt = ppicGSArrowDnRt_;
    m_track = pslGSTrack_;
    if (m_arrowUpLt)
        showPicture(*m_arrowUpLt, m_released[0]);
    if (m_arrowDnRt)
        showPicture(*m_arrowDnRt, m_released[1]);
    if (!m_arrowUpLt || !m_arrowDnRt)
        report(kObjectNotSet);

    if (!m_track) {
        // The slider steps that follow cannot run either.
        report(kObjectNotSet);
    } else {
        m_track->setKnobPicture(picThumb);
        m_track->setBackPicture(picTrack);
        m_track->setOnPicture(picTrack);
        m_track->setOffPicture(picTrack);
        m_track->setOrientation(m_style);
        if (m_style == kHorizontal)
            m_track->setHeight(HimetricToPixelsY(PictureHeightHimetric(picTrack)));
        else
            m_track->setWidth(HimetricToPixelsX(PictureWidthHimetric(picTrack)));
        QString error;
        if (!computeKnobScale(&error))
            report(error);
    }

    NameParts();
    return true;
}

void GScrollBar::NameParts()
{
    const bool vertical = m_style == kVertical;
    if (m_arrowUpLt)
        nameIfUnnamed(*m_arrowUpLt,
                      vertical ? QT_TRANSLATE_NOOP("GScrollBar", "Scroll up")
                               : QT_TRANSLATE_NOOP("GScrollBar", "Scroll left"),
                      vertical ? QT_TRANSLATE_NOOP("GScrollBar", "Scrolls up one line")
                               : QT_TRANSLATE_NOOP("GScrollBar", "Scrolls left one column"));
    if (m_arrowDnRt)
        nameIfUnnamed(*m_arrowDnRt,
                      vertical ? QT_TRANSLATE_NOOP("GScrollBar", "Scroll down")
                               : QT_TRANSLATE_NOOP("GScrollBar", "Scroll right"),
                      vertical ? QT_TRANSLATE_NOOP("GScrollBar", "Scrolls down one line")
                               : QT_TRANSLATE_NOOP("GScrollBar", "Scrolls right one column"));
    if (m_track)
        nameIfUnnamed(
            *m_track,
            vertical ? QT_TRANSLATE_NOOP("GScrollBar", "Vertical scroll bar")
                     : QT_TRANSLATE_NOOP("GScrollBar", "Horizontal scroll bar"),
            QT_TRANSLATE_NOOP("GScrollBar", "Drag the knob, or click the track to move a page"));
}

bool GScrollBar::computeKnobScale(QString* error)
{
    bool ok = true;
    if (m_track->Width() != 0)
        m_track->setKnobXScale(HimetricToPixelsX(PictureWidthHimetric(picThumb)) /
                               m_track->Width());
    else
        ok = false;
    if (m_track->Height() != 0)
        m_track->setKnobYScale(HimetricToPixelsY(PictureHeightHimetric(picThumb)) /
                               m_track->Height());
    else
        ok = false;
    if (!ok && error)
        *error = kDivisionByZero;
    return ok;
}

void GScrollBar::SetPosition(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom)
{
    if (!m_arrowUpLt || !m_arrowDnRt || !m_track)
        return;
    platform::PictureBox& first = *m_arrowUpLt;
    platform::PictureBox& second = *m_arrowDnRt;
    platform::Slider& track = *m_track;
    const double width = double(Right) - Left, height = double(Bottom) - Top;
    if (m_style == kVertical) {
        moveBox(first, Left + (width - pixelsOf(first.Width())) / 2, Top);
        moveBox(second, Left + (width - pixelsOf(second.Width())) / 2,
                Bottom - pixelsOf(second.Height()));
        track.setLeft(Left + (width - track.Width()) / 2);
        track.setTop(pixelsOf(first.Top()) + pixelsOf(first.Height()));
        track.setHeight(pixelsOf(second.Top()) - track.Top());
    } else if (m_style == kHorizontal) {
        moveBox(first, Left, Top + (height - pixelsOf(first.Height())) / 2);
        moveBox(second, Right - pixelsOf(second.Width()),
                Top + (height - pixelsOf(second.Height())) / 2);
        track.setLeft(pixelsOf(first.Left()) + pixelsOf(first.Width()));
        track.setTop(Top + (height - track.Height()) / 2);
        track.setWidth(pixelsOf(second.Left()) - track.Left());
    } else {
        return;
    }
    computeKnobScale(nullptr);
    m_knobWidth = roundHalfEven<int32_t>(track.Width() * track.KnobXScale()).value_or(m_knobWidth);
    m_knobHeight =
        roundHalfEven<int32_t>(track.Height() * track.KnobYScale()).value_or(m_knobHeight);
}

void GScrollBar::setVisible(bool visible)
{
    bVisible = visible;
    if (m_arrowUpLt)
        m_arrowUpLt->setVisible(visible);
    if (m_track)
        m_track->setVisible(visible);
    if (m_arrowDnRt)
        m_arrowDnRt->setVisible(visible);
}

int32_t GScrollBar::Value() const
{
    return m_track ? m_track->Value() : 0;
}

void GScrollBar::setValue(int32_t v)
{
    if (!m_track)
        return;
    if (v < m_track->Min())
        v = m_track->Min();
    if (v > m_track->Max())
        v = m_track->Max();
    m_track->setValue(v);
}

int16_t GScrollBar::Min() const
{
    return m_track ? roundHalfEven<int16_t>(m_track->Min()).value_or(0) : 0;
}

void GScrollBar::setMin(int32_t v)
{
    if (m_track && roundHalfEven<int16_t>(v))
        m_track->setMin(v);
}

int16_t GScrollBar::Max() const
{
    return m_track ? roundHalfEven<int16_t>(m_track->Max()).value_or(0) : 0;
}

void GScrollBar::setMax(int32_t v)
{
    if (m_track && roundHalfEven<int16_t>(v))
        m_track->setMax(v);
}

void GScrollBar::SetArrowState(int16_t nArrow, int16_t nState)
{
    platform::PictureBox* box = nArrow == 0 ? m_arrowUpLt : nArrow == 1 ? m_arrowDnRt : nullptr;
    if (!box)
        return;
    const size_t i = size_t(nArrow);
    box->setPicture(nState == 0 ? m_released[i] : m_pressed[i]);
}

double GScrollBar::trackLength() const
{
    if (!m_track)
        return 0;
    return m_style == kVertical ? m_track->Height() : m_track->Width();
}

int16_t GScrollBar::ValueToPos(int32_t lValue) const
{
    // Where the slider draws the knob's centre for that value.
    if (!validStyle() || !m_track)
        return 0;
    return roundHalfEven<int16_t>(m_track->knobCentreAt(lValue)).value_or(0);
}

int32_t GScrollBar::PosToValue(int16_t nPos) const
{
    if (!validStyle() || !m_track)
        return 0;
    const double t = trackLength();
    if (nPos > t)
        return m_track->Max();
    if (nPos <= 0)
        return m_track->Min();
    const double span = double(m_track->Max()) - m_track->Min();
    return roundHalfEven<int32_t>(m_track->Min() + nPos / t * span).value_or(0);
}

bool GScrollBar::PosInKnob(int16_t nPos) const
{
    if (!validStyle() || !m_track)
        return false;
    return m_track->onKnob(nPos);
}
