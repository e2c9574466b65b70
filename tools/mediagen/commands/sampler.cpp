// mediagen sampler: the demonstration's media. From the sources in
// content/sampler it paints the segment pictures (Sampler/Sbnn.bmp) and the
// backgrounds of the presentation and disclaimer windows (program/), speaks
// the narrations (Sampler/demosbnn.wav) and makes the presenter videos
// (Sampler/sbnn.avi) with their stills (sbnnvid.bmp).
#include "canvas.h"
#include "paint.h"
#include "presenters.h"
#include "sources.h"
#include "speech.h"
#include "subcommand.h"
#include "video.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

using namespace mediagen;

// --- Segment pictures -------------------------------------------------------

void paintBars(QPainter& p, const QRect& area, const QStringList& labels, int shown)
{
    const int n = int(labels.size());
    const int gap = 8;
    const int w = std::max(6, (area.width() - gap * (n + 1)) / std::max(1, n));
    for (int i = 0; i < n; ++i) {
        const int x = area.left() + gap + i * (w + gap);
        const double v = 0.3 + 0.7 * double(i + 1) / double(n);
        const int h = int((area.height() - 18) * v);
        const QRect bar(x, area.bottom() - 14 - h, w, h);
        if (i < shown) {
            QLinearGradient g(bar.topLeft(), bar.topRight());
            g.setColorAt(0, kAccent.lighter(120));
            g.setColorAt(1, kAccent.darker(120));
            p.fillRect(bar, g);
        } else {
            p.setPen(QPen(kLightBlue, 1, Qt::DotLine));
            p.drawRect(bar.adjusted(0, 0, -1, -1));
        }
        p.setPen(kYellow);
        p.setFont(font(10));
        p.drawText(QRect(x - 6, area.bottom() - 13, w + 12, 13), Qt::AlignCenter, labels[i]);
    }
}

void paintPie(QPainter& p, const QRect& area, const QStringList& labels)
{
    const int d = std::min(area.height(), area.width() / 2) - 4;
    const QRect circle(area.left() + 8, area.top() + (area.height() - d) / 2, d, d);
    const QColor colours[] = {kAccent, QColor(90, 170, 110), QColor(200, 90, 90),
                              QColor(150, 120, 210), QColor(90, 160, 210)};
    int start = 90 * 16;
    const int n = int(labels.size());
    const int sum = n * (n + 1) / 2;
    for (int i = 0; i < n; ++i) {
        // Slices shrink in turn; the last one closes the circle.
        const int span = i == n - 1 ? -(360 * 16) - (start - 90 * 16) : -(360 * 16) * (n - i) / sum;
        p.setBrush(colours[i % 5]);
        p.setPen(QPen(kNavy, 1));
        p.drawPie(circle, start, span);
        start += span;
        p.fillRect(circle.right() + 16, area.top() + 8 + i * 20, 12, 12, colours[i % 5]);
        p.setPen(kYellow);
        p.setFont(font(12));
        p.drawText(circle.right() + 34, area.top() + 19 + i * 20, labels[i]);
    }
}

void paintCalc(QPainter& p, const QRect& area, const QStringList& heads)
{
    const int cols = int(heads.size());
    const int cw = area.width() / std::max(1, cols);
    const int rh = 18;
    p.fillRect(area, kWhite);
    p.setFont(font(11, true));
    for (int c = 0; c < cols; ++c) {
        const QRect h(area.left() + c * cw, area.top(), cw, rh);
        p.fillRect(h, kLightBlue);
        p.setPen(kNavy);
        p.drawText(h, Qt::AlignCenter, heads[c]);
    }
    p.setFont(font(11));
    const int rows = (area.height() - rh) / rh;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QRect cell(area.left() + c * cw, area.top() + rh * (r + 1), cw, rh);
            p.setPen(QColor(180, 190, 210));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(kNavy);
            const QString v = c == 0 ? QStringLiteral("%1").arg(r + 1)
                                     : QStringLiteral("%L1").arg((r + 1) * (c + 1) * 1250);
            p.drawText(
                cell.adjusted(4, 0, -4, 0),
                c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter, v);
        }
    }
}

