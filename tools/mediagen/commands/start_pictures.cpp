// mediagen startpics: the pictures of the windows around the guide: the
// quick start (program/qstart.bmp), the stage of the introduction
// (program/intro.bmp), the introduction as one picture where videos do not
// play (program/netintro.bmp) and the credits (program/credits.bmp), from
// the texts in content/start.
#include "canvas.h"
#include "language.h"
#include "paint.h"
#include "presenters.h"
#include "reading.h"
#include "sources.h"
#include "subcommand.h"

#include <QHash>
#include <QPainterPath>

namespace {

using namespace mediagen;

// The records of a source as (kind, fields after the kind).
struct Records
{
    QList<QPair<QString, QStringList>> rows;

    QStringList first(const QString& kind) const
    {
        for (const auto& r : rows)
            if (r.first == kind)
                return r.second;
        return {};
    }
    QList<QStringList> all(const QString& kind) const
    {
        QList<QStringList> out;
        for (const auto& r : rows)
            if (r.first == kind)
                out << r.second;
        return out;
    }
};

bool readRecords(const QString& path, Records* out, QString* error)
{
    const QStringList records = recordsOf(path, error);
    if (!error->isEmpty())
        return false;
    for (const QString& r : records) {
        QStringList f = fieldsOf(r);
        const QString kind = f.takeFirst();
        out->rows.append({kind, f});
    }
    return true;
}

// A light card with a soft shadow, for text on the dark panels.
void card(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shadow, face;
    shadow.addRoundedRect(r.translated(3, 3), 8, 8);
    face.addRoundedRect(r, 8, 8);
    p.fillPath(shadow, QColor(0, 0, 20, 90));
    p.fillPath(face, QColor(246, 244, 232));
    p.setPen(QPen(kRule, 1));
    p.drawPath(face);
    p.restore();
}

void heading(Canvas& c, const QString& title, const QString& subtitle)
{
    c.text(QRectF(28, 18, 582, 50), title,
           TextStyle(40).bold().lines(1).colour(kYellow).align(Qt::AlignLeft | Qt::AlignVCenter));
    if (!subtitle.isEmpty())
        c.text(QRectF(30, 68, 580, 22), subtitle,
               TextStyle(15).lines(1).shrinkTo(12).colour(kWhite));
}

// 638 x 456: the quick start's client area; its buttons stand at the
// bottom (top 413, 145 wide, at left 11, 168, 325 and 481).
void paintQuickStart(Canvas& c, const Records& r)
{
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kBlue, kNavy);
    heading(c, r.first("title").value(0), r.first("subtitle").value(0));
    c.readTitle(r.first("title").value(0));
    c.read(r.first("subtitle").value(0));

    // What the guide covers: the seven modules in two columns.
    const QRectF box(24, 102, 590, 196);
    card(p, box);
    c.text(QRectF(box.left() + 16, box.top() + 10, box.width() - 32, 22),
           r.first("modules").value(0), TextStyle(15).bold().lines(1).colour(kInk));
    c.read(r.first("modules").value(0));
    const QList<QStringList> modules = r.all("module");
    const double colW = (box.width() - 48) / 2;
    for (qsizetype i = 0; i < modules.size(); ++i) {
        const double x = box.left() + 16 + double(i / 4) * (colW + 16);
        const double y = box.top() + 40 + double(i % 4) * 38;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(seriesColour(int(i)));
        p.drawEllipse(QRectF(x, y + 3, 10, 10));
        c.text(QRectF(x + 16, y, colW - 16, 16), modules[i].value(0),
               TextStyle(12.5).bold().lines(1).colour(kInk));
        c.text(QRectF(x + 16, y + 16, colW - 16, 18), modules[i].value(1),
               TextStyle(10.5).lines(1).colour(QColor(60, 70, 100)));
        c.read(readingPart(modules[i].value(0), modules[i].value(1)));
    }

    // Above each button, what it does.
    const QList<QStringList> buttons = r.all("button");
    const double lefts[] = {11, 168, 325, 481};
    p.setPen(QPen(QColor(255, 244, 170, 120), 1));
    p.drawLine(QPointF(24, 318), QPointF(614, 318));
    for (qsizetype i = 0; i < buttons.size() && i < 4; ++i) {
        const QRectF cap(lefts[i], 328, 145, 18);
        c.text(cap, buttons[i].value(0), TextStyle(13).bold().lines(1).centred().colour(kYellow));
        c.text(QRectF(lefts[i], 348, 145, 58), buttons[i].value(1),
               TextStyle(10.5).colour(kWhite).align(Qt::AlignHCenter | Qt::AlignTop));
        c.read(readingPart(buttons[i].value(0), buttons[i].value(1)));
    }
}

// The places of the three presenter videos in the introduction window.
const QRectF kVideo[3] = {QRectF(428, 146, 160, 120), QRectF(239, 184, 160, 120),
                          QRectF(53, 146, 160, 120)};

void frame(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(r.adjusted(-6, -6, 6, 6).translated(3, 3), QColor(0, 0, 20, 100));
    p.fillRect(r.adjusted(-6, -6, 6, 6), QColor(60, 52, 40));
    p.setPen(QPen(kAccent, 2));
    p.drawRect(r.adjusted(-5, -5, 5, 5));
    p.fillRect(r, QColor(10, 18, 50));
    p.restore();
}

