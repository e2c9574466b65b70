#include "platform/accessible_button.h"

#include "platform/controls.h"

#include <QAccessibleWidget>

namespace platform {

namespace {

constexpr const char* kButtonProperty = "varnelleAccessibleButton";

class PictureButtonAccessible : public QAccessibleWidget
{
public:
    explicit PictureButtonAccessible(PictureBox* picture)
        : QAccessibleWidget(picture, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& actionName) override
    {
        auto* picture = static_cast<PictureBox*>(widget());
        if (actionName != pressAction() || !picture->isEnabled() || !picture->isVisible())
            return;
        emit picture->MouseDown();
        emit picture->MouseUp();
        emit picture->Click();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        return s;
    }
};

QAccessibleInterface* pictureButtonFactory(const QString&, QObject* object)
{
    auto* picture = qobject_cast<PictureBox*>(object);
    if (picture && picture->property(kButtonProperty).toBool())
        return new PictureButtonAccessible(picture);
    return nullptr;
}

} // namespace

void setAccessibleButton(PictureBox& picture, const QString& name, const QString& description)
{
    static const bool installed = [] {
        QAccessible::installFactory(pictureButtonFactory);
        return true;
    }();
    (void)installed;
    picture.setProperty(kButtonProperty, true);
    picture.setAccessibleName(name);
    picture.setAccessibleDescription(description);
}

} // namespace platform