void paintList(QPainter& p, const QRect& area, const QStringList& items, int shown)
{
    const int n = int(items.size());
    const int rh = std::min(22, area.height() / std::max(1, n));
    p.setFont(font(rh > 16 ? 13 : 11));
    for (int i = 0; i < n && i < shown; ++i) {
        const QRect box(area.left(), area.top() + i * rh + (rh - 12) / 2, 12, 12);
        p.setPen(QPen(kYellow, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        p.setPen(QPen(kAccent, 2));
        p.drawLine(box.left() + 2, box.center().y(), box.center().x(), box.bottom() - 2);
        p.drawLine(box.center().x(), box.bottom() - 2, box.right() + 2, box.top() - 2);
        p.setPen(kWhite);
        p.drawText(QRect(area.left() + 20, area.top() + i * rh, area.width() - 20, rh),
                   Qt::AlignLeft | Qt::AlignVCenter, items[i]);
    }
}

void paintScreen(QPainter& p, const QRect& area, const QStringList& lines)
{
    // A small view of the guide's main window: tabs, a topic pane, arrows.
    const QRect win = area.adjusted(0, 0, 0, -2);
    p.fillRect(win, kNavy.darker(130));
    const QStringList tabs = {QStringLiteral("Plan"), QStringLiteral("Learn"),
                              QStringLiteral("Calculate"), QStringLiteral("Review")};
    p.setFont(font(9));
    for (int i = 0; i < 4; ++i) {
        const QRect t(win.left() + 4 + i * 52, win.top() + 3, 50, 13);
        p.fillRect(t, i == 1 ? kAccent : kBlue);
        p.setPen(kYellow);
        p.drawText(t, Qt::AlignCenter, tabs[i]);
    }
    const QRect pane = win.adjusted(4, 20, -60, -4);
    p.fillRect(pane, kWhite);
    p.setPen(kNavy);
    p.setFont(font(12));
    for (int i = 0; i < lines.size(); ++i) {
        QFont f = font(12, i == 0);
        p.setFont(f);
        p.drawText(pane.adjusted(6, 4 + i * 17, -4, 0), Qt::AlignLeft | Qt::AlignTop, lines[i]);
    }
    p.setPen(QColor(0, 90, 180));
    p.setFont(font(11));
    QFont u = font(11);
    u.setUnderline(true);
    p.setFont(u);
    p.drawText(pane.adjusted(6, 4 + int(lines.size()) * 17 + 4, -4, 0),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Learn more"));
    const QRect side = win.adjusted(win.width() - 54, 20, -4, -4);
    paintPanel(p, side, kBlue, kNavy);
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    QPolygon left, right;
    const int cy = side.bottom() - 12;
    left << QPoint(side.left() + 8, cy) << QPoint(side.left() + 20, cy - 7)
         << QPoint(side.left() + 20, cy + 7);
    right << QPoint(side.right() - 8, cy) << QPoint(side.right() - 20, cy - 7)
          << QPoint(side.right() - 20, cy + 7);
    p.drawPolygon(left);
    p.drawPolygon(right);
}

void paintTabs(QPainter& p, const QRect& area, const QStringList& tabs)
{
    const int n = int(tabs.size());
    const int w = area.width() / std::max(1, n);
    for (int i = 0; i < n; ++i) {
        QPainterPath tab;
        const QRect r(area.left() + i * w + 2, area.top() + 10, w - 4, 34);
        tab.addRoundedRect(r, 8, 8);
        p.fillPath(tab, i == 0 ? kAccent : kBlue);
        p.setPen(kYellow);
        p.setFont(font(13, true));
        p.drawText(r, Qt::AlignCenter, tabs[i]);
    }
    p.fillRect(area.left(), area.top() + 40, area.width(), area.height() - 40, kWhite);
    p.setPen(kNavy);
    p.setFont(font(12));
    p.drawText(area.adjusted(8, 48, -8, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Four section tabs on every screen take you straight to the part "
                              "of a module you want."));
}

void paintPicture(Canvas& c, const QStringList& f)
{
    // name | section | title | kind | text
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kBlue, kNavy);
    const QString section = f.value(1);
    const QString title = f.value(2);
    const QString kind = f.value(3).section(QLatin1Char(':'), 0, 0);
    const int count = f.value(3).section(QLatin1Char(':'), 1, 1).toInt();
    const QStringList text = f.value(4).split(QStringLiteral(" / "));

    // Section band.
    p.fillRect(0, 0, 313, 20, kNavy.darker(140));
    p.fillRect(0, 20, 313, 2, kAccent);
    p.setPen(kYellow);
    p.setFont(font(11, true));
    p.drawText(QRect(8, 0, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, section.toUpper());

    if (kind == QLatin1String("title")) {
        c.text(QRect(10, 36, 293, 74), title,
               TextStyle(34).bold().shrinkTo(20).lines(2).centred().colour(kWhite));
        p.fillRect(60, 112, 193, 2, kAccent);
        c.text(QRect(10, 122, 293, 50), text.join(QLatin1Char(' ')),
               TextStyle(14).shrinkTo(11).align(Qt::AlignHCenter | Qt::AlignTop).colour(kYellow));
        return;
    }
    c.text(QRect(10, 26, 296, 28), title,
           TextStyle(18)
               .bold()
               .shrinkTo(13)
               .lines(1)
               .align(Qt::AlignLeft | Qt::AlignVCenter)
               .colour(kWhite));
    const QRect body(12, 58, 289, 128);
    if (kind == QLatin1String("list"))
        paintList(p, body, text, count);
    else if (kind == QLatin1String("bars"))
        paintBars(p, body, text, count);
    else if (kind == QLatin1String("pie"))
        paintPie(p, body, text);
    else if (kind == QLatin1String("calc"))
        paintCalc(p, body.adjusted(0, 4, 0, -4), text);
    else if (kind == QLatin1String("screen"))
        paintScreen(p, body, text);
    else if (kind == QLatin1String("tabs"))
        paintTabs(p, body, text);
    else { // quote
        p.setPen(kAccent);
        p.setFont(font(60, true));
        p.drawText(QRect(14, 46, 60, 70), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("\u201C"));
        c.text(QRect(40, 70, 260, 100), text.join(QLatin1Char('\n')),
               TextStyle(15).shrinkTo(11).centred().colour(kYellow));
    }
}

// The presentation window's background: the title, a frame for the
// pictures and a stage where the videos play. It carries nothing that
// belongs to one segment: it stays the same through the whole tour.
void paintBackground(Canvas& c)
{
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kNavy, kNavy.darker(160));
    // The picture's frame (the picture sits at 48, 48, 313 x 193).
    p.setPen(QPen(kAccent, 3));
    p.drawRect(QRect(44, 44, 320, 200));
    p.setPen(QPen(kLightBlue, 1));
    p.drawRect(QRect(40, 40, 328, 208));
    c.text(QRect(380, 40, 250, 34), QStringLiteral("Varnelle"),
           TextStyle(22).bold().lines(1).align(Qt::AlignLeft | Qt::AlignVCenter).colour(kYellow));
    c.text(QRect(380, 72, 250, 22), QStringLiteral("Demonstrator"),
           TextStyle(13).lines(1).align(Qt::AlignLeft | Qt::AlignVCenter).colour(kYellow));
    c.text(QRect(380, 96, 170, 60), QStringLiteral("A guided tour of personal financial planning"),
           TextStyle(11).colour(kLightBlue));
    // The stage of the presenter videos.
    const QRect stage(44, 262, 500, 142);
    paintPanel(p, stage, kBlue.darker(120), kNavy);
    p.setPen(QPen(kLightBlue, 1));
    p.drawRect(stage);
    // Band for the navigation buttons.
    p.fillRect(0, 412, 640, 2, kAccent);
}

void paintDisclaimer(Canvas& c, const QStringList& lines)
{
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kBlue, kNavy);
    p.setPen(QPen(kAccent, 2));
    p.drawRect(c.rect().adjusted(3, 3, -4, -4));
    c.text(QRect(10, 14, 404, 30), lines.value(0),
           TextStyle(20).bold().lines(1).centred().colour(kYellow));
    // The paragraphs stack from the top; they must leave the OK button
    // (the bottom 70 pixels) free.
    double y = 52;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QRectF used = c.text(QRectF(24, y, 376, 225 - y), lines[i],
                                   TextStyle(12).shrinkTo(10.5).colour(kYellow));
        if (used.isNull())
            break;
        y = used.bottom() + 10;
    }
}

