#include "platform/accessible_picture.h"

#include "platform/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>
#include <QVariant>

namespace platform {

namespace {

constexpr const char* kOption = "varnelleAccessibleOption";
constexpr const char* kChecked = "varnelleOptionChecked";

class AccessibleOption : public QAccessibleWidget
{
public:
    explicit AccessibleOption(PictureBox* option)
        : QAccessibleWidget(option, QAccessible::RadioButton)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = widget()->property(kChecked).toBool();
        s.focusable = false;
        return s;
    }

    QStringList actionNames() const override
    {
        return widget()->isEnabled() ? QStringList{toggleAction()} : QStringList{};
    }

    // The click comes after the request returns, as a picture button's.
    void doAction(const QString& action) override
    {
        auto* option = static_cast<PictureBox*>(widget());
        if (action != toggleAction() || !option->isEnabled() || !option->isVisible())
            return;
        QTimer::singleShot(0, option, [option] {
            if (!option->isEnabled() || !option->isVisible())
                return;
            emit option->MouseDown();
            emit option->MouseUp();
            emit option->Click();
        });
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    auto* option = qobject_cast<PictureBox*>(object);
    if (option && option->property(kOption).toBool())
        return new AccessibleOption(option);
    return nullptr;
}

} // namespace

void setAccessibleOption(PictureBox& option, const QString& name)
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
    option.setProperty(kOption, true);
    option.setAccessibleName(name);
}

void setAccessibleChecked(PictureBox& option, bool checked)
{
    if (option.property(kChecked).toBool() == checked)
        return;
    option.setProperty(kChecked, checked);
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent e(&option, changed);
    QAccessible::updateAccessibility(&e);
}

} // namespace platform
