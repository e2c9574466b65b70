// mediagen: builds the demonstration's media from the committed sources in
// content/: the segment pictures, the window backgrounds, the narrations
// (spoken by espeak-ng), the presenter videos (encoded by ffmpeg) with their
// stills, and the short synthesized sounds of the Audio folder.
//
//   mediagen sampler <content/sampler> <home>
//   mediagen audio <home>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QColor kNavy(16, 32, 88);
const QColor kBlue(40, 72, 150);
const QColor kLightBlue(120, 160, 220);
const QColor kYellow(255, 244, 170);
const QColor kWhite(250, 250, 245);
const QColor kAccent(230, 150, 40);

int fail(const QString& what)
{
    std::fprintf(stderr, "mediagen: %s\n", qPrintable(what));
    return 1;
}

QStringList recordsOf(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + path;
        return {};
    }
    QStringList out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            out << line;
    }
    return out;
}

QStringList fieldsOf(const QString& record)
{
    QStringList f = record.split(QLatin1Char('|'));
    for (QString& s : f)
        s = s.trimmed();
    return f;
}

QFont font(int px, bool bold = false)
{
    QFont f(QStringLiteral("Verdana"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Saves a picture as a 256-colour bitmap, as the title's pictures are.
bool saveBmp(const QImage& img, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QImage indexed = img.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    return indexed.save(path, "BMP");
}

// The light texture of the title's panels: a vertical gradient with faint
// diagonal lines.
void paintPanel(QPainter& p, const QRect& r, QColor top, QColor bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
    p.save();
    p.setClipRect(r);
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (int x = r.left() - r.height(); x < r.right(); x += 6)
        p.drawLine(x, r.bottom(), x + r.height(), r.top());
    p.restore();
}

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

QImage paintPicture(const QStringList& f)
{
    // name | section | title | kind | text
    QImage img(313, 193, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPanel(p, img.rect(), kBlue, kNavy);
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
    p.setFont(font(10));
    p.drawText(QRect(8, 0, 297, 20), Qt::AlignRight | Qt::AlignVCenter, f.value(0));

    if (kind == QLatin1String("title")) {
        p.setPen(kWhite);
        p.setFont(font(34, true));
        p.drawText(QRect(0, 40, 313, 70), Qt::AlignCenter, title);
        p.fillRect(60, 112, 193, 2, kAccent);
        p.setPen(kYellow);
        p.setFont(font(14));
        p.drawText(QRect(10, 122, 293, 50), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   text.join(QLatin1Char(' ')));
        return img;
    }
    p.setPen(kWhite);
    p.setFont(font(18, true));
    p.drawText(QRect(10, 26, 296, 28), Qt::AlignLeft | Qt::AlignVCenter, title);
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
        p.setPen(kYellow);
        p.setFont(font(15));
        p.drawText(QRect(40, 70, 260, 100), Qt::AlignCenter | Qt::TextWordWrap,
                   text.join(QLatin1Char('\n')));
    }
    return img;
}

// The presentation window's background: the title band, a frame for the
// pictures and a stage on the right where the videos play.
QImage paintBackground()
{
    QImage img(640, 480, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintPanel(p, img.rect(), kNavy, kNavy.darker(160));
    // The picture's frame (the picture sits at 48, 48, 313 x 193).
    p.setPen(QPen(kAccent, 3));
    p.drawRect(QRect(44, 44, 320, 200));
    p.setPen(QPen(kLightBlue, 1));
    p.drawRect(QRect(40, 40, 328, 208));
    p.setPen(kYellow);
    p.setFont(font(22, true));
    p.drawText(QRect(380, 40, 250, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Varnelle"));
    p.setFont(font(13));
    p.drawText(QRect(380, 72, 250, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Demonstrator"));
    p.setPen(kLightBlue);
    p.setFont(font(11));
    p.drawText(QRect(380, 96, 250, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("A guided tour of personal financial planning"));
    // The stage of the presenter videos.
    const QRect stage(44, 262, 500, 142);
    paintPanel(p, stage, kBlue.darker(120), kNavy);
    p.setPen(QPen(kLightBlue, 1));
    p.drawRect(stage);
    p.setPen(kYellow);
    p.setFont(font(12));
    p.drawText(QRect(60, 276, 250, 110), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QStringLiteral("Eight modules, from your first goal to your estate plan, "
                              "each with topics, calculators and tips."));
    // Band for the navigation buttons.
    p.fillRect(0, 412, 640, 2, kAccent);
    p.setPen(kLightBlue);
    p.setFont(font(10));
    p.drawText(QRect(0, 458, 632, 18), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Varnelle Demonstrator"));
    return img;
}

QImage paintDisclaimer(const QStringList& lines)
{
    QImage img(424, 295, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPanel(p, img.rect(), kBlue, kNavy);
    p.setPen(QPen(kAccent, 2));
    p.drawRect(img.rect().adjusted(3, 3, -4, -4));
    p.setPen(kYellow);
    p.setFont(font(20, true));
    p.drawText(QRect(0, 14, 424, 30), Qt::AlignCenter, lines.value(0));
    p.setFont(font(12));
    int y = 52;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QRect r(24, y, 376, 200);
        const QRect used =
            p.boundingRect(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines[i]);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines[i]);
        y = used.bottom() + 10;
    }
    return img;
}

// --- Sound ------------------------------------------------------------------

bool writeWave(const QString& path, const std::vector<int16_t>& samples, int rate)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // 16-bit mono samples always give a data chunk of even length.
    const quint32 dataSize = quint32(samples.size() * 2);
    auto put32 = [&](quint32 v) {
        char c[4];
        qToLittleEndian<quint32>(v, c);
        f.write(c, 4);
    };
    auto put16 = [&](quint16 v) {
        char c[2];
        qToLittleEndian<quint16>(v, c);
        f.write(c, 2);
    };
    f.write("RIFF");
    put32(36 + dataSize);
    f.write("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(quint32(rate));
    put32(quint32(rate * 2));
    put16(2);
    put16(16);
    f.write("data");
    put32(dataSize);
    for (int16_t s : samples)
        put16(quint16(s));
    return f.error() == QFile::NoError;
}

std::vector<int16_t> readWaveSamples(const QString& path, int* rate)
{
    QFile f(path);
    std::vector<int16_t> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray d = f.readAll();
    qsizetype at = 12;
    while (at + 8 <= d.size()) {
        const QByteArray id = d.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(d.constData() + at + 4);
        if (id == "fmt ")
            *rate = int(qFromLittleEndian<quint32>(d.constData() + at + 12));
        if (id == "data") {
            const qsizetype n = std::min<qsizetype>(size, d.size() - at - 8) / 2;
            for (qsizetype i = 0; i < n; ++i)
                out.push_back(qFromLittleEndian<qint16>(d.constData() + at + 8 + i * 2));
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

// Tones with a soft attack and release.
std::vector<int16_t> tones(int rate, double seconds, const std::vector<double>& freqs, double level,
                           double attack, double release)
{
    const int n = int(rate * seconds);
    std::vector<int16_t> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        double v = 0;
        for (double fr : freqs)
            v += std::sin(2 * M_PI * fr * t) + 0.3 * std::sin(4 * M_PI * fr * t);
        v /= double(freqs.size()) * 1.3;
        double env = 1;
        if (t < attack)
            env = t / attack;
        if (seconds - t < release)
            env = std::min(env, (seconds - t) / release);
        s[size_t(i)] = int16_t(std::lround(v * env * level * 32767));
    }
    return s;
}

int buildAudio(const QString& home)
{
    const int rate = 22050;
    const QString dir = home + QStringLiteral("/Audio/");
    // The background sound loops: a slow three-chord pad whose ends fade
    // into each other.
    std::vector<int16_t> pad;
    const std::vector<std::vector<double>> chords = {
        {261.63, 329.63, 392.00}, {220.00, 261.63, 329.63}, {174.61, 220.00, 261.63}};
    for (const auto& c : chords) {
        auto part = tones(rate, 2.0, c, 0.18, 0.4, 0.4);
        pad.insert(pad.end(), part.begin(), part.end());
    }
    const bool ok = writeWave(dir + QStringLiteral("short.wav"), pad, rate) &&
                    writeWave(dir + QStringLiteral("tab.wav"),
                              tones(rate, 0.05, {1800}, 0.35, 0.002, 0.04), rate) &&
                    writeWave(
                        dir + QStringLiteral("button.wav"),
                        [&] {
                            auto a = tones(rate, 0.06, {880}, 0.4, 0.003, 0.03);
                            auto b = tones(rate, 0.08, {1320}, 0.4, 0.003, 0.06);
                            a.insert(a.end(), b.begin(), b.end());
                            return a;
                        }(),
                        rate);
    return ok ? 0 : fail(QStringLiteral("cannot write the sounds in ") + dir);
}

bool run(const QString& program, const QStringList& args, QString* error)
{
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(program, args);
    if (!proc.waitForStarted(10000)) {
        *error = program + QStringLiteral(" is not installed");
        return false;
    }
    proc.waitForFinished(600000);
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(proc.readAll());
        return false;
    }
    return true;
}

bool speak(const QString& text, const QString& wav, int speed, QString* error)
{
    QDir().mkpath(QFileInfo(wav).absolutePath());
    return run(QStringLiteral("espeak-ng"),
               {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"),
                QString::number(speed), QStringLiteral("-w"), wav, text},
               error);
}

// --- Videos -----------------------------------------------------------------

// One frame of a presenter video: the presenter's card with a mouth that
// follows the loudness of the words, and a figure that grows with time.
QImage paintVideoFrame(const QStringList& v, double t, double loud, double total)
{
    QImage img(160, 120, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour(v.value(2));
    paintPanel(p, img.rect(), colour.lighter(130), colour.darker(150));
    // Presenter.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 40, 70));
    p.drawRoundedRect(QRect(22, 70, 60, 50), 20, 20);
    p.setBrush(QColor(236, 200, 170));
    p.drawEllipse(QRect(34, 26, 36, 44));
    p.setBrush(QColor(70, 50, 40));
    p.drawChord(QRect(32, 22, 40, 30), 0, 180 * 16);
    p.setBrush(QColor(40, 40, 50));
    const bool blink = std::fmod(t, 3.1) < 0.12;
    p.drawEllipse(QRectF(43, 43, 4, blink ? 1 : 4));
    p.drawEllipse(QRectF(57, 43, 4, blink ? 1 : 4));
    p.setBrush(QColor(150, 50, 60));
    const double open = std::clamp(loud * 3.0, 0.0, 1.0);
    p.drawEllipse(QRectF(46, 57 - open * 2, 12, 1.5 + open * 6));
    // Figure.
    const double k = std::clamp(t / std::max(0.1, total), 0.0, 1.0);
    const QRect fig(96, 30, 56, 50);
    p.fillRect(fig, QColor(255, 255, 255, 220));
    if (v.value(3) == QLatin1String("pie")) {
        p.setBrush(kAccent);
        p.setPen(QPen(kNavy, 1));
        p.drawPie(fig.adjusted(8, 4, -8, -4), 90 * 16, -int(360 * 16 * k));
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
    // Name band.
    p.fillRect(0, 100, 160, 20, QColor(0, 0, 0, 150));
    p.setPen(kYellow);
    p.setFont(font(10, true));
    p.drawText(QRect(4, 100, 152, 20), Qt::AlignLeft | Qt::AlignVCenter, v.value(1));
    return img;
}

bool buildVideo(const QStringList& v, const QString& sampler, QString* error)
{
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString words = tmp.filePath(QStringLiteral("words.wav"));
    if (!speak(v.value(4), words, 150, error))
        return false;
    int rate = 22050;
    std::vector<int16_t> speech = readWaveSamples(words, &rate);
    // Half a second of quiet before and after the words.
    std::vector<int16_t> track(size_t(rate / 2), 0);
    track.insert(track.end(), speech.begin(), speech.end());
    track.insert(track.end(), size_t(rate / 2), 0);
    const QString audio = tmp.filePath(QStringLiteral("track.wav"));
    if (!writeWave(audio, track, rate)) {
        *error = QStringLiteral("cannot write ") + audio;
        return false;
    }
    const int fps = 15;
    const double total = double(track.size()) / rate;
    const int frames = int(std::ceil(total * fps));
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / fps;
        // Loudness of the words during this frame.
        const size_t a = size_t(t * rate),
                     b = std::min(track.size(), size_t((t + 1.0 / fps) * rate));
        double sum = 0;
        for (size_t s = a; s < b; ++s)
            sum += std::abs(double(track[s])) / 32768.0;
        const double loud = b > a ? sum / double(b - a) : 0;
        const QImage frame = paintVideoFrame(v, t, loud, total);
        if (!frame.save(tmp.filePath(QStringLiteral("f%1.png").arg(i, 4, 10, QLatin1Char('0'))))) {
            *error = QStringLiteral("cannot write a frame");
            return false;
        }
        if (i == 0 && !saveBmp(frame, sampler + v.value(0).toLower() + QStringLiteral("vid.bmp"))) {
            *error = QStringLiteral("cannot write the still of ") + v.value(0);
            return false;
        }
    }
    return run(QStringLiteral("ffmpeg"),
               {QStringLiteral("-y"),
                QStringLiteral("-loglevel"),
                QStringLiteral("error"),
                QStringLiteral("-framerate"),
                QString::number(fps),
                QStringLiteral("-i"),
                tmp.filePath(QStringLiteral("f%04d.png")),
                QStringLiteral("-i"),
                audio,
                QStringLiteral("-c:v"),
                QStringLiteral("cinepak"),
                QStringLiteral("-pix_fmt"),
                QStringLiteral("rgb24"),
                QStringLiteral("-c:a"),
                QStringLiteral("pcm_s16le"),
                QStringLiteral("-ar"),
                QString::number(rate),
                QStringLiteral("-ac"),
                QStringLiteral("1"),
                QStringLiteral("-shortest"),
                sampler + v.value(0) + QStringLiteral(".avi")},
               error);
}

int buildSampler(const QString& content, const QString& home)
{
    QString error;
    const QString sampler = home + QStringLiteral("/Sampler/");
    const QString program = home + QStringLiteral("/program/");
    QDir().mkpath(sampler);
    QDir().mkpath(program);

    const QStringList pictures = recordsOf(content + QStringLiteral("/pictures.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    for (const QString& r : pictures) {
        const QStringList f = fieldsOf(r);
        if (f.size() < 5)
            return fail(QStringLiteral("bad picture line: ") + r);
        if (!saveBmp(paintPicture(f), sampler + f[0] + QStringLiteral(".bmp")))
            return fail(QStringLiteral("cannot write ") + f[0]);
    }
    if (!saveBmp(paintBackground(), program + QStringLiteral("present.bmp")))
        return fail(QStringLiteral("cannot write the background"));
    QStringList disclaimer = recordsOf(content + QStringLiteral("/disclaimer.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    if (!saveBmp(paintDisclaimer(disclaimer), program + QStringLiteral("disclaim.bmp")))
        return fail(QStringLiteral("cannot write the disclaimer"));

    const QStringList narrations = recordsOf(content + QStringLiteral("/narration.txt"), &error);
    if (!error.isEmpty())
        return fail(error);
    for (const QString& r : narrations) {
        const QStringList f = fieldsOf(r);
        if (!speak(f.value(1), sampler + f.value(0) + QStringLiteral(".wav"), 155, &error))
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

int main(int argc, char** argv)
{
    // Painting needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("sampler"))
        return buildSampler(args[2], args[3]);
    if (args.size() == 3 && args[1] == QLatin1String("audio"))
        return buildAudio(args[2]);
    std::fprintf(stderr, "usage: mediagen sampler <content dir> <home>\n"
                         "       mediagen audio <home>\n");
    return 2;
}