// name | presenter | caption | figure | words
bool buildVideo(const QStringList& v, const QString& sampler, QString* error)
{
    if (!isPresenter(v.value(1))) {
        *error = QStringLiteral("video %1: no presenter called %2").arg(v.value(0), v.value(1));
        return false;
    }
    const Presenter& who = presenter(v.value(1));
    Wave track;
    if (!presenterTrack(who, v.value(4), &track, error))
        return false;
    const VideoSpec spec;
    TalkingHead head(who, track, spec.fps);
    QStringList problems;
    QImage still;
    const bool ok = encodeVideo(
        sampler + v.value(0) + QStringLiteral(".avi"), track, spec,
        [&](const FrameTime& t) {
            Canvas c(spec.size, v.value(0));
            QPainter& p = c.painter();
            paintPanel(p, c.rect(), kLightBlue, kBlue);
            paintPresenter(p, QRectF(0, 4, 100, 100), who, head.at(t));
            // The figure grows as the presenter speaks.
            const double k = std::clamp(t.seconds / std::max(0.1, t.total), 0.0, 1.0);
            const QRect fig(100, 28, 54, 52);
            p.fillRect(fig, QColor(255, 255, 255, 220));
            if (v.value(3) == QLatin1String("pie")) {
                p.setBrush(kAccent);
                p.setPen(QPen(kNavy, 1));
                p.drawPie(fig.adjusted(6, 5, -6, -5), 90 * 16, -int(360 * 16 * k));
            } else if (v.value(3) == QLatin1String("bars")) {
                for (int i = 0; i < 4; ++i) {
                    const int h = int(40 * std::clamp(k * 4 - i, 0.0, 1.0) * (i + 1) / 4);
                    p.fillRect(fig.left() + 5 + i * 12, fig.bottom() - 4 - h, 9, h, kAccent);
                }
            } else {
                QPainterPath path;
                path.moveTo(fig.left() + 4, fig.bottom() - 6);
                for (int i = 1; i <= 20; ++i) {
                    const double x = double(i) / 20;
                    if (x > k)
                        break;
                    path.lineTo(fig.left() + 4 + x * (fig.width() - 8),
                                fig.bottom() - 6 - (fig.height() - 12) * x * x);
                }
                p.setPen(QPen(kAccent, 2));
                p.setBrush(Qt::NoBrush);
                p.drawPath(path);
            }
            p.fillRect(0, 100, 160, 20, QColor(0, 0, 0, 150));
            c.text(QRect(4, 100, 152, 20), v.value(2),
                   TextStyle(10)
                       .bold()
                       .shrinkTo(8)
                       .lines(1)
                       .align(Qt::AlignLeft | Qt::AlignVCenter)
                       .colour(kYellow));
            const QImage frame = c.finish();
            if (t.index == 0)
                problems << c.problems();
            return frame;
        },
        error, &still);
    if (!ok)
        return false;
    if (!problems.isEmpty()) {
        *error = v.value(0) + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
        return false;
    }
    if (!saveBmp(still, sampler + v.value(0).toLower() + QStringLiteral("vid.bmp"))) {
        *error = QStringLiteral("cannot write the still of ") + v.value(0);
        return false;
    }
    return true;
}

