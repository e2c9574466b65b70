#include "users/save_mode_choice.h"

#include "platform/accessibility.h"
#include "users/dialog_art.h"

namespace users {

namespace {

void mark(DialogPicture& pic, bool chosen)
{
    pic.setPicture(art::OptionMark(chosen));
    platform::setAccessibleChecked(pic, chosen);
}

} // namespace

std::array<QString, 3> SaveModeChoice::labels()
{
    return {tr("Save to hard drive."), tr("Save to floppy drive (A:)"),
            tr("Don't save my information.")};
}

SaveModeChoice::SaveModeChoice(QWidget* parent, double picLeft,
                               const std::array<double, 3>& picTops, double lblLeft,
                               const std::array<double, 3>& lblTops)
    : QObject(parent)
{
    for (int i = 0; i < 3; ++i) {
        auto* pic = new DialogPicture(parent);
        pic->Move(picLeft, picTops[size_t(i)], 345, 285);
        platform::setAccessibleOption(*pic, labels()[size_t(i)]);
        auto* label = new DialogLabel(parent);
        styleDialogText(*label, 8.25, true);
        label->Move(lblLeft, lblTops[size_t(i)], 0, 240);
        label->setCaption(labels()[size_t(i)]);
        fitLabelWidth(*label);
        connect(pic, &platform::PictureBox::Click, this, [this, i] { setSaveMode(i); });
        connect(label, &DialogLabel::Click, this, [this, i] { setSaveMode(i); });
        picSaveMode[size_t(i)] = pic;
        lblSaveMode[size_t(i)] = label;
    }
    setSaveMode(0);
}

void SaveModeChoice::setSaveMode(int mode)
{
    m_mode = mode;
    for (int i = 0; i < 3; ++i)
        mark(*picSaveMode[size_t(i)], false);
    if (mode >= 0 && mode < 3)
        mark(*picSaveMode[size_t(mode)], true);
}

SwitchChoice::SwitchChoice(QWidget* parent, const QString& on, const QString& off, double top)
    : QObject(parent)
{
    const QString texts[] = {on, off};
    for (int i = 0; i < 2; ++i) {
        auto* p = new DialogPicture(parent);
        p->Move(i == 0 ? 2640 : 4080, top, 345, 285);
        // A trailing blank of a label is not part of what it says.
        platform::setAccessibleOption(*p, texts[i].trimmed());
        auto* l = new DialogLabel(parent);
        styleDialogText(*l, 8.25, true);
        l->Move(i == 0 ? 3120 : 4560, top + 45, 0, 240);
        l->setCaption(texts[i]);
        fitLabelWidth(*l);
        connect(p, &platform::PictureBox::Click, this, [this, i] { setValue(i == 0); });
        connect(l, &DialogLabel::Click, this, [this, i] { setValue(i == 0); });
        pic[size_t(i)] = p;
        lbl[size_t(i)] = l;
    }
    setValue(false);
}

void SwitchChoice::setValue(bool on)
{
    m_value = on;
    mark(*pic[0], on);
    mark(*pic[1], !on);
}

} // namespace users
