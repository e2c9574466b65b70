#include "platform/accessible_picture.h"

#include "platform/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>

namespace platform {

namespace {

constexpr const char* kRole = "varnellePictureRole";
constexpr const char* kChecked = "varnellePictureChecked";

class AccessiblePicture : public QAccessibleWidget
{
public:
    explicit AccessiblePicture(PictureBox* box)
        : QAccessibleWidget(box, box->property(kRole).toInt() == int(PictureRole::Option)
                                     ? QAccessible::RadioButton
                                     : QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("Click()"));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (role() == QAccessible::RadioButton) {
            s.checkable = true;
            s.checked = widget()->property(kChecked).toBool();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        if (!widget()->isEnabled())
            return {};
        return {role() == QAccessible::RadioButton ? toggleAction() : pressAction()};
    }

    void doAction(const QString& action) override
    {
        if (!widget()->isEnabled() || !actionNames().contains(action))
            return;
        auto* box = static_cast<PictureBox*>(widget());
        // What a click with the mouse does: down, up, click.
        emit box->MouseDown();
        emit box->MouseUp();
        emit box->Click();
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    auto* box = qobject_cast<PictureBox*>(object);
    if (className != QLatin1String("platform::PictureBox") || !box ||
        !box->property(kRole).isValid())
        return nullptr;
    return new AccessiblePicture(box);
}

} // namespace

void setAccessiblePicture(PictureBox& box, PictureRole role, const QString& name)
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
    box.setProperty(kRole, int(role));
    box.setAccessibleName(name);
}

void setAccessibleChecked(PictureBox& box, bool checked)
{
    if (box.property(kChecked).toBool() == checked)
        return;
    box.setProperty(kChecked, checked);
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent e(&box, changed);
    QAccessible::updateAccessibility(&e);
}

} // namespace platform
