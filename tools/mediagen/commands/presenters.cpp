// mediagen presenters: a sheet with the three presenters side by side, each
// with the mouth closed, half open and open and with the eyes shut, to look
// at them while their art changes.
#include "presenters.h"

#include "canvas.h"
#include "paint.h"
#include "subcommand.h"

namespace {

using namespace mediagen;

int runPresenters(const QStringList& args)
{
    if (args.size() != 1)
        return usageError();
    const auto& all = presenters();
    const QList<Expression> poses = {{0, 0, 0, 0}, {0.5, 0, 0, 0}, {1, 0, 0.5, 2}, {0, 1, 0, 0}};
    const int cell = 160;
    Canvas c(QSize(cell * int(poses.size()), (cell + 24) * int(all.size())),
             QStringLiteral("presenters"));
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kBlue, kNavy);
    for (size_t r = 0; r < all.size(); ++r)
        for (qsizetype k = 0; k < poses.size(); ++k) {
            const QRectF box(double(k) * cell, double(r) * (cell + 24), cell, cell);
            paintPresenter(p, box, all[r], poses[k]);
            if (k == 0)
                c.text(QRectF(box.left() + 4, box.bottom(), cell - 8, 24),
                       all[r].name + QStringLiteral(" (") + all[r].voice.espeak +
                           QStringLiteral(")"),
                       TextStyle(13).bold().colour(kYellow).shrinkTo(9).lines(1));
        }
    const QImage img = c.finish();
    if (!c.problems().isEmpty())
        return fail(c.problems().join(QLatin1Char('\n')));
    return img.save(args[0]) ? 0 : fail(QStringLiteral("cannot write ") + args[0]);
}

} // namespace

MEDIAGEN_SUBCOMMAND(presenters, "<sheet.png>",
                    "paints the three presenters in four poses on one sheet, for review",
                    runPresenters)
