#include "platform/accessible_controls.h"

#include "platform/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>

namespace platform {

namespace {

const char* const kRole = "varnelleAccessibleRole";
const char* const kChecked = "varnelleAccessibleChecked";

class AccessiblePicture : public QAccessibleWidget
{
public:
    explicit AccessiblePicture(PictureBox* box)
        : QAccessibleWidget(box, box->property(kRole).toString() == u"option"
                                     ? QAccessible::RadioButton
                                     : QAccessible::Button)
    {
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
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& name) override
    {
        auto* box = static_cast<PictureBox*>(widget());
        if (name != pressAction() || !box->isEnabled())
            return;
        emit box->MouseDown();
        emit box->MouseUp();
        emit box->Click();
    }
};

QAccessibleInterface* factory(const QString& key, QObject* object)
{
    if (key == QLatin1String("platform::PictureBox") && object && object->isWidgetType() &&
        object->property(kRole).isValid())
        return new AccessiblePicture(static_cast<PictureBox*>(object));
    return nullptr;
}

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace

void setAccessibleButton(PictureBox& box, const QString& name)
{
    install();
    box.setProperty(kRole, QStringLiteral("button"));
    box.setAccessibleName(name);
}

void setAccessibleOption(PictureBox& box, const QString& name)
{
    install();
    box.setProperty(kRole, QStringLiteral("option"));
    box.setAccessibleName(name);
}

void setAccessibleChecked(PictureBox& box, bool checked)
{
    if (box.property(kChecked).toBool() == checked && box.property(kChecked).isValid())
        return;
    box.setProperty(kChecked, checked);
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(&box, changed);
        QAccessible::updateAccessibility(&event);
    }
}

bool accessibleChecked(const PictureBox& box)
{
    return box.property(kChecked).toBool();
}

} // namespace platform
