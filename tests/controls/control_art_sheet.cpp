// Draws every picture of the program-drawn controls onto one sheet, so that
// a person can look at them: the sixteen tab faces (a row per tab, a column
// per look), the scroll bar's arrows, tracks and knob, and a vertical and a
// horizontal slider dressed with them. Run it at each device pixel ratio:
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 control_art_sheet out.png [zoom]
// The optional zoom enlarges the sheet without smoothing, pixel for pixel.
// With --show as the last argument the sheet stays on screen until closed,
// for a look at it through the accessibility tree.
#include "controls/c_tab_strip.h"
#include "controls/g_scroll_bar.h"
#include "controls/scroll_bar_art.h"
#include "controls/tab_art.h"
#include "platform/controls.h"
#include "platform/slider.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: control_art_sheet OUT.png [ZOOM]\n");
        return 2;
    }
    const bool stay = argc > 2 && QString::fromLocal8Bit(argv[argc - 1]) == QLatin1String("--show");
    const int zoom = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1;
    const qreal r = app.devicePixelRatio();

    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192)); // the main window's back colour
    sheet.setPalette(pal);
    sheet.resize(4 * 104 + 10 + 120, 4 * 47 + 10 + 40);

    // Tab faces.
    for (int t = 0; t < 4; ++t) {
        for (int k = 1; k <= 4; ++k) {
            auto* face = new platform::PictureBox(&sheet);
            face->Move((6 + (k - 1) * 104) * 15, (6 + t * 47) * 15, 98 * 15, 41 * 15);
            face->setPicture(art::TabFace(4 * t + k));
            face->setAccessibleName(CTabStrip::TabName(t));
            face->setAccessibleDescription(CTabStrip::TabDescription(t));
        }
    }
    // Arrows released and pressed, tracks and knob, in a row beneath.
    int x = 6;
    const int y = 4 * 47 + 12;
    for (auto d : {art::ArrowDirection::Up, art::ArrowDirection::Down, art::ArrowDirection::Left,
                   art::ArrowDirection::Right}) {
        for (bool pressed : {false, true}) {
            auto* arrow = new platform::PictureBox(&sheet);
            arrow->Move(x * 15, y * 15, 17 * 15, 17 * 15);
            arrow->setPicture(art::ScrollArrow(d, pressed));
            x += 21;
        }
    }
    auto* vtrack = new platform::PictureBox(&sheet);
    vtrack->Move(x * 15, y * 15, 17 * 15, 32 * 15);
    vtrack->setPicture(art::ScrollTrack(Qt::Vertical));
    x += 21;
    auto* htrack = new platform::PictureBox(&sheet);
    htrack->Move(x * 15, y * 15, 32 * 15, 17 * 15);
    htrack->setPicture(art::ScrollTrack(Qt::Horizontal));
    x += 36;
    auto* thumb = new platform::PictureBox(&sheet);
    thumb->Move(x * 15, y * 15, 17 * 15, 17 * 15);
    thumb->setPicture(art::ScrollThumb());

    // Two bars laid out as the program lays them out, the vertical one with
    // its knob a third of the way down, the horizontal one at its end.
    GScrollBar vertical, horizontal;
    auto* up = new platform::PictureBox(&sheet);
    auto* down = new platform::PictureBox(&sheet);
    auto* vslider = new platform::Slider(&sheet);
    vertical.Init(1, art::ScrollArrow(art::ArrowDirection::Up, false),
                  art::ScrollArrow(art::ArrowDirection::Up, true),
                  art::ScrollArrow(art::ArrowDirection::Down, false),
                  art::ScrollArrow(art::ArrowDirection::Down, true), art::ScrollTrack(Qt::Vertical),
                  art::ScrollThumb(), up, down, vslider);
    vertical.SetPosition(4 * 104 + 20, 6, 4 * 104 + 37, 4 * 47 + 40);
    vertical.setMax(300);
    vertical.setValue(100);
    vertical.SetArrowState(1, 1);
    auto* left = new platform::PictureBox(&sheet);
    auto* right = new platform::PictureBox(&sheet);
    auto* hslider = new platform::Slider(&sheet);
    horizontal.Init(0, art::ScrollArrow(art::ArrowDirection::Left, false),
                    art::ScrollArrow(art::ArrowDirection::Left, true),
                    art::ScrollArrow(art::ArrowDirection::Right, false),
                    art::ScrollArrow(art::ArrowDirection::Right, true),
                    art::ScrollTrack(Qt::Horizontal), art::ScrollThumb(), left, right, hslider);
    horizontal.SetPosition(4 * 104 + 44, 6, 4 * 104 + 44 + 80, 23);
    horizontal.setMax(10);
    horizontal.setValue(10);
    vertical.setVisible(true);
    horizontal.setVisible(true);

    sheet.show();
    QApplication::processEvents();
    QImage img = sheet.grab().toImage();
    if (zoom > 1)
        img = img.scaled(img.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!img.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %dx%d at pixel ratio %g\n", argv[1], img.width(), img.height(), r);
    std::fflush(stdout);
    return stay ? app.exec() : 0;
}
