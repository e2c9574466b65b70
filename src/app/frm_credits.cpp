#include "app/frm_credits.h"

#include "app/frm_quick_start.h"
#include "app/globals.h"
#include "app/language.h"
#include "app/start_art.h"
#include "controls/program_art.h"
#include "platform/accessibility.h"

#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Room kept between the emblem and the words of the picture, pixels.
constexpr int kMargin = 4;
// Free places are looked for on a grid this fine.
constexpr int kStep = 4;
// Half the side of the square a pixel is compared with, and by how much
// (grey levels) a pixel of a letter stands out from it.
constexpr int kAround = 6;
constexpr int kInk = 48;

// Sums over a grid of numbers, any rectangle's sum in four reads.
class AreaSums
{
public:
    template <typename Value>
    AreaSums(int width, int height, Value value)
        : m_w(width), m_h(height), m_sum(size_t(width + 1) * size_t(height + 1), 0)
    {
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                at(x + 1, y + 1) = value(x, y) + at(x, y + 1) + at(x + 1, y) - at(x, y);
    }
    // The sum over x0 <= x < x1, y0 <= y < y1, clipped to the grid.
    long sum(int x0, int y0, int x1, int y1) const
    {
        x0 = std::clamp(x0, 0, m_w);
        x1 = std::clamp(x1, 0, m_w);
        y0 = std::clamp(y0, 0, m_h);
        y1 = std::clamp(y1, 0, m_h);
        if (x1 <= x0 || y1 <= y0)
            return 0;
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
    }

private:
    long& at(int x, int y) { return m_sum[size_t(y) * size_t(m_w + 1) + size_t(x)]; }
    long at(int x, int y) const { return m_sum[size_t(y) * size_t(m_w + 1) + size_t(x)]; }
    int m_w, m_h;
    std::vector<long> m_sum;
};

} // namespace

frmCredits::frmCredits() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::None);
    setControlBox(false);
    setCaption(tr("Varnelle Credits"));
    setClientSize(9570, 7170);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(pal);

    Timer1 = new platform::Timer(this, 3000);
    connect(Timer1, &platform::Timer::tick, this, [this] { Timer1_Timer(); });

    imgButton = new platform::ImageEffectControl(this);
    platform::placeTwips(*imgButton, 0, 7170 + 300, 1080, 225);

    imgDone = new users::DialogPicture(this);
    imgDone->Move(8265, 6600, 1215, 540);
    imgDone->setFaces(art::ButtonFace(tr("Done"), false, QSize(81, 36)),
                      art::ButtonFace(tr("Done"), true, QSize(81, 36)));
    platform::setAccessibleButton(*imgDone, tr("Done"), tr("Back to the quick start"));
    platform::setAccessibleWindow(*this, true);
    connect(imgDone, &platform::PictureBox::Click, this, [this] { imgDone_Click(); });
}

void frmCredits::Form_Load()
{
    imgButton->move(imgButton->x(), 105);
    // The credits are words on the picture; the window's description gives
    // them to a screen reader.
    const QString picture =
        app::LocalizedPath(app::strHomePath + QStringLiteral("\\program\\credits.bmp"));
    if (setPicture(picture))
        platform::setAccessibleWords(*this, picture, QString());
    if (frmQuickStart* qs = platform::Forms::ifLoaded<frmQuickStart>())
        Move(qs->Left(), qs->Top());
    // The emblem fades in where it stands; the timer then moves it on.
    imgButton->setEffect(24);
    imgButton->setEffectParam(10);
    imgButton->setPicture(art::CreditsEmblem());
    findWords();
    Timer1->setEnabled(true);
}

void frmCredits::findWords()
{
    // The credits' words are part of the window's picture. A pixel belongs
    // to them where it stands out from the square around it: letters do, a
    // smooth or finely textured background does not. The Done button
    // counts as words too.
    const int width = std::max(this->width(), 0), height = std::max(this->height(), 0);
    m_wordsSize = QSize(width, height);
    m_words.assign(size_t(width) * size_t(height), 0);
    m_freePlaces.clear();
    QImage picture = Picture().toImage();
    if (!picture.isNull() && picture.deviceIndependentSize().toSize() != picture.size())
        picture = picture.scaled(picture.deviceIndependentSize().toSize());
    const auto grey = [&](int x, int y) {
        return picture.valid(x, y) ? long(qGray(picture.pixel(x, y))) : 0L;
    };
    const AreaSums brightness(width, height, grey);
    const QRect done = imgDone->geometry();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const long n = long(std::min(x + kAround + 1, width) - std::max(x - kAround, 0)) *
                           long(std::min(y + kAround + 1, height) - std::max(y - kAround, 0));
            const long mean =
                brightness.sum(x - kAround, y - kAround, x + kAround + 1, y + kAround + 1) / n;
            if (done.contains(x, y) || std::abs(grey(x, y) - mean) > kInk)
                m_words[size_t(y) * size_t(width) + size_t(x)] = 1;
        }
    // The places, within the stretch the random ones are drawn from, where
    // the emblem covers no word.
    const AreaSums words(width, height, [&](int x, int y) {
        return long(m_words[size_t(y) * size_t(width) + size_t(x)]);
    });
    const int w = imgButton->width(), h = imgButton->height();
    const int right = std::min(640, width) - w, bottom = std::min(460, height) - h;
    for (int top = 0; top <= bottom; top += kStep)
        for (int left = 0; left <= right; left += kStep)
            if (words.sum(left - kMargin, top - kMargin, left + w + kMargin, top + h + kMargin) ==
                0)
                m_freePlaces.emplace_back(left, top);
}

bool frmCredits::CoversWords(const QRect& place) const
{
    const QRect r =
        place.adjusted(-kMargin, -kMargin, kMargin, kMargin) & QRect(QPoint(0, 0), m_wordsSize);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (m_words[size_t(y) * size_t(m_wordsSize.width()) + size_t(x)] != 0)
                return true;
    return false;
}

void frmCredits::Timer1_Timer()
{
    QRandomGenerator random(platform::GetTickCount());
    const int w = imgButton->width(), h = imgButton->height();
    int left = std::max(0, int(640 * random.generateDouble()) - w);
    int top = std::max(0, int(460 * random.generateDouble()) - h);
    // Never past the window's edges either.
    left = std::min(left, std::max(0, width() - w));
    top = std::min(top, std::max(0, height() - h));
    // A place over the words gives way to one of the free places, drawn
    // from the same numbers.
    if (!m_freePlaces.empty() && CoversWords(QRect(left, top, w, h))) {
        const QPoint p = m_freePlaces[size_t(random.bounded(int(m_freePlaces.size())))];
        left = p.x();
        top = p.y();
    }
    imgButton->move(left, top);
    imgButton->replayEffect();
}

void frmCredits::imgDone_Click()
{
    platform::Forms::Unload(*this);
}

void frmCredits::Form_Unload(int&)
{
    Timer1->setEnabled(false);
    clearPicture();
    m_words.clear();
    m_wordsSize = QSize();
    m_freePlaces.clear();
}