int runSampler(const QStringList& args)
{
    if (args.size() != 2)
        return usageError();
    const QString content = args[0];
    const QString sampler = args[1] + QStringLiteral("/Sampler/");
    const QString program = args[1] + QStringLiteral("/program/");
    QString error;
    int failures = 0;

    const QStringList pictures = recordsOf(content + QStringLiteral("/pictures.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    for (const QString& r : pictures) {
        const QStringList f = fieldsOf(r);
        if (f.size() < 5)
            return fail(QStringLiteral("bad picture line: ") + r);
        Canvas c(QSize(313, 193), f[0]);
        paintPicture(c, f);
        failures += finishPicture(c, sampler + f[0] + QStringLiteral(".bmp"));
    }
    {
        Canvas c(QSize(640, 480), QStringLiteral("the presentation's background"));
        paintBackground(c);
        failures += finishPicture(c, program + QStringLiteral("present.bmp"));
    }
    const QStringList disclaimer = recordsOf(content + QStringLiteral("/disclaimer.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    {
        Canvas c(QSize(424, 295), QStringLiteral("the disclaimer"));
        paintDisclaimer(c, disclaimer);
        failures += finishPicture(c, program + QStringLiteral("disclaim.bmp"));
    }
    if (failures > 0)
        return 1;

    const QStringList narrations = recordsOf(content + QStringLiteral("/narration.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    for (const QString& r : narrations) {
        const QStringList f = fieldsOf(r);
        if (!speak(f.value(1), sampler + f.value(0) + QStringLiteral(".wav"), narratorVoice(),
                   &error))
            return fail(error);
    }
    const QStringList videos = recordsOf(content + QStringLiteral("/videos.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    for (const QString& r : videos)
        if (!buildVideo(fieldsOf(r), sampler, &error))
            return fail(error);
    return 0;
}

} // namespace

MEDIAGEN_SUBCOMMAND(sampler, "<content/sampler> <home>",
                    "paints, speaks and encodes the demonstration's media", runSampler)