// 638 x 456: the stage the three videos play on (Exit at 525, 374).
void paintIntroStage(Canvas& c, const QString& title, const QStringList& roles)
{
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kBlue, kNavy);
    const QString subtitle = words("Anna, Ben and Carla show you around the guide.",
                                   "Anna, Ben et Carla vous font visiter le guide.");
    heading(c, title, subtitle);
    c.readTitle(title);
    c.read(subtitle);
    // A floor for the stage.
    QLinearGradient floor(0, 330, 0, 456);
    floor.setColorAt(0, QColor(30, 40, 90, 0));
    floor.setColorAt(1, QColor(5, 10, 40, 200));
    p.fillRect(QRectF(0, 330, 638, 126), floor);
    for (int i = 0; i < 3; ++i) {
        frame(p, kVideo[i]);
        c.text(QRectF(kVideo[i].left() - 10, kVideo[i].bottom() + 9, kVideo[i].width() + 20, 18),
               roles[i], TextStyle(12).bold().lines(1).centred().colour(kYellow));
    }
    // Read from left to right, as the frames stand, each role with the
    // presenter whose video plays above it (the video shows the name).
    const char* names[3] = {"Ben", "Carla", "Anna"};
    for (int i = 2; i >= 0; --i)
        c.read(readingPart(QString::fromLatin1(names[i]), roles[i]));
    const QString note = words("The introduction plays by itself and takes about three minutes. "
                               "Exit takes you back to the quick start.",
                               "L'introduction se déroule d'elle-même et dure environ trois "
                               "minutes. Quitter vous ramène au démarrage rapide.");
    c.text(QRectF(28, 372, 480, 44), note, TextStyle(12).shrinkTo(10).colour(kWhite));
    c.read(note);
}

// 638 x 456: what the presenters would say, with their faces.
void paintNetIntro(Canvas& c, const Records& r)
{
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kBlue, kNavy);
    heading(c, r.first("title").value(0), r.first("note").value(0));
    c.readTitle(r.first("title").value(0));
    c.read(r.first("note").value(0));
    double y = 102;
    for (const char* key : {"carla", "anna", "ben"}) {
        const QStringList f = r.first(QString::fromLatin1(key));
        const QRectF box(24, y, 590, 78);
        card(p, box);
        const QRectF face(box.left() + 8, box.top() + 4, 70, 70);
        p.save();
        p.setClipRect(face);
        p.fillRect(face, QColor(40, 72, 150));
        paintPresenter(p, face, presenter(QString::fromLatin1(key)), Expression{});
        p.restore();
        c.text(QRectF(box.left() + 90, box.top() + 6, 480, 18), f.value(0),
               TextStyle(13).bold().lines(1).colour(kInk));
        c.text(QRectF(box.left() + 90, box.top() + 24, 488, 50), f.value(1),
               TextStyle(11.5).shrinkTo(10).colour(QColor(50, 60, 90)));
        c.read(readingPart(f.value(0), f.value(1)));
        y += 88;
    }
    c.text(QRectF(28, 372, 480, 40), r.first("closing").value(0),
           TextStyle(13).bold().shrinkTo(11).colour(kYellow));
    c.read(r.first("closing").value(0));
}

// 638 x 478 (Done at 551, 440).
void paintCredits(Canvas& c, const Records& r)
{
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kBlue, kNavy);
    heading(c, r.first("title").value(0), QString());
    c.readTitle(r.first("title").value(0));
    const QList<QStringList> lines = r.all("line");
    double y = 88;
    for (const QStringList& l : lines) {
        c.text(QRectF(40, y, 560, 20), l.value(0), TextStyle(15).bold().lines(1).colour(kYellow));
        const QRectF used = c.text(QRectF(40, y + 22, 560, 40), l.value(1),
                                   TextStyle(12.5).shrinkTo(10.5).colour(kWhite));
        c.read(readingPart(l.value(0), l.value(1)));
        y = std::max(y + 44, used.bottom() + 14);
    }
    c.text(QRectF(40, std::max(y, 380.0), 480, 44), r.first("note").value(0),
           TextStyle(11.5).italic().shrinkTo(10).colour(kLightBlue));
    c.read(r.first("note").value(0));
}

int runStartPictures(const QStringList& args)
{
    if (args.size() != 2)
        return usageError();
    const QString content = args[0] + u'/';
    const QString program = args[1] + QStringLiteral("/program/");
    QString error;
    Records qs, net, credits;
    if (!readRecords(content + QStringLiteral("quickstart.txt"), &qs, &error) ||
        !readRecords(content + QStringLiteral("netintro.txt"), &net, &error) ||
        !readRecords(content + QStringLiteral("credits.txt"), &credits, &error))
        return fail(error);
    int failures = 0;
    {
        Canvas c(QSize(638, 456), QStringLiteral("the quick start"));
        paintQuickStart(c, qs);
        failures += finishPicture(c, program + QStringLiteral("qstart.bmp"));
    }
    {
        Canvas c(QSize(638, 456), QStringLiteral("the introduction's stage"));
        // Presenter 0 (Ben) plays on the right, 1 (Carla) in the middle, 2
        // (Anna) on the left; each video carries its presenter's name.
        paintIntroStage(c, words("Meet your guides", "Vos guides"),
                        {words("Calculators and tips", "Calculateurs et conseils"),
                         words("Your host", "Votre hôtesse"),
                         words("Finding your way", "S'orienter")});
        failures += finishPicture(c, program + QStringLiteral("intro.bmp"));
    }
    {
        Canvas c(QSize(638, 456), QStringLiteral("the introduction in one picture"));
        paintNetIntro(c, net);
        failures += finishPicture(c, program + QStringLiteral("netintro.bmp"));
    }
    {
        Canvas c(QSize(638, 478), QStringLiteral("the credits"));
        paintCredits(c, credits);
        failures += finishPicture(c, program + QStringLiteral("credits.bmp"));
    }
    return failures > 0 ? 1 : 0;
}

} // namespace

MEDIAGEN_SUBCOMMAND(startpics, "<content/start> <home>",
                    "paints the quick start, introduction and credits pictures", runStartPictures)
