// The three save-mode choices that both save-option windows show: a mark
// and a label for each mode, one of them chosen.
#pragma once

#include "users/dialog_parts.h"

#include <QObject>
#include <QPixmap>
#include <array>

namespace users {

class SaveModeChoice : public QObject
{
    Q_OBJECT
public:
    static std::array<QString, 3> labels();

    // Marks at picLeft/picTops, labels at lblLeft/lblTops (twips).
    SaveModeChoice(QWidget* parent, double picLeft, const std::array<double, 3>& picTops,
                   double lblLeft, const std::array<double, 3>& lblTops);

    int SaveMode() const { return m_mode; }
    void setSaveMode(int mode);

    std::array<DialogPicture*, 3> picSaveMode;
    std::array<DialogLabel*, 3> lblSaveMode;

private:
    int m_mode = 0;
};

// A pair of choices for a switch (Show/Hide, Play/Don't Play): index 0 means
// on.
class SwitchChoice : public QObject
{
    Q_OBJECT
public:
    SwitchChoice(QWidget* parent, const QString& on, const QString& off, double top);

    bool Value() const { return m_value; }
    void setValue(bool on);

    std::array<DialogPicture*, 2> pic;
    std::array<DialogLabel*, 2> lbl;

private:
    bool m_value = false;
};

} // namespace users
